/*
 * Builds the main window's bars and carries settings and counts between the stored profile, theApp
 * and the controls. OnCreate makes the toolbar with its labels, the status bar and the limit
 * panel, then loads the settings and shows them in the panel. After that the panel's boxes are the
 * source: SaveSettings reads them back into theApp and the profile, on a change in the panel and
 * when the window is destroyed. The view reports its results through UpdateCountLabels and
 * SetPanelMessage.
 */
#include "mainwnd/MainFrm.h"

#include "app/CranvelApp.h"
#include "core/CountRules.h"
#include "core/LimitSettings.h"
#include "editing/CranvelView.h"
#include "res/Resources.h"

namespace {
// The panes appear in this order. The document fills the form pane through its
// OnUpdateIndicatorForm.
constexpr UINT kIndicators[] = {
    ID_SEPARATOR, ID_INDICATOR_FORM, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
};
// Positions are relative to the toolbar, the labels' parent: each label is 100 wide and 31 high,
// with a gap of 2 between them.
constexpr CRect kHalfLabelRect{400, 3, 500, 34};
constexpr CRect kFullLabelRect{502, 3, 602, 34};
} // namespace

const MessageMap* CMainFrame::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Message<WM_CREATE, &CMainFrame::OnCreate>(),
        msgmap::Message<WM_DESTROY, &CMainFrame::OnDestroy>(),
        msgmap::Command<ID_EDIT_COPY_ALL, &CMainFrame::OnCopyAll>(),
    };
    static constexpr MessageMap kMap{&CFrameWnd::GetThisMessageMap, kEntries};
    return &kMap;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // On a screen 1920 pixels wide, the left edge lands at 1920 - 675 = 1245.
    cs.cx = 675;
    cs.cy = 370;
    // Against the top of the screen, right edge on the screen's right edge.
    cs.x = GetSystemMetrics(SM_CXSCREEN) - cs.cx;
    cs.y = 0;
    return CFrameWnd::PreCreateWindow(cs) ? TRUE : FALSE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    // The toolbar must exist before the labels, which are created as its children. A -1 from here
    // or any later step makes the window's creation fail.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                   CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                               CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;

    CountLabels labels = FormatCountLabels(0);
    m_staticHalf.Create(labels.half.View(), WS_CHILD | SS_SUNKEN | SS_CENTERIMAGE, kHalfLabelRect,
                        &m_wndToolBar, IDC_HALF_COUNT);
    // The label is created without WS_VISIBLE, so it has to be shown explicitly.
    m_staticHalf.ShowWindow(SW_SHOW);
    m_staticFull.Create(labels.full.View(), WS_CHILD | SS_SUNKEN | SS_CENTERIMAGE, kFullLabelRect,
                        &m_wndToolBar, IDC_FULL_COUNT);
    m_staticFull.ShowWindow(SW_SHOW);

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;

    // Both the bar and the frame must allow docking before DockControlBar is called.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    if (!m_wndPanel.Create(this, IDD_LIMIT_PANEL, CBRS_ALIGN_BOTTOM, IDD_LIMIT_PANEL))
        return -1;

    CWnd* limitBox = m_wndPanel.GetDlgItem(IDC_LIMIT_CHARS);
    if (!limitBox)
        return -1;
    // Loading comes before the next two calls, which fill the boxes from theApp.
    LoadSettings();
    limitBox->SetWindowText(FormatLimit(theApp.m_nLimit).View());
    // A stored mode that is neither text selects the stop entry, and the next SaveSettings stores
    // that entry's text in its place.
    m_wndPanel.SendDlgItemMessage(IDC_LIMIT_MODE, CB_SETCURSEL,
                                  ModeIndexForDisplay(theApp.m_strLimitMode.View()));
    m_bSettingsShown = true;

    m_wndPanel.EnableDocking(CBRS_ALIGN_BOTTOM);
    EnableDocking(CBRS_ALIGN_BOTTOM);
    DockControlBar(&m_wndPanel);
    return 0;
}

void CMainFrame::OnDestroy() {
    // Saved before the base class handles the message, while the panel's boxes can still be read.
    SaveSettings();
    CFrameWnd::OnDestroy();
}

void CMainFrame::LoadSettings() {
    // With nothing stored yet, the limit is 50 and the mode is the warning one.
    theApp.m_nLimit = theApp.GetProfileInt(kSettingSection, kLimitCharValue, kDefaultLimit);
    theApp.m_strLimitMode = theApp.GetProfileString(kSettingSection, kLimitModeValue, kModeWarn);
}

void CMainFrame::SaveSettings() {
    CWnd* limitBox = m_wndPanel.GetDlgItem(IDC_LIMIT_CHARS);
    CWnd* modeBox = m_wndPanel.GetDlgItem(IDC_LIMIT_MODE);
    if (!limitBox || !modeBox || !m_bSettingsShown)
        return;
    // Text without digits becomes a limit of 0, which in stop mode refuses input even for an empty
    // text. theApp is updated together with the profile, so the view's next check uses the new
    // values.
    theApp.m_nLimit = ParseLimitText(limitBox->GetWindowText().View());
    theApp.m_strLimitMode = modeBox->GetWindowText();
    theApp.WriteProfileInt(kSettingSection, kLimitCharValue, theApp.m_nLimit);
    theApp.WriteProfileString(kSettingSection, kLimitModeValue, theApp.m_strLimitMode.View());
}

void CMainFrame::UpdateCountLabels() {
    // The number comes from theApp, so a caller has to store the new count first, as TakeCount
    // does.
    CountLabels labels = FormatCountLabels(theApp.m_nCount);
    m_staticHalf.SetWindowText(labels.half.View());
    m_staticFull.SetWindowText(labels.full.View());
}

void CMainFrame::SetPanelMessage(CString text, COLORREF colour) {
    // The colour first: setting the text repaints the line in the panel's colour.
    m_wndPanel.m_crText = colour;
    if (CWnd* line = m_wndPanel.GetDlgItem(IDC_LIMIT_MESSAGE))
        line->SetWindowText(text.View());
}

void CMainFrame::OnCopyAll() {
    // The cast also yields null when there is no active view, and the command then does nothing.
    if (auto* view = dynamic_cast<CranvelView*>(GetActiveView()))
        view->SelectAllAndCopy();
}
