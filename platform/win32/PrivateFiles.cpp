/*
 * Finds the user's folders on Windows, and makes folders and files under a security descriptor
 * meant for the user alone. The local data and profile lookups prefer an environment variable and
 * fall back on the system's known folder. The functions that create things return 0 or a system
 * error code, which ErrorText turns into words.
 */
#include "platform/win32/PrivateFiles.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "platform/win32/FileSystem.h"
#include "platform/win32/Utf16.h"

namespace win32 {

namespace {

// A variable that names a full path: a drive's ("C:\...") or a share's ("\\server\...").
std::optional<std::wstring> FullPathVariable(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    if (!value)
        return std::nullopt;
    const std::wstring_view path = value;
    // Relative values are refused: "C:temp" has its colon but no separator at index 2, so it would
    // depend on the drive's current folder. The size is tested first so that index 2 exists.
    const bool full =
        (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
        path.starts_with(LR"(\\)");
    return full ? std::optional<std::wstring>(path) : std::nullopt;
}

std::optional<std::wstring> KnownFolder(const KNOWNFOLDERID& id) {
    wchar_t* path = nullptr;
    std::optional<std::wstring> folder;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK && path && *path)
        folder = path;
    // Needed after a failure too; a null pointer is allowed.
    CoTaskMemFree(path);
    return folder;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // The invalid value has every bit set, so the directory bit alone would take a missing path
    // for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Recurses upwards until a folder exists, then creates on the way back: for "C:\a\b" with neither
// there, "C:\a" is made before "C:\a\b". Folders that exist already keep the security they have.
DWORD MakeFolders(const std::wstring& folder, SECURITY_ATTRIBUTES security) {
    if (IsFolder(folder))
        return 0;
    const auto separator = folder.find_last_of(L"\\/");
    if (separator != std::wstring::npos && separator > 0) {
        const std::wstring above = folder.substr(0, separator);
        // Down to the drive ("C:") or the share, which are there or not.
        if (!above.ends_with(L':') && !above.ends_with(L'\\'))
            if (const DWORD code = MakeFolders(above, security))
                return code;
    }
    if (CreateDirectoryW(folder.c_str(), &security))
        return 0;
    const DWORD code = GetLastError();
    if (code != ERROR_ALREADY_EXISTS)
        return code;
    // The name was taken since the first look, or by a file all along; only a folder there counts
    // as success.
    return IsFolder(folder) ? 0 : ERROR_DIRECTORY;
}

} // namespace

std::optional<std::wstring> LocalAppDataFolder() {
    if (auto folder = FullPathVariable(L"LOCALAPPDATA"))
        return folder;
    return KnownFolder(FOLDERID_LocalAppData);
}

std::optional<std::wstring> TemporaryFolder() {
    std::wstring path(MAX_PATH + 1, L'\0');
    const DWORD n = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
    // A result above the buffer's size is the length needed, with no path stored.
    if (n == 0 || n > path.size())
        return std::nullopt;
    path.resize(n);
    // Stops at three characters so that "C:\" stays a root, while "C:\Temp\" becomes "C:\Temp".
    while (path.size() > 3 && (path.ends_with(L'\\') || path.ends_with(L'/')))
        path.pop_back();
    return path;
}

std::optional<std::wstring> ProfileFolder() {
    if (auto folder = FullPathVariable(L"USERPROFILE"))
        return folder;
    return KnownFolder(FOLDERID_Profile);
}

std::uint32_t MakeUsersFolder(const std::wstring& folder) {
    const SecurityDescriptor alone = UsersAloneSecurity();
    if (!alone)
        return GetLastError();
    SECURITY_ATTRIBUTES security{sizeof security, alone.get(), FALSE};
    const std::optional<std::wstring> full = FullPathOf(folder);
    if (!full)
        return GetLastError();
    // Success may mean that the folder was there already, so its owner is still checked below
    // through an opened handle.
    if (const DWORD code = MakeFolders(*full, security))
        return code;
    // Another user's folder is no place for the user's text.
    const Handle opened(CreateFileW(full->c_str(), READ_CONTROL,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened)
        return GetLastError();
    return IsUsersOwn(opened.Get()) ? 0 : ERROR_ACCESS_DENIED;
}

std::uint32_t WritePrivateFile(const std::wstring& file, std::string_view bytes) {
    const SecurityDescriptor alone = UsersAloneSecurity();
    if (!alone)
        return GetLastError();
    SECURITY_ATTRIBUTES security{sizeof security, alone.get(), FALSE};
    // DELETE access is asked for so that a failed write can remove the file through this same
    // handle.
    Handle written(CreateFileW(file.c_str(), GENERIC_WRITE | DELETE, 0, &security, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!written)
        return GetLastError();
    if (WriteAll(written.Get(), bytes) && FlushFileBuffers(written.Get()))
        return written.Close() ? 0 : GetLastError();
    // Taken before the removal, which may change the last error. The file goes when the handle
    // closes on return.
    const DWORD code = GetLastError();
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(written.Get(), FileDispositionInfo, &disposition,
                               sizeof disposition);
    return code;
}

std::string ErrorText(std::uint32_t code) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = n && text ? std::wstring(text, n) : std::wstring();
    LocalFree(text);
    // System messages usually end in a full stop and a line break: "Access is denied.\r\n" becomes
    // "Access is denied".
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : Utf8(message);
}

} // namespace win32
