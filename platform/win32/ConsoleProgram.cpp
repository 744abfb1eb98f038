/*
 * Turns the wide command line into UTF-8 strings, and UTF-8 text into UTF-16 for a console handle,
 * with no state kept between calls.
 */
#include "platform/win32/ConsoleProgram.h"

#include <io.h>
#include <windows.h>

#include "platform/win32/Utf16.h"

namespace win32 {

std::vector<std::string> Utf8Arguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    // Any name the system has, a lone surrogate's included.
    for (int i = 1; arguments && i < count; ++i)
        utf8.push_back(Utf8(arguments[i]));
    LocalFree(arguments);
    return utf8;
}

std::optional<bool> WriteToConsole(int fd, std::string_view utf8) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return std::nullopt;
    // One unit per byte is room enough: a 3-byte character gives 1 unit, a 4-byte one 2.
    std::wstring text(utf8.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                            static_cast<int>(text.size()))));
    for (std::size_t done = 0; done < text.size();) {
        DWORD written = 0;
        if (!WriteConsoleW(handle, text.data() + done, static_cast<DWORD>(text.size() - done),
                           &written, nullptr) ||
            written == 0)
            return false;
        // The console may take only part of the text, so the next pass goes on after it; a pass
        // that wrote nothing has already failed, or the loop would not end.
        done += written;
    }
    return true;
}

} // namespace win32
