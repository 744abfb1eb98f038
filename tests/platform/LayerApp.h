#pragma once
// A small application on the layer, with resources of its own: a frame with a toolbar, a status
// bar and a dialog bar, a view and a document, each logging what reaches it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Controls.h"
#include "platform/DialogBar.h"
#include "platform/Document.h"
#include "platform/FrameWnd.h"
#include "platform/StatusBar.h"
#include "platform/ToolBar.h"
#include "platform/View.h"
#include "platform/WinApp.h"
#include "platform/text/Literal.h"

namespace layertest {

// Commands of the fixture and who handles them.
inline constexpr UINT CMD_VIEW = 40001;   // the view
inline constexpr UINT CMD_DOC = 40002;    // the document
inline constexpr UINT CMD_FRAME = 40003;  // the frame
inline constexpr UINT CMD_APP = 40004;    // the application
inline constexpr UINT CMD_BOTH = 40005;   // the view and the application
inline constexpr UINT CMD_TOGGLE = 40006; // the view, with an update handler
inline constexpr UINT CMD_NONE = 40007;   // nobody
inline constexpr UINT CMD_PASTE = 40008;  // the view, on Ctrl+V

inline constexpr UINT IDR_TEST = 128;
inline constexpr UINT IDD_BAR = 9;
inline constexpr UINT IDD_BOX = 10; // a modal dialog with OK, Cancel and IDC_LABEL
inline constexpr UINT IDC_EDIT_BOX = 1000;
inline constexpr UINT IDC_MESSAGE = 1001;
inline constexpr UINT IDC_LIST_BOX = 1002;
inline constexpr UINT IDC_LABEL = 1003;
inline constexpr COLORREF kRed = 0x0000FF;
inline constexpr COLORREF kWhite = 0xFFFFFF;

// The tooltip of CMD_APP, longer than a tooltip may be.
inline constexpr std::string_view kLongTip =
    "A tooltip far longer than a tooltip may be, cut at the seventy-ninth character of it";
// The string of CMD_BOTH: its tooltip is one half-width character, then 80 full-width ones, so
// that a cut at 79 bytes rather than 79 characters would show.
inline constexpr auto kJapaneseCommand = cp932::ToCp932<
    "両方のコマンド\naああああああああああああああああああああああああああああああああああああああ"
    "ああ"
    "ああああああああああああああああああああああああああああああああああああああああ">();

const res::ResourceSet& Resources();

// The colours each static of the bar takes from it: the bar's own for its message, the system's
// for the label.
struct StaticColours {
    const char* name;
    UINT id;
    COLORREF text;
    COLORREF background;
};
std::vector<StaticColours> ExpectedStaticColours();

// Logs a key message of a window: "down 41", "frame char 61".
void LogKey(const char* window, UINT message, WPARAM wParam);

class TestBar : public CDialogBar {
public:
    COLORREF m_messageColour = kRed;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    void OnEditBoxChanged();
    void OnOK();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

private:
    CBrush m_white;
};

class TestFrame : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    TestBar m_bar;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnFrameCommand();
    void OnListBoxChanged();
};

class TestView : public CView {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnDestroy();
    void OnViewCommand();
    void OnBothCommand();
    void OnToggle();
    void OnUpdateToggle(CCmdUI* pCmdUI);
    void OnPaste();
};

class TestDoc : public CDocument {
public:
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

protected:
    void OnDocCommand();
};

class TestApp : public CWinApp {
public:
    BOOL InitInstance() override;
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    std::vector<std::string> log;
    bool toggleEnabled = true;
    int toggleCheck = 0;
    bool postKeyUpOnChar = false;
    bool failFrame = false;

    TestFrame* Frame() const { return dynamic_cast<TestFrame*>(m_pMainWnd); }
    TestView* View() const;

protected:
    void OnAppCommand();
    void OnBothCommand();
};

inline TestApp& App() {
    return static_cast<TestApp&>(*AfxGetApp());
}

using Log = std::vector<std::string>;

// One run of the fixture application per test on a session of a realisation (SeamFixture.h,
// LayerFixture.h), the view with the focus and the log empty.
template <class Session> class LayerTestOn : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Start());
        view = app.View();
        frame = app.Frame();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(frame, nullptr);
        session.SetFocus(*view);
        app.log.clear();
    }

    CWnd& Bar(UINT id) { return *frame->m_bar.GetDlgItem(static_cast<int>(id)); }

    TestApp app;
    Session session{Resources()};
    TestView* view = nullptr;
    TestFrame* frame = nullptr;
};

} // namespace layertest
