#pragma once
// A control bar: a window that a frame lays out along one of its edges, or that floats.

#include "platform/Wnd.h"

// The control-bar bits of a bar's style (the rest is the window's style).
inline constexpr UINT CBRS_ALL = 0x0040FFFF;

class CControlBar : public CWnd {
public:
    // Where the bar may dock: CBRS_ALIGN_* bits.
    void EnableDocking(UINT dwDockStyle);
    UINT GetBarStyle() const { return m_dwStyle; }
    BOOL IsFloating() const;
    // What the bar does not handle itself (commands and colours of its controls) goes to the
    // frame that owns it.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    UINT m_dwStyle = 0;
    UINT m_dwDockStyle = 0;
    friend class CFrameWnd;
};
