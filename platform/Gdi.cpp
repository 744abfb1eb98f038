// System colours from the desktop's palette, the brushes of the running application, the
// screen's metrics.

#include "platform/Gdi.h"

#include "platform/Messages.h"
#include "platform/WinApp.h"
#include "platform/native/Desktop.h"

namespace {

// The classic colours, for when no application palette exists yet.
COLORREF DefaultSysColor(int nIndex) {
    switch (nIndex) {
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    default:
        return RGB(0, 0, 0);
    }
}

} // namespace

COLORREF GetSysColor(int nIndex) {
    return platform::native::SystemColour(nIndex).value_or(DefaultSysColor(nIndex));
}

HBRUSH GetSysColorBrush(int nIndex) {
    if (CWinApp* app = AfxGetApp())
        return app->SysColorBrush(nIndex);
    // Without a running application the classic colours, which never change.
    static const HBRUSH__ face{DefaultSysColor(COLOR_BTNFACE)};
    static const HBRUSH__ shadow{DefaultSysColor(COLOR_BTNSHADOW)};
    static const HBRUSH__ white{DefaultSysColor(COLOR_WINDOW)};
    static const HBRUSH__ black{DefaultSysColor(COLOR_BTNTEXT)};
    switch (nIndex) {
    case COLOR_BTNFACE:
        return &face;
    case COLOR_BTNSHADOW:
        return &shadow;
    case COLOR_BTNHIGHLIGHT:
    case COLOR_WINDOW:
        return &white;
    default:
        return &black;
    }
}

HBRUSH DefaultControlColours(CDC* dc) {
    if (dc) {
        dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
    }
    return GetSysColorBrush(COLOR_BTNFACE);
}

int GetSystemMetrics(int nIndex) {
    const platform::native::ScreenSize screen = platform::native::PrimaryScreen();
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen.width;
    case SM_CYSCREEN:
        return screen.height;
    default:
        return 0;
    }
}
