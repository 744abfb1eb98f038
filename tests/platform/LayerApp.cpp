/*
 * Supplies the small application the layer's tests run: its resource tables, the colours expected
 * of its statics, and the message handlers of its bar, frame, view, document and application.
 * Start-up goes from InitInstance through the command line to the frame, whose OnCreate builds the
 * bars from the tables. Handlers append short texts to the one log in the application object, so a
 * test can read who got a message and in what order. Flags in the same object steer some handlers,
 * so the running application must be a TestApp.
 */
#include "tests/platform/LayerApp.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/Literal.h"
#include "tools/art/Art.h"

namespace layertest {

namespace {

using namespace res;

constexpr MenuItem kFileMenu[] = {
    {CMD_VIEW, "View command\tCtrl+K(&V)"},
    {0, {}, MF_SEPARATOR},
    {CMD_TOGGLE, "Toggle"},
    {CMD_NONE, "Nobody"},
    {ID_FILE_MRU_FILE1, "Recent", MF_GRAYED},
};
constexpr MenuItem kViewMenu[] = {
    {ID_VIEW_TOOLBAR, "Toolbar"},
    {ID_VIEW_STATUS_BAR, "Status bar"},
};
// File must stay first: a test looks for the toggle's item in the first menu.
constexpr MenuItem kMenuBar[] = {
    {0, "&File", MF_POPUP, kFileMenu},
    {0, "&View", MF_POPUP, kViewMenu},
};
constexpr Menu kMenus[] = {{IDR_TEST, kMenuBar}};

// Two keys give CMD_PASTE, Ctrl+V and Shift+Insert. FLASTENTRY marks the end of the table, so it
// must stay on the last entry.
constexpr Accel kAccels[] = {
    {FVIRTKEY | FCONTROL, 'K', CMD_VIEW},
    {FVIRTKEY | FCONTROL, 'T', CMD_TOGGLE},
    {FVIRTKEY | FCONTROL, 'V', CMD_PASTE},
    {FVIRTKEY | FSHIFT | FLASTENTRY, 0x2D, CMD_PASTE}, // Shift+Insert
};
constexpr AccelTable kAccelTables[] = {{IDR_TEST, kAccels}};

// CMD_VIEW must stay first, as a test reads its prompt from the first button.
constexpr std::uint16_t kToolbarItems[] = {CMD_VIEW, ID_SEPARATOR, CMD_TOGGLE,
                                           CMD_NONE, CMD_APP,      CMD_BOTH};
constexpr Toolbar kToolbars[] = {{IDR_TEST, 16, 15, kToolbarItems}};

// Converted at compile time into an object that lives as long as the process, so the views of it
// in the table below stay valid.
template <cp932::Utf8Literal S> inline constexpr auto kText = cp932::ToCp932<S>();

// Text before the line break is the status bar's prompt, text after it the tooltip. CMD_TOGGLE has
// no line break and CMD_NONE no entry, the two cases without a tooltip. The tooltip of CMD_APP
// must keep the words of kLongTip, whose first 79 characters a test compares with it.
constexpr StringEntry kStrings[] = {
    {IDR_TEST, kText<"テスト\n\ntest">.View()},
    {CMD_VIEW, "Runs the view's command\nView tip"},
    {CMD_TOGGLE, "A prompt and no tooltip"},
    {CMD_BOTH, kJapaneseCommand.View()},
    {CMD_APP, "The application's command\nA tooltip far longer than a tooltip may be, cut at the "
              "seventy-ninth character of it"},
    {AFX_IDS_APP_TITLE, kText<"テスト">.View()},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDS_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDS_UNREG_DONE, "Entries removed."},
    {AFX_IDS_PREVIEW_CLOSE, "Ends the print preview\nClose Preview"},
};

constexpr UINT WS_CHILD_VISIBLE = WS_CHILD | WS_VISIBLE;
// The OK button lacks WS_VISIBLE: Enter still finds it as the default button, while Tab passes
// over it and goes between the two combo boxes only. Places and sizes are in dialog units, and the
// 60 of a combo box is the height of its dropped list.
constexpr DialogItem kBarItems[] = {
    {IDOK, "button", "OK", 150, 0, 9, 14, WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDC_EDIT_BOX, "combobox", {}, 20, 2, 40, 60, WS_CHILD_VISIBLE | WS_TABSTOP | CBS_DROPDOWN},
    {IDC_LABEL, "static", "Label", 62, 4, 20, 8, WS_CHILD_VISIBLE | SS_CENTERIMAGE},
    {IDC_MESSAGE, "static", {}, 84, 2, 60, 12, WS_CHILD_VISIBLE | SS_CENTERIMAGE, WS_EX_CLIENTEDGE},
    {IDC_LIST_BOX,
     "combobox",
     {},
     146,
     2,
     40,
     60,
     WS_CHILD_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST},
};
constexpr DialogItem kBoxItems[] = {
    {IDC_LABEL, "static", "Label", 7, 7, 80, 8, WS_CHILD_VISIBLE},
    {IDOK, "button", "OK", 7, 20, 40, 14, WS_CHILD_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "button", "Cancel", 50, 20, 40, 14, WS_CHILD_VISIBLE | WS_TABSTOP},
};
// The font here sets the size of a dialog unit, so changing face or point size moves every
// control.
constexpr DialogTemplate kDialogs[] = {
    {IDD_BAR,
     0,
     0,
     200,
     16,
     WS_CHILD | 0x40 /* DS_SETFONT */,
     0,
     {},
     "Sans",
     8,
     400,
     false,
     1,
     kBarItems},
    {IDD_BOX, 0, 0, 100, 40, WS_POPUP | WS_CAPTION | 0x40 /* DS_SETFONT */, 0, "Box", "Sans", 8,
     400, false, 1, kBoxItems},
};
// The number that dialog initialisation data uses for adding a string to a combo box, kept from
// 16-bit Windows; it differs from the value of CB_ADDSTRING.
constexpr std::uint16_t kAddString = 0x0403;
// The order is the order in the lists: "20" has index 1, so picking item 1 logs "bar selchange
// 20".
constexpr DialogInit kBarInit[] = {
    {IDC_EDIT_BOX, kAddString, "10"},
    {IDC_EDIT_BOX, kAddString, "20"},
    {IDC_LIST_BOX, kAddString, "A"},
    {IDC_LIST_BOX, kAddString, "B"},
};
constexpr DialogInitData kDialogInits[] = {{IDD_BAR, kBarInit}};

// The toolbar's images, light grey with a black dot each: a BMP made once for the process.
std::span<const std::uint8_t> ToolbarBitmap() {
    // Static, because the resource set keeps a span of these bytes.
    static const std::vector<std::uint8_t> bytes = [] {
        constexpr art::Rgb kGrey{192, 192, 192}, kBlack{0, 0, 0};
        art::ArtFile file{"toolbar", {{'.', kGrey, 0}, {'#', kBlack, 0}}, {}};
        for (int i = 0; i < 4; ++i) {
            art::Picture picture{std::to_string(i), 16, 15, {}};
            picture.pixels.assign(16 * 15, kGrey);
            // Pixels lie row by row, so 7 * 16 + 8 = 120 is column 8 of row 7, about the middle of
            // the 16 by 15 picture.
            picture.pixels[7 * 16 + 8] = kBlack;
            file.pictures.push_back(std::move(picture));
        }
        return *art::EncodeStripBitmap(file).value;
    }();
    return bytes;
}

} // namespace

