#pragma once
// Unsaved text kept when the program has to end without asking (a signal, the end of the
// desktop session), and the old bytes of a file while a save writes it in place: the bytes
// exactly, in a file of its own in the user's state folder (or a second place when that cannot
// take it), readable by the user alone, named after the document and the time.

#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folders are named after the program (program, "ranvel" for the editor).
// $XDG_STATE_HOME/program, or ~/.local/state/program when XDG_STATE_HOME is unset, empty or not
// absolute; nullopt when there is no home folder either. On Windows %LOCALAPPDATA%\program.
std::optional<std::filesystem::path> RecoveryFolder(std::string_view program);

// Every place for recovery files, in the order they are tried: RecoveryFolder(program), then, for a
// state folder on a full disk or one that cannot be written, program under $XDG_RUNTIME_DIR (when
// it is absolute) and program-recovered in the home folder; on Windows program in the user's
// temporary folder and program-recovered in the user's own folder.
std::vector<std::filesystem::path> RecoveryFolders(std::string_view program);

// The file written, or why there is none.
struct RecoveryWrite {
    std::filesystem::path file; // empty when nothing was written
    std::string error;          // every place tried, with its cause
    // The first place's failure: the file or folder, and the system's code (errno; on Windows
    // GetLastError's).
    std::filesystem::path failed;
    int osError = 0;
};

// Writes bytes whole to a new file "<name>.<YYYYMMDD-HHMMSS>.recovered" (local time) in folder,
// made with mode 0600 (its folders 0700, and the folder must be the user's own; on Windows an
// access list for the user alone); never replaces a file. name is the document's name as the
// layer's paths have it, made one file name that any system takes; a file that cannot be written
// whole is removed again.
RecoveryWrite WriteRecoveryFile(const std::filesystem::path& folder, std::string_view name,
                                std::time_t when, std::string_view bytes);
// The same in the first of folders that takes it.
RecoveryWrite WriteRecoveryFile(std::span<const std::filesystem::path> folders,
                                std::string_view name, std::time_t when, std::string_view bytes);

// A path of these as the layer's paths are: the system's bytes, UTF-8 on Windows.
std::string PathText(const std::filesystem::path& path);

// How many recovery files folder holds.
std::size_t CountRecoveryFiles(const std::filesystem::path& folder);

} // namespace platform
