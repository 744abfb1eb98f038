// CEditView: its window, its text and its edit commands.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <vector>

#include "platform/Document.h"
#include "platform/EditView.h"
#include "platform/FrameWnd.h"
#include "platform/qt/controls/EditControl.h"

using platform::qt::EditControl;

namespace {

// As the application's view: the edit view's window without horizontal scrolling.
class TestView : public CEditView {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        // The base call runs first so the fields below record what CEditView itself chose; the
        // change to cs.style afterwards goes through the reference and affects only the window
        // being created.
        const BOOL result = CEditView::PreCreateWindow(cs);
        editViewClass = cs.lpszClass;
        editViewStyle = cs.style;
        editViewExStyle = cs.dwExStyle;
        cs.style &= ~(WS_HSCROLL | ES_AUTOHSCROLL);
        return result;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Recorded before forwarding, so a message sent while another is being handled is listed
        // after the one that caused it.
        messages.push_back(message);
        return CEditView::WindowProc(message, wParam, lParam);
    }
    CString editViewClass;
    UINT editViewStyle = 0;
    UINT editViewExStyle = 0;
    std::vector<UINT> messages;
};

class EditViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clipboard is shared by the whole process, so text left by an earlier test would make
        // the paste checks depend on test order.
        QGuiApplication::clipboard()->clear();
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        // The context travels as the creation parameter and lives only until SetUp returns. A
        // failed creation is fatal here, so the test body does not run without a window.
        ASSERT_TRUE(view.CreateEx(0, "", "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                  CRect(0, 0, 400, 300), nullptr, AFX_IDW_PANE_FIRST,
                                  reinterpret_cast<LPARAM>(&context)));
    }
    EditControl& Control() { return dynamic_cast<EditControl&>(*platform::qt::NativeOf(&view)); }
    // Asks through the same routing as a real command, with a fresh CCmdUI for each query, and
    // returns the state left in it.
    bool Enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
        return ui.m_bEnabled;
    }

    // Declared before the view so that it is destroyed after it.
    CDocument doc;
    TestView view;
};

TEST_F(EditViewTest, WindowIsAWrappingEditControlWithTheTextLimit) {
    EXPECT_EQ(view.editViewClass, CString("EDIT"));
    // WS_BORDER was requested in SetUp but its bit, 0x00800000, is absent here; the client edge is
    // expected instead.
    EXPECT_EQ(view.editViewStyle, 0x503001C4u);
    EXPECT_EQ(view.editViewExStyle & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    // The recorded style less WS_HSCROLL (0x00100000) and ES_AUTOHSCROLL (0x80): 0x503001C4
    // becomes 0x50200144.
    EXPECT_EQ(view.GetStyle(), 0x50200144u);

    const auto& w = Control().Edit();
    EXPECT_EQ(w.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(w.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(w.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w.frameShadow(), QFrame::Sunken);
    EXPECT_DOUBLE_EQ(w.tabStopDistance(), 8 * QFontMetricsF(w.font()).averageCharWidth());
    EXPECT_EQ(view.SendMessage(EM_GETLIMITTEXT), static_cast<LRESULT>(CEditView::nMaxSize));
}

TEST_F(EditViewTest, TextIsTheBytesAndEveryEditMarksTheDocument) {
    // Six bytes, mixing non-ASCII values, a CR LF pair and a lone CR, which must come back with no
    // conversion or line-end normalisation.
    const std::string_view bytes = "\x82\xA0\r\n\x80\r";
    view.SetText(bytes);
    EXPECT_EQ(view.GetText().View(), bytes);
    EXPECT_EQ(view.GetBufferLength(), bytes.size());
    // A new or loaded text is no edit.
    EXPECT_FALSE(doc.IsModified());

    view.SendMessage(WM_CHAR, 'a', 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.GetBufferLength(), bytes.size() + 1);
}

TEST_F(EditViewTest, EditCommandsSendTheirMessagesThroughTheWindowProcedure) {
    const struct {
        UINT id;
        UINT message;
    } commands[] = {
        {ID_EDIT_UNDO, EM_UNDO},   {ID_EDIT_CUT, WM_CUT},     {ID_EDIT_COPY, WM_COPY},
        {ID_EDIT_PASTE, WM_PASTE}, {ID_EDIT_CLEAR, WM_CLEAR},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.id);
        // Drops the messages from window creation and from the previous command, so the comparison
        // below demands exactly one message.
        view.messages.clear();
        EXPECT_TRUE(view.OnCmdMsg(c.id, CN_COMMAND, nullptr));
        EXPECT_EQ(view.messages, std::vector<UINT>{c.message});
    }
}

TEST_F(EditViewTest, EditCommandsAreEnabledByTheTextSelectionAndClipboard) {
    view.SetText("abc");
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_EDIT_CUT));
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    EXPECT_FALSE(Enabled(ID_EDIT_CLEAR));
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    QGuiApplication::clipboard()->setText(QString()); // nothing to paste either
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));

    // Typing supplies something to undo, the selection of the first two characters enables cut,
    // copy and clear, and the clipboard text enables paste.
    view.SendMessage(WM_CHAR, 'd', 1);
    view.SendMessage(EM_SETSEL, 0, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
    EXPECT_TRUE(Enabled(ID_EDIT_CUT));
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(ID_EDIT_CLEAR));
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
}

} // namespace
