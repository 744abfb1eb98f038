#pragma once
// Unsaved text kept when the program has to end without asking (a signal, the end of the
// desktop session): the text's bytes exactly, in a file of its own in the user's state folder,
// readable by the user alone, named after the document and the time.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// $XDG_STATE_HOME/ranvel, or ~/.local/state/ranvel when XDG_STATE_HOME is unset, empty or not
// absolute; nullopt when there is no home folder either.
std::optional<std::filesystem::path> RecoveryFolder();

// The file written, or why there is none.
struct RecoveryWrite {
    std::filesystem::path file; // empty when nothing was written
    std::string error;
};

// Writes bytes whole to a new file "<name>.<YYYYMMDD-HHMMSS>.recovered" (local time) in folder,
// made with mode 0600 (its folders 0700); never replaces a file. name is the document's name as
// the system's bytes; a file that cannot be written whole is removed again.
RecoveryWrite WriteRecoveryFile(const std::filesystem::path& folder, std::string_view name,
                                std::time_t when, std::string_view bytes);

// How many recovery files folder holds.
std::size_t CountRecoveryFiles(const std::filesystem::path& folder);

} // namespace platform
