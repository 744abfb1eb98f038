#include "mainwnd/MyToolbar.h"

#include "core/CountRules.h"

const MessageMap* CMyToolbar::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Message<WM_CTLCOLOR, &CMyToolbar::OnCtlColor>(),
    };
    static constexpr MessageMap kMap{&CToolBar::GetThisMessageMap, kEntries};
    return &kMap;
}

HBRUSH CMyToolbar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH hbr = CControlBar::OnCtlColor(pDC, pWnd, nCtlColor);
    // The toolbar's only statics are the count labels: blue, lighter on a dark face.
    if (nCtlColor == CTLCOLOR_STATIC)
        pDC->SetTextColor(ReadableOn(kBlue, pDC->GetBkColor()));
    return hbr;
}
