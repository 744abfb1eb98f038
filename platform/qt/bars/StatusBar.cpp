/*
 * Creates the status bar's window and passes its indicator list to the native bar, which must
 * exist first.
 */
#include "platform/StatusBar.h"

#include "platform/qt/bars/StatusBarNative.h"
#include "platform/qt/window/WindowClasses.h"

using namespace platform::qt;

BOOL CStatusBar::Create(CWnd* pParentWnd, UINT dwStyle, UINT nID) {
    m_dwStyle = dwStyle & CBRS_ALL;
    return CWnd::CreateEx(0, kStatusBarClass, {}, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(),
                          pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    auto* native = NativeOf<StatusBarNative>(this);
    // A null array passes only with a count of 0, as an empty list.
    if (!native || (!lpIDArray && nIDCount > 0) || nIDCount < 0)
        return FALSE;
    return native->SetIndicators({lpIDArray, static_cast<std::size_t>(nIDCount)}) ? TRUE : FALSE;
}
