// The recovery files' places and private files on Windows: under %LOCALAPPDATA%\ranvel, each
// folder and file with an access list that lets the user alone open it.

#include <algorithm>

#include "platform/RecoveryFile.h"
#include "platform/RecoverySystem.h"
#include "platform/win32/PrivateFiles.h"
#include "platform/win32/Utf16.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// ERROR_FILE_EXISTS and ERROR_PATH_NOT_FOUND.
constexpr int kFileExists = 80;
constexpr int kPathNotFound = 3;

} // namespace

std::optional<fs::path> RecoveryFolder(std::string_view program) {
    if (const auto local = win32::LocalAppDataFolder())
        return fs::path(*local) / recovery::PathOf(program);
    return std::nullopt;
}

std::string PathText(const fs::path& path) {
    return win32::Utf8(path.native());
}

namespace recovery {

std::vector<fs::path> LaterPlaces(std::string_view program) {
    std::vector<fs::path> places;
    if (const auto temporary = win32::TemporaryFolder())
        places.push_back(fs::path(*temporary) / recovery::PathOf(program));
    if (const auto profile = win32::ProfileFolder())
        places.push_back(fs::path(*profile) /
                         recovery::PathOf(std::string(program) + "-recovered"));
    return places;
}

const int kNameTaken = kFileExists;
const int kNoFolder = kPathNotFound;

int MakeUsersFolder(const fs::path& folder) {
    return static_cast<int>(win32::MakeUsersFolder(folder.native()));
}

int WritePrivateFile(const fs::path& file, std::string_view bytes) {
    return static_cast<int>(win32::WritePrivateFile(file.native(), bytes));
}

std::string ErrorText(int code) {
    return win32::ErrorText(static_cast<std::uint32_t>(code));
}

bool LocalTime(std::time_t when, std::tm& out) {
    return ::localtime_s(&out, &when) == 0;
}

fs::path PathOf(std::string_view name) {
    // A name that is no UTF-8 has its odd bytes shown as they can be.
    if (auto wide = win32::Wide(name))
        return fs::path(std::move(*wide));
    std::string shown(name);
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; },
        '_');
    return fs::path(*win32::Wide(shown));
}

} // namespace recovery

} // namespace platform
