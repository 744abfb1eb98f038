/*
 * Asks the system itself for its code page and for a value's multibyte data, which is returned
 * whole, with any terminating zero.
 */
#include "SystemRegistry.h"

#include <windows.h>

namespace testing_support {

unsigned SystemCodePage() {
    return GetACP();
}

std::optional<std::string> AnsiValue(std::u16string_view key, const char* name) {
    // The copy supplies the terminating zero that a view need not have.
    const std::wstring path(reinterpret_cast<const wchar_t*>(key.data()), key.size());
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD size = 0;
    std::optional<std::string> data;
    // Without a buffer the call only reports the size needed.
    if (RegQueryValueExA(opened, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        data.emplace(size, '\0');
        if (RegQueryValueExA(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data->data()),
                             &size) == ERROR_SUCCESS)
            data->resize(size);
        else
            data.reset();
    }
    RegCloseKey(opened);
    return data;
}

} // namespace testing_support
