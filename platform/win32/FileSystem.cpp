/*
 * Turns UTF-8 paths into full wide paths that the system's calls accept, writes whole buffers to a
 * handle, and ties files to the user running the process. SystemPath builds on FullPathOf and
 * picks the prefix a long path needs. The two security functions read the process token through
 * one helper and use identifiers that point into its buffer, so the buffer has to outlive them.
 * Failure comes back as an empty result or false.
 */
#include "platform/win32/FileSystem.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include "platform/win32/Utf16.h"

namespace win32 {

void Handle::Reset(HANDLE handle) {
    if (*this)
        CloseHandle(m_handle);
    m_handle = handle;
}

bool Handle::Close() {
    // Released before closing, so that the destructor does not close the same handle again, even
    // after a failure. Holding no handle counts as success.
    const HANDLE handle = Release();
    return handle == INVALID_HANDLE_VALUE || !handle || CloseHandle(handle);
}

std::optional<std::wstring> FullPathOf(const std::wstring& path) {
    std::wstring full(std::max<std::size_t>(path.size() + 16, MAX_PATH), L'\0');
    for (;;) {
        const DWORD n =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return std::nullopt;
        // Too small, it says how much it needs, the terminator counted.
        const bool fitted = n < full.size();
        // For a result of 300 characters, a buffer of 260 gives 301; the next pass has 301 and
        // gets 300, which fits and drops the terminator.
        full.resize(n);
        if (fitted)
            return full;
    }
}

std::optional<std::wstring> SystemPath(std::string_view utf8) {
    const std::optional<std::wstring> wide = Wide(utf8);
    // A zero inside would end the path early for calls that take a C string, and they would name
    // another file.
    if (!wide || wide->empty() || wide->find(L'\0') != std::wstring::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    std::optional<std::wstring> made = FullPathOf(*wide);
    if (!made)
        return std::nullopt;
    std::wstring& full = *made;
    // CreateDirectoryW's limit, the lowest of them: MAX_PATH less a short name.
    if (full.size() < MAX_PATH - 12 || full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)"))
        return made;
    // The long form takes a share without its two leading backslashes: \\server\share\a becomes
    // \\?\UNC\server\share\a, while C:\a becomes \\?\C:\a.
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

bool IsDeviceName(std::wstring_view full) {
    return full.starts_with(LR"(\\.\)");
}

std::wstring FolderOf(const std::wstring& full) {
    const auto separator = full.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : full.substr(0, separator + 1);
}

std::wstring NameOf(const std::wstring& full) {
    const auto separator = full.find_last_of(L"\\/");
    return separator == std::wstring::npos ? full : full.substr(separator + 1);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), piece, &written, nullptr))
            return false;
        // Success with nothing written would repeat the same piece for ever, so it ends as an
        // error.
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

namespace {

// The token's information of the given class, in a buffer of its own; empty when unknown.
std::string TokenInformation(TOKEN_INFORMATION_CLASS what) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    Handle closing(token);
    DWORD size = 0;
    // Without a buffer the call fails but sets the size needed.
    GetTokenInformation(token, what, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size == 0 || !GetTokenInformation(token, what, buffer.data(), size, &size))
        return {};
    return buffer;
}

// The result points into tokenUser, which must stay alive and unchanged while it is used.
PSID UserOf(std::string& tokenUser) {
    return tokenUser.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid;
}

} // namespace

SecurityDescriptor UsersAloneSecurity() {
    std::string tokenUser = TokenInformation(TokenUser);
    const PSID user = UserOf(tokenUser);
    wchar_t* sid = nullptr;
    if (!user || !ConvertSidToStringSidW(user, &sid))
        return nullptr;
    // Protected: nothing the folder above lets others do reaches it.
    const std::wstring sddl = std::wstring(L"D:P(A;OICI;FA;;;") + sid + L")";
    LocalFree(sid);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The one entry allows full access (FA) and passes on to files and folders made inside (OICI);
    // no other account is granted anything.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return nullptr;
    return SecurityDescriptor(descriptor);
}

bool IsUsersOwn(HANDLE file) {
    std::string tokenUser = TokenInformation(TokenUser);
    std::string tokenOwner = TokenInformation(TokenOwner);
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // owner points into descriptor, which is therefore freed after the comparisons.
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const SecurityDescriptor freeing(descriptor);
    const PSID user = UserOf(tokenUser);
    const PSID defaultOwner =
        tokenOwner.empty() ? nullptr : reinterpret_cast<TOKEN_OWNER*>(tokenOwner.data())->Owner;
    return owner &&
           ((user && EqualSid(owner, user)) || (defaultOwner && EqualSid(owner, defaultOwner)));
}

} // namespace win32
