#pragma once
// Colours as controls draw with them: the device context a WM_CTLCOLOR handler is given, solid
// brushes, and the system's colours and metrics.

#include <string_view>
#include <utility>

#include "platform/text/WinTypes.h"

namespace platform::native {
class PrintDevice;
}

// A solid brush: what WM_CTLCOLOR handlers return for the background.
struct HBRUSH__ {
    COLORREF colour = 0;
};
using HBRUSH = const HBRUSH__*;

class CBrush {
public:
    BOOL CreateSolidBrush(COLORREF colour) {
        m_brush.colour = colour;
        m_created = true;
        return TRUE;
    }
    operator HBRUSH() const { return m_created ? &m_brush : nullptr; }

private:
    HBRUSH__ m_brush;
    bool m_created = false;
};

// A font's measures in device units.
struct TEXTMETRIC {
    double tmHeight = 0;
    double tmAscent = 0;
    double tmExternalLeading = 0;
    double tmAveCharWidth = 0;
};

// A device context: the colours a control will draw with (what a WM_CTLCOLOR handler is given),
// or a printer's page, drawn in the printer's default font.
class CDC {
public:
    CDC() = default;
    explicit CDC(platform::native::PrintDevice* pDevice) : m_pDevice(pDevice) {}

    COLORREF SetTextColor(COLORREF c) { return std::exchange(m_text, c); }
    COLORREF SetBkColor(COLORREF c) { return std::exchange(m_bk, c); }
    COLORREF GetTextColor() const { return m_text; }
    COLORREF GetBkColor() const { return m_bk; }

    // On a printer's device context; without one they measure and draw nothing.
    BOOL IsPrinting() const { return m_pDevice != nullptr; }
    int GetDeviceCaps(int nIndex) const; // HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY
    BOOL GetTextMetrics(TEXTMETRIC* pMetrics) const;
    // The advance of one character: a byte, or lead << 8 | trail of a double-byte character.
    double GetCharWidth(UINT nChar) const;
    // Code page 932 bytes, the top of the line at y.
    BOOL TextOut(double x, double y, std::string_view bytes);
    // The job: SP_ERROR (or 0) when it cannot start or a page fails.
    int StartDoc(std::string_view docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

private:
    COLORREF m_text = RGB(0, 0, 0);
    COLORREF m_bk = RGB(255, 255, 255);
    platform::native::PrintDevice* m_pDevice = nullptr;
};

// System colours (COLOR_*) follow the desktop's palette; the brushes live as long as the
// running application.
COLORREF GetSysColor(int nIndex);
HBRUSH GetSysColorBrush(int nIndex);
// A control's colours when its parent gives none, by its WM_CTLCOLOR kind (CTLCOLOR_*): an edit
// field's the window text on the window colour, the others' the button text on the button face;
// set in dc (when there is one); the brush to fill with.
HBRUSH DefaultControlColours(CDC* dc, UINT ctlColor);
// SM_CXSCREEN, SM_CYSCREEN: the primary screen in pixels.
int GetSystemMetrics(int nIndex);
