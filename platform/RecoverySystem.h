#pragma once
// What the recovery files need of the system, realised once for POSIX (RecoveryFilePosix.cpp)
// and once for Windows (RecoveryFileWindows.cpp); the rules (names, numbering, the places in
// turn) are RecoveryFile.cpp's, the same everywhere.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::recovery {

// The places for recovery files after RecoveryFolder(program), in the order they are tried.
std::vector<std::filesystem::path> LaterPlaces(std::string_view program);

// The folder, made where missing (each new folder the user's alone), and the user's own: 0, or
// the system's code for what failed.
int MakeUsersFolder(const std::filesystem::path& folder);

// bytes whole in a new file that the user alone may open, synced: 0, or the system's code
// (kNameTaken where a file has the name); never replaces a file, and a file that cannot be
// written whole is removed again.
int WritePrivateFile(const std::filesystem::path& file, std::string_view bytes);
extern const int kNameTaken;
// The code for a folder that is not there.
extern const int kNoFolder;

// The system's words for the code.
std::string ErrorText(int code);

// The local time, false where the system cannot tell it.
bool LocalTime(std::time_t when, std::tm& out);

// A file name as the layer's paths have it (the system's bytes; UTF-8 on Windows) as a path.
std::filesystem::path PathOf(std::string_view name);

} // namespace platform::recovery
