#pragma once
// The toolbar: buttons from a toolbar resource and its bitmap, with tooltips and prompts.

#include <vector>

#include "platform/ControlBar.h"

class CToolBar : public CControlBar {
public:
    using CWnd::CreateEx;
    BOOL CreateEx(CWnd* pParentWnd, UINT dwCtrlStyle, UINT dwStyle, const CRect& rcBorders,
                  UINT nID);
    // Buttons, separators, images (system colours mapped), tooltips and prompts from the
    // toolbar, bitmap and string resources of nIDResource.
    BOOL LoadToolBar(UINT nIDResource);
    // The rectangle of item nIndex in the toolbar's client area.
    void GetItemRect(int nIndex, CRect* lpRect) const;
    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    // The buttons as the update handlers of target's routing say (at idle).
    void UpdateButtons(CWnd& target);

private:
    bool m_flat = false;
    std::vector<UINT> m_items; // the buttons' commands, 0 for a separator
};
