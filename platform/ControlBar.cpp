/*
 * Keeps a bar's docking style and hands it to the native bar, if there is one, and sends what the
 * bar's controls report up to the parent window.
 */
#include "platform/ControlBar.h"

#include "platform/native/Bars.h"

void CControlBar::EnableDocking(UINT dwDockStyle) {
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    if (auto* native = platform::SeamOf<platform::native::BarWindow>(this))
        native->SetDockable(m_dwDockStyle);
}

BOOL CControlBar::IsFloating() const {
    auto* native = platform::SeamOf<platform::native::BarWindow>(this);
    return native && native->IsFloating() ? TRUE : FALSE;
}

LRESULT CControlBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a parent these messages too get the base window's default handling.
    if ((message == WM_COMMAND || message == WM_CTLCOLOR) && GetParent())
        return GetParent()->SendMessage(message, wParam, lParam);
    return CWnd::DefWindowProc(message, wParam, lParam);
}
