/*
 * Turns the toolbar's calls into calls on its ToolBarNative: CreateEx makes the window,
 * LoadToolBar fills it from resources, and the item queries read it back. Before the native window
 * exists, loading fails and the queries answer with an empty rectangle or 0.
 */
#include "platform/ToolBar.h"

#include <QImage>

#include "platform/qt/bars/ToolBarNative.h"
#include "platform/qt/window/RunningResources.h"
#include "platform/qt/window/WindowClasses.h"

using namespace platform::qt;

BOOL CToolBar::CreateEx(CWnd* pParentWnd, UINT dwCtrlStyle, UINT dwStyle, const CRect&, UINT nID) {
    // The CBRS_ bits are kept aside in m_dwStyle and masked out of the window's style.
    m_dwStyle = dwStyle & CBRS_ALL;
    if (!CWnd::CreateEx(0, kToolBarClass, {}, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(), pParentWnd,
                        nID))
        return FALSE;
    if (auto* native = NativeOf<ToolBarNative>(this))
        native->SetFlat((dwCtrlStyle & TBSTYLE_FLAT) != 0);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    auto* native = NativeOf<ToolBarNative>(this);
    const res::Toolbar* toolbar = FindResource(&res::ResourceSet::toolbars, nIDResource);
    const res::Image* bitmap = FindResource(&res::ResourceSet::bitmaps, nIDResource);
    // The button list and its bitmap share one id, and both must be found.
    if (!native || !toolbar || !bitmap)
        return FALSE;
    QImage images;
    if (!images.loadFromData(bitmap->data.data(), static_cast<int>(bitmap->data.size()), "BMP"))
        return FALSE;
    return native->Load(*toolbar, images) ? TRUE : FALSE;
}

void CToolBar::GetItemRect(int nIndex, CRect* lpRect) const {
    auto* native = NativeOf<ToolBarNative>(this);
    if (lpRect)
        *lpRect = native ? native->ItemRect(nIndex) : CRect();
}

int CToolBar::GetCount() const {
    auto* native = NativeOf<ToolBarNative>(this);
    return native ? native->Count() : 0;
}

UINT CToolBar::GetItemID(int nIndex) const {
    auto* native = NativeOf<ToolBarNative>(this);
    return native ? native->ItemId(nIndex) : 0;
}
