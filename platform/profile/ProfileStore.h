#pragma once
// The hive file of one user: reading it, and changing it so that running copies of the program
// never lose each other's values and a crash never leaves half a file.
//
// A change takes an exclusive flock on "<file>.lock" beside the hive, reads the file afresh,
// applies itself to what it read, and replaces the file atomically (a temporary file in the same
// folder, fsync, rename, fsync of the folder). Reading needs no lock: the rename makes any file
// that is read a whole one. A hive that is a symbolic link is written through to what it leads
// to, as editors save through links; the temporary file then lies beside that file.
//
// Only a regular file of at most kMaxFileSize bytes is read: a FIFO, a device or a huge file at
// the hive's name (or behind a link there) is refused at once instead of hanging or filling
// memory. A file that cannot be read or parsed is never replaced; the store is then unreachable.
// That, and the first change that fails, are said on stderr in one line that names the file and
// the cause, once for the life of the store; the program goes on with the values it holds.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/profile/Hive.h"

namespace profile {

class ProfileStore {
public:
    // A real profile holds a few hundred bytes, a few kilobytes with long recent-file paths. At
    // this bound the costliest shape a file can take (a new key every two bytes) still parses
    // in tens of milliseconds; at 1 MB it takes a fifth of a second.
    static constexpr std::uintmax_t kMaxFileSize = 256 << 10;

    explicit ProfileStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/<program>/user.hive, or ~/.config/<program>/user.hive when
    // XDG_CONFIG_HOME is unset, empty or not absolute; nullopt when there is no home folder
    // either. Its one stderr line begins with the folder's name.
    static std::optional<std::filesystem::path> DefaultFile(std::string_view program);

    const std::filesystem::path& File() const { return m_file; }

    // The hive as it stands: a new user's hive when there is no file yet, nullptr when the store
    // is unreachable. The file is read each time, but parsed only when its bytes differ from
    // those last read or written: a start reads it several times.
    std::shared_ptr<const Hive> Read();

    // `change` edits the hive read under the lock and says whether it changed anything; only
    // then is the file written. False when the store is unreachable or the file could not be
    // written, in which case the file is as it was.
    bool Update(const std::function<bool(Hive&)>& change);

    // A change the caller will not make, with its cause: said as a failed write is.
    void ReportUnsaved(std::string_view cause);

    // Runs after the temporary file is complete and before it replaces the hive; for tests that
    // end a writer at the worst moment.
    void SetBeforeReplaceHook(std::function<void()> hook) { m_beforeReplace = std::move(hook); }

private:
    enum class ReadStatus { Ok, Missing, Unreachable };
    // The file's bytes, or why there are none (said when the file is refused).
    ReadStatus ReadText(std::string& text);
    // The hive of the file's bytes: the one kept when they are the same, else parsed and kept;
    // nullptr (said once) when they do not parse.
    std::shared_ptr<Hive> HiveOf(std::string text);
    void Report(std::string_view where, std::string_view cause, std::string_view consequence);
    // Reports and gives false.
    bool Unsaved(std::string_view cause);
    bool Replace(const std::string& text);

    std::filesystem::path m_file;
    std::function<void()> m_beforeReplace;
    bool m_reported = false;
    struct Kept {
        std::string text;
        std::shared_ptr<Hive> hive; // nullptr when the text does not parse
    };
    std::optional<Kept> m_kept;
};

} // namespace profile
