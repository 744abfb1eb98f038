#pragma once
// The hive file of one user: reading it, and changing it so that running copies of the program
// never lose each other's values and a crash never leaves half a file.
//
// A change takes an exclusive flock on "<file>.lock" beside the hive, reads the file afresh,
// applies itself to what it read, and replaces the file atomically (a temporary file in the same
// folder, fsync, rename, fsync of the folder). Reading needs no lock: the rename makes any file
// that is read a whole one. A file that cannot be read or parsed is never replaced; the store is
// then unreachable, and one line on stderr says why, once for the life of the store.

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/profile/Hive.h"

namespace profile {

// The user's home folder: $HOME, else the one the user database names; nullopt when neither does.
std::optional<std::filesystem::path> HomeFolder();

class ProfileStore {
public:
    explicit ProfileStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/ranvel/user.hive, or ~/.config/ranvel/user.hive when XDG_CONFIG_HOME is
    // unset, empty or not absolute; nullopt when there is no home folder either.
    static std::optional<std::filesystem::path> DefaultFile();

    const std::filesystem::path& File() const { return m_file; }

    // The hive as it stands: a new user's hive when there is no file yet, nullopt when the store
    // is unreachable.
    std::optional<Hive> Read();

    // `change` edits the hive read under the lock and says whether it changed anything; only
    // then is the file written. False when the store is unreachable or the file could not be
    // written, in which case the file is as it was.
    bool Update(const std::function<bool(Hive&)>& change);

    // Runs after the temporary file is complete and before it replaces the hive; for tests that
    // end a writer at the worst moment.
    void SetBeforeReplaceHook(std::function<void()> hook) { m_beforeReplace = std::move(hook); }

private:
    enum class ReadStatus { Ok, Missing, Unreachable };
    ReadStatus ReadHive(Hive& out);
    void Report(const std::string& line);
    bool Replace(const std::string& text);

    std::filesystem::path m_file;
    std::function<void()> m_beforeReplace;
    bool m_reported = false;
};

} // namespace profile