const res::ResourceSet& Resources() {
    // Filled at run time, on the first call, because the bitmap is encoded then. Both objects are
    // static, since the set refers to the array and callers keep a reference to the set.
    static const Image bitmaps[] = {{IDR_TEST, ToolbarBitmap()}};
    static const ResourceSet set{
        .menus = kMenus,
        .accelerators = kAccelTables,
        .toolbars = kToolbars,
        .bitmaps = bitmaps,
        .icons = {},
        .strings = kStrings,
        .dialogs = kDialogs,
        .dialogInits = kDialogInits,
    };
    return set;
}

// The first row repeats what TestBar::OnCtlColor sets while m_messageColour has its initial value;
// change the two together.
std::vector<StaticColours> ExpectedStaticColours() {
    return {
        {"the bar's own colours", IDC_MESSAGE, kRed, kWhite},
        {"the default colours", IDC_LABEL, GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)},
    };
}

// ---- Bar

const MessageMap* TestBar::GetThisMessageMap() {
    // A selection in IDC_LIST_BOX has no entry here on purpose: it goes on to the frame, which
    // logs it.
    static constexpr MessageEntry kEntries[] = {
        msgmap::Notify<CBN_SELCHANGE, IDC_EDIT_BOX, &TestBar::OnEditBoxChanged>(),
        msgmap::Command<IDOK, &TestBar::OnOK>(),
        msgmap::Message<WM_CTLCOLOR, &TestBar::OnCtlColor>(),
    };
    static constexpr MessageMap kMap{&CDialogBar::GetThisMessageMap, kEntries};
    return &kMap;
}

