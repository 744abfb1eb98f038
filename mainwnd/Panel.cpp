/*
 * Handles changes in the limit panel and colours its message line. A new choice in either box goes
 * through the main frame's SaveSettings into theApp; the view then recounts and the frame returns
 * a message, whose colour OnCtlColor applies.
 */
#include "mainwnd/Panel.h"

#include "app/CranvelApp.h"
#include "core/CountRules.h"
#include "editing/CranvelView.h"
#include "mainwnd/MainFrm.h"
#include "res/Resources.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
}

CPanel::CPanel() : m_crText(kBlue) {
    // Kept as a member because OnCtlColor hands it out for painting, so it must outlive that call.
    m_brWhite.CreateSolidBrush(kWhite);
}

const MessageMap* CPanel::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Notify<CBN_SELCHANGE, IDC_LIMIT_CHARS, &CPanel::OnLimitChanged>(),
        msgmap::Command<IDOK, &CPanel::OnOK>(),
        msgmap::Message<WM_CTLCOLOR, &CPanel::OnCtlColor>(),
        msgmap::Notify<CBN_SELCHANGE, IDC_LIMIT_MODE, &CPanel::OnLimitChanged>(),
    };
    static constexpr MessageMap kMap{&CDialogBar::GetThisMessageMap, kEntries};
    return &kMap;
}

void CPanel::OnLimitChanged() {
    if (theApp.m_pMainFrame)
        theApp.m_pMainFrame->SaveSettings();
    // The view recounts against the new settings once this handler has returned.
    if (theApp.m_pView)
        theApp.m_pView->PostMessage(WM_KEYUP, 0, 0);
}

// Enter in the panel arrives as the hidden default button's IDOK; it does nothing.
void CPanel::OnOK() {}

HBRUSH CPanel::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH hbr = CControlBar::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC && pWnd->GetDlgCtrlID() == IDC_LIMIT_MESSAGE) {
        pDC->SetTextColor(m_crText);
        // This colour fills behind the characters and the returned brush fills the rest of the
        // line, so both must be the same white.
        pDC->SetBkColor(kWhite);
        return m_brWhite;
    }
    return hbr;
}
