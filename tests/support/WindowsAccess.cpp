/*
 * Reads, writes and judges a file's discretionary access list through the Windows security calls.
 * AccessList and SetAccessList carry the list to and from SDDL text, while OnlyTheUserMayOpen
 * walks its entries and compares them with the user of the process token. What the system
 * allocates along the way is given back with LocalFree.
 */
#include "tests/support/WindowsAccess.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include "platform/win32/Utf16.h"

namespace testing_support {

std::string AccessList(const std::wstring& file) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return "unreadable";
    wchar_t* text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                         DACL_SECURITY_INFORMATION, &text, nullptr);
    // text stays null when the conversion fails, and the answer is then "none".
    const std::string list = text ? win32::Utf8(text) : "none";
    LocalFree(text);
    LocalFree(descriptor);
    return list;
}

bool SetAccessList(const std::wstring& file, const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The file is touched only once the text has been converted; after a failed conversion
    // descriptor is still null, which LocalFree accepts.
    const bool set = ConvertStringSecurityDescriptorToSecurityDescriptorW(
                         sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr) &&
                     SetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    return set;
}

bool OnlyTheUserMayOpen(const std::wstring& file) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    HANDLE token = nullptr;
    char user[256];
    DWORD size = 0;
    const bool known = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) &&
                       GetTokenInformation(token, TokenUser, user, sizeof user, &size);
    if (token)
        CloseHandle(token);
    // A list that is not there lets everybody in.
    bool alone = known && list;
    // list points into descriptor, which therefore has to live until the loop is done. A list with
    // no entries passes, as it grants nobody anything.
    for (DWORD i = 0; alone && i < list->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        alone = GetAce(list, i, reinterpret_cast<void**>(&ace));
        // A failed GetAce ends the loop with false; an entry that denies is passed over.
        if (!alone || ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        const PSID sid = &ace->SidStart;
        alone = EqualSid(sid, reinterpret_cast<TOKEN_USER*>(user)->User.Sid) ||
                IsWellKnownSid(sid, WinLocalSystemSid);
    }
    LocalFree(descriptor);
    return alone;
}

} // namespace testing_support