void TestBar::OnEditBoxChanged() {
    App().log.push_back("bar selchange " + GetDlgItem(IDC_EDIT_BOX)->GetWindowText().Bytes());
}

void TestBar::OnOK() {
    App().log.push_back("bar ok");
}

// The base class answers first, so the label and other controls keep the system's colours; only
// the message's answer is replaced.
HBRUSH TestBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CControlBar::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC && pWnd->GetDlgCtrlID() == IDC_MESSAGE) {
        // Made at the first request and kept in the member, because the caller paints with the
        // brush after this method has returned.
        if (!m_white)
            m_white.CreateSolidBrush(kWhite);
        pDC->SetTextColor(m_messageColour);
        pDC->SetBkColor(kWhite);
        return m_white;
    }
    return brush;
}

// ---- Frame

// A key press or character with the previous-state bit of a repeat is logged as "... repeat".
void LogKey(const char* window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_KEYDOWN && message != WM_CHAR && message != WM_KEYUP)
        return;
    const char* name = message == WM_KEYDOWN ? "down" : message == WM_CHAR ? "char" : "up";
    // Bit 30 says the key was already down. A key-up has it set as a matter of course, so it is
    // left out. For example, WM_KEYDOWN with 0x41 and lParam 0x40000001 logs "down 41 repeat".
    const bool repeat = message != WM_KEYUP && (lParam & (LPARAM{1} << 30)) != 0;
    char text[56];
    std::snprintf(text, sizeof text, "%s%s %X%s", window, name, static_cast<unsigned>(wParam),
                  repeat ? " repeat" : "");
    App().log.push_back(text);
}

// Logs before the base class handles the message, so a key stands in the log ahead of whatever it
// sets off.
LRESULT TestFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LogKey("frame ", message, wParam, lParam);
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

const MessageMap* TestFrame::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Message<WM_CREATE, &TestFrame::OnCreate>(),
        msgmap::Message<WM_DESTROY, &TestFrame::OnDestroy>(),
        msgmap::Command<CMD_FRAME, &TestFrame::OnFrameCommand>(),
        msgmap::Notify<CBN_SELCHANGE, IDC_LIST_BOX, &TestFrame::OnListBoxChanged>(),
    };
    static constexpr MessageMap kMap{&CFrameWnd::GetThisMessageMap, kEntries};
    return &kMap;
}

int TestFrame::OnCreate(LPCREATESTRUCT lpcs) {
    // failFrame is tested after the base class has run, so the view exists by then and the log
    // shows the frame's end before the view's.
    if (CFrameWnd::OnCreate(lpcs) == -1 || App().failFrame)
        return -1;
    // The separator is pane 0, which shows the prompts; the lock keys follow as panes 1 to 3.
    constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                    ID_INDICATOR_SCRL};
    // The chain stops at the first failure, and each bar is created before it is loaded or given
    // panes. Returning -1 makes the frame's creation fail.
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                CBRS_FLYBY,
                            CRect(), AFX_IDW_TOOLBAR) ||
        !m_toolBar.LoadToolBar(IDR_TEST) ||
        !m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(kIndicators, 4) ||
        !m_bar.Create(this, IDD_BAR, CBRS_ALIGN_BOTTOM, IDD_BAR))
        return -1;
    // Docking is enabled on the bars and on the frame before either bar is docked.
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_bar.EnableDocking(CBRS_ALIGN_BOTTOM);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar);
    DockControlBar(&m_bar);
    return 0;
}

void TestFrame::OnDestroy() {
    // Looked up before the base class runs, to show that the children outlive the start of the
    // frame's end. The window check comes first because the bar has none when creation failed
    // early.
    const bool barThere = m_bar.GetSafeHwnd() && m_bar.GetDlgItem(IDC_EDIT_BOX);
    App().log.push_back(barThere ? "frame destroy, bar there" : "frame destroy, no bar");
    CFrameWnd::OnDestroy();
}

