#pragma once
// A window station and desktop of the test program's own: the clipboard belongs to the window
// station, so that the test programs that run at the same time do not share one.

#include <windows.h>

#include <string>

namespace testing_support {

// True once the process and its thread are on their own; the first call makes them.
inline bool UseOwnWindowStation() {
    static const bool own = [] {
        const std::wstring name = L"ranvel-test-" + std::to_wstring(GetCurrentProcessId());
        const HWINSTA station = CreateWindowStationW(name.c_str(), 0, WINSTA_ALL_ACCESS, nullptr);
        if (!station || !SetProcessWindowStation(station))
            return false;
        const HDESK desktop = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        return desktop && SetThreadDesktop(desktop);
    }();
    return own;
}

} // namespace testing_support
