#pragma once
// Colours as controls draw with them: the device context a WM_CTLCOLOR handler is given, solid
// brushes, and the system's colours and metrics.

#include <utility>

#include "platform/text/WinTypes.h"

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

// The device context a WM_CTLCOLOR handler is given: the colours the control will draw with.
class CDC {
public:
    COLORREF SetTextColor(COLORREF c) { return std::exchange(m_text, c); }
    COLORREF SetBkColor(COLORREF c) { return std::exchange(m_bk, c); }
    COLORREF GetTextColor() const { return m_text; }
    COLORREF GetBkColor() const { return m_bk; }

private:
    COLORREF m_text = RGB(0, 0, 0);
    COLORREF m_bk = RGB(255, 255, 255);
};

// System colours (COLOR_*) follow the desktop's palette; the brushes live as long as the
// running application.
COLORREF GetSysColor(int nIndex);
HBRUSH GetSysColorBrush(int nIndex);
// SM_CXSCREEN, SM_CYSCREEN: the primary screen in pixels.
int GetSystemMetrics(int nIndex);