void TestFrame::OnFrameCommand() {
    App().log.push_back("frame");
}

void TestFrame::OnListBoxChanged() {
    App().log.push_back("frame selchange " +
                        m_bar.GetDlgItem(IDC_LIST_BOX)->GetWindowText().Bytes());
}

// ---- View

const MessageMap* TestView::GetThisMessageMap() {
    // CMD_BOTH is in the application's map too, so the log tells which of the two got it.
    static constexpr MessageEntry kEntries[] = {
        msgmap::Message<WM_CHAR, &TestView::OnChar>(),
        msgmap::Message<WM_KEYUP, &TestView::OnKeyUp>(),
        msgmap::Message<WM_DESTROY, &TestView::OnDestroy>(),
        msgmap::Command<CMD_VIEW, &TestView::OnViewCommand>(),
        msgmap::Command<CMD_BOTH, &TestView::OnBothCommand>(),
        msgmap::Command<CMD_TOGGLE, &TestView::OnToggle>(),
        msgmap::UpdateCommand<CMD_TOGGLE, &TestView::OnUpdateToggle>(),
        msgmap::Command<CMD_PASTE, &TestView::OnPaste>(),
    };
    static constexpr MessageMap kMap{&CView::GetThisMessageMap, kEntries};
    return &kMap;
}

LRESULT TestView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LogKey("", message, wParam, lParam);
    return CView::WindowProc(message, wParam, lParam);
}

void TestView::OnChar(UINT, UINT, UINT) {
    // Posted, not sent: the key-up waits in the queue until this character is dealt with, and is
    // then logged as "up 99".
    if (App().postKeyUpOnChar)
        PostMessage(WM_KEYUP, 0x99, 0);
    Default();
}

void TestView::OnKeyUp(UINT, UINT, UINT) {
    Default();
}

void TestView::OnDestroy() {
    App().log.push_back("view destroy");
    CView::OnDestroy();
}

void TestView::OnViewCommand() {
    App().log.push_back("view");
}
void TestView::OnBothCommand() {
    App().log.push_back("view both");
}
void TestView::OnToggle() {
    App().log.push_back("toggle");
}
void TestView::OnPaste() {
    App().log.push_back("paste");
}

// Reads the flags at each update, so a test's change shows at the next one.
void TestView::OnUpdateToggle(CCmdUI* pCmdUI) {
    pCmdUI->Enable(App().toggleEnabled);
    pCmdUI->SetCheck(App().toggleCheck);
}

// ---- Document and application

const MessageMap* TestDoc::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Command<CMD_DOC, &TestDoc::OnDocCommand>(),
    };
    static constexpr MessageMap kMap{&CDocument::GetThisMessageMap, kEntries};
    return &kMap;
}

void TestDoc::OnDocCommand() {
    App().log.push_back("doc");
}

const MessageMap* TestApp::GetThisMessageMap() {
    // OnFileNew is inherited from CWinApp; the entry lets the command reach it.
    static constexpr MessageEntry kEntries[] = {
        msgmap::Command<CMD_APP, &TestApp::OnAppCommand>(),
        msgmap::Command<CMD_BOTH, &TestApp::OnBothCommand>(),
        msgmap::Command<ID_FILE_NEW, &TestApp::OnFileNew>(),
    };
    static constexpr MessageMap kMap{&CWinApp::GetThisMessageMap, kEntries};
    return &kMap;
}

BOOL TestApp::InitInstance() {
    if (!AfxOleInit()) {
        AfxMessageBox("no desktop", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The key comes before the settings are loaded, as it names where they are kept.
    SetRegistryKey("LayerTest");
    LoadStdProfileSettings(4);
    // The template must be there before the command line is processed, since opening the empty
    // document creates the frame and view from it.
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        IDR_TEST, RuntimeClass<TestDoc>(), RuntimeClass<TestFrame>(), RuntimeClass<TestView>()));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // Also false when the command line only asked to unregister, so start-up ends without a
    // window.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    return TRUE;
}

// Null when there is no frame or its active view is not a TestView.
TestView* TestApp::View() const {
    TestFrame* frame = Frame();
    return frame ? dynamic_cast<TestView*>(frame->GetActiveView()) : nullptr;
}

void TestApp::OnAppCommand() {
    log.push_back("app");
}
void TestApp::OnBothCommand() {
    log.push_back("app both");
}

} // namespace layertest
