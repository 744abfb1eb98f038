#pragma once
// What the recovery files need of the system, in plain types (see ARCHITECTURE.md, Windows
// names): the user's folders, and folders and files that the user alone may open.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// The user's local application data: %LOCALAPPDATA% where it is a full path, else the folder
// the system knows for it; nullopt when neither is there.
std::optional<std::wstring> LocalAppDataFolder();
// The user's temporary folder, as GetTempPathW gives it.
std::optional<std::wstring> TemporaryFolder();
// The user's own folder: %USERPROFILE% where it is a full path, else the system's.
std::optional<std::wstring> ProfileFolder();

// Makes the folder and those above it that are missing, each one the user's alone, and checks
// that the folder is the user's own: 0, or the system's code for what failed
// (ERROR_ACCESS_DENIED for another's folder, ERROR_DIRECTORY where a file stands at a name).
std::uint32_t MakeUsersFolder(const std::wstring& folder);

// Writes bytes whole to a new file that the user alone may open, and flushes it: 0, or the
// system's code (ERROR_FILE_EXISTS where the name is taken: nothing is ever replaced). A file
// that cannot be written whole is removed again.
std::uint32_t WritePrivateFile(const std::wstring& file, std::string_view bytes);

// The system's text for the code, in UTF-8.
std::string ErrorText(std::uint32_t code);

} // namespace win32
