// The frame and its bars: the dialog bar's controls and keys, colours of statics, tooltips, the
// View menu's bar toggles, and the frame's life from start to close.

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include "platform/DialogUnits.h"
#include "platform/RunningResources.h"
#include "platform/native/Dialogs.h"
#include "platform/qt/window/NativeWindow.h"
#include "platform/text/Cp932.h"
#include "tests/platform/LayerFixture.h"

namespace layertest {
namespace {

CWnd* FocusWnd() {
    return platform::qt::WndFromWidget(QApplication::focusWidget());
}

TEST_F(LayerTest, ComboSelectionReachesTheBarThenTheFrame) {
    // Filled from the dialog's initialisation data; setting a selection notifies nobody.
    auto& box = static_cast<CComboBox&>(Bar(IDC_EDIT_BOX));
    ASSERT_EQ(box.GetCount(), 2);
    EXPECT_EQ(box.GetCurSel(), static_cast<int>(CB_ERR));
    box.SetCurSel(0);
    EXPECT_EQ(box.GetWindowText().Bytes(), "10");
    EXPECT_TRUE(app.log.empty());

    // A pick shows the new item before the bar hears of it; the bar's map goes first, then
    // what it does not handle goes on to the frame.
    session.ChooseComboItem(box, 1);
    session.ChooseComboItem(Bar(IDC_LIST_BOX), 1);
    EXPECT_EQ(app.log, (Log{"bar selchange 20", "frame selchange B"}));
}

// Each control where the template puts it, in dialog units of the template's font (not the
// bar's default one): x and widths by the average width, y and heights by the height. A combo
// box's height is its dropped list's, below a field of the box's own height.
TEST_F(LayerTest, DialogBarControlsLieAtTheirTemplatePlaces) {
    const res::DialogTemplate& tpl = *platform::FindResource(&res::ResourceSet::dialogs, IDD_BAR);
    const platform::native::BaseUnits units = platform::native::UseDialogFont(
        *frame->m_bar.Seam(),
        platform::native::DialogFont{tpl.fontFace, tpl.pointSize, tpl.weight, tpl.italic});
    ASSERT_GT(units.x, 0);
    ASSERT_NE(units.x, units.y);
    CRect bar;
    frame->m_bar.GetWindowRect(&bar);
    for (const res::DialogItem& item : tpl.items) {
        SCOPED_TRACE(item.id);
        CRect place;
        Bar(static_cast<UINT>(item.id)).GetWindowRect(&place);
        const CRect want =
            platform::DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, {units.x, units.y});
        EXPECT_EQ(place.left - bar.left, want.left);
        EXPECT_EQ(place.top - bar.top, want.top);
        EXPECT_EQ(place.Width(), want.Width());
        if (item.windowClass != "combobox") {
            EXPECT_EQ(place.Height(), want.Height());
        }
    }
}

TEST_F(LayerTest, ComboFieldShowsTheStartOfALongText) {
    CWnd& box = Bar(IDC_EDIT_BOX);
    auto* combo = qobject_cast<QComboBox*>(box.Native()->Widget());
    ASSERT_TRUE(combo && combo->lineEdit());
    QLineEdit& field = *combo->lineEdit();
    for (const char* text : {"3158065", "-2147483648", "12345678901234567890"}) {
        SCOPED_TRACE(text);
        box.SetWindowText(text);
        field.repaint(); // where the field scrolls to
        EXPECT_EQ(field.cursorPosition(), 0);
        EXPECT_FALSE(field.hasSelectedText());
        // The caret, and so the first character, at the field's left edge.
        EXPECT_LT(field.inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8);
    }
}

TEST_F(LayerTest, DialogBarKeys) {
    CWnd& editBox = Bar(IDC_EDIT_BOX);
    CWnd& listBox = Bar(IDC_LIST_BOX);
    session.SetFocus(editBox);
    // Enter is the hidden default button's command, to the bar.
    session.KeyClick(VK_RETURN, 0, &editBox);
    EXPECT_EQ(app.log, (Log{"bar ok"}));
    // Tab goes round the visible tab stops only: the two boxes.
    session.KeyClick(VK_TAB);
    EXPECT_EQ(FocusWnd(), &listBox);
    session.KeyClick(VK_TAB);
    EXPECT_EQ(FocusWnd(), &editBox);
    session.KeyClick(VK_TAB, kShift);
    EXPECT_EQ(FocusWnd(), &listBox);
}

TEST_F(LayerTest, StaticsPaintInTheColoursTheirParentGives) {
    struct Case {
        const char* name;
        UINT id;
        COLORREF text;
        COLORREF background;
    };
    const Case cases[] = {
        {"the bar's own colours", IDC_MESSAGE, kRed, kWhite},
        {"the default colours", IDC_LABEL, GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(session.StaticTextColour(Bar(c.id)), c.text);
        EXPECT_EQ(session.StaticBackgroundColour(Bar(c.id)), c.background);
    }
    Bar(IDC_MESSAGE).SetWindowText("new");
    EXPECT_EQ(session.WindowText(Bar(IDC_MESSAGE)), "new");
}

// A static repaints only the runs of its text that changed (a count's digits), and the same text
// again only in new colours: what the window shows after each change is what a fresh paint of the
// whole control shows.
TEST_F(LayerTest, AStaticChangedInPartsShowsWhatAFreshPaintShows) {
    QWidget& line = *Bar(IDC_MESSAGE).Native()->Widget();
    const auto onScreen = [&] {
        QWidget& top = *line.window();
        const QPoint at = line.mapTo(&top, QPoint(0, 0));
        return top.screen()
            ->grabWindow(top.winId(), at.x(), at.y(), line.width(), line.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const struct {
        const char* text;
        COLORREF colour;
    } changes[] = {
        {"left 120 of 500", kRed},
        {"left 12 of 500", kRed},
        {"left 9 of 50", kRed},
        {"left 1000 of 500", kRed},
        {"", kRed},
        {"over 7", kRed},
        {"over 7", kRed},
        {"over 7", RGB(0, 128, 0)},
        {"over 7", kRed},
        {"12 34 56", kRed},
        {"13 34 57", kRed},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.text);
        frame->m_bar.m_messageColour = change.colour;
        Bar(IDC_MESSAGE).SetWindowText(change.text);
        session.Pump();
        EXPECT_EQ(onScreen(), line.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

// The tooltip of CMD_BOTH as it may be shown: its half-width character and 78 full-width ones.
std::string JapaneseTipCut() {
    const std::string_view text = kJapaneseCommand.View();
    return cp932::ToUtf8(text.substr(text.find('\n') + 1, 1 + 78 * 2)).value();
}

TEST_F(LayerTest, ToolTipsComeFromTheCommandStrings) {
    struct Case {
        const char* name;
        UINT id;
        std::string tip;
    };
    const Case cases[] = {
        {"after the line break", CMD_VIEW, "View tip"},
        {"none without a line break", CMD_TOGGLE, ""},
        {"none without a string", CMD_NONE, ""},
        {"cut to 79 characters", CMD_APP, std::string(kLongTip.substr(0, 79))},
        {"cut to 79 characters of code page 932, not 79 bytes", CMD_BOTH, JapaneseTipCut()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(session.ToolbarButtonTooltip(c.id), c.tip);
    }
}

TEST_F(LayerTest, StatusBarShowsPromptsAndLockKeys) {
    EXPECT_EQ(session.StatusBarText(), "Ready");
    session.HoverToolbarButton(CMD_VIEW);
    EXPECT_EQ(session.StatusBarText(), "Runs the view's command");
    session.HoverToolbarButton(0);
    EXPECT_EQ(session.StatusBarText(), "Ready");
    session.HighlightMenuItem(CMD_TOGGLE);
    EXPECT_EQ(session.StatusBarText(), "A prompt and no tooltip");

    // Each press of a lock key turns its pane on or off.
    EXPECT_EQ(session.StatusBarText(1), "");
    session.KeyClick(VK_CAPITAL);
    EXPECT_EQ(session.StatusBarText(1), "CAP");
    EXPECT_EQ(session.StatusBarText(2), "");
    session.KeyClick(VK_CAPITAL);
    EXPECT_EQ(session.StatusBarText(1), "");
}

TEST_F(LayerTest, ViewMenuTogglesTheBars) {
    EXPECT_TRUE(session.MenuItemChecked(ID_VIEW_TOOLBAR));
    ASSERT_TRUE(session.ChooseMenuItem(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(session.IsVisible(frame->m_toolBar));
    EXPECT_FALSE(session.MenuItemChecked(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(session.ClickToolbarButton(CMD_VIEW));

    ASSERT_TRUE(session.ChooseMenuItem(ID_VIEW_TOOLBAR));
    EXPECT_TRUE(session.IsVisible(frame->m_toolBar));
    EXPECT_TRUE(session.ClickToolbarButton(CMD_VIEW));
    EXPECT_EQ(app.log, (Log{"view"}));
}

TEST_F(LayerTest, RightClickOnTheBarsOpensNoMenuOfBars) {
    auto* window = qobject_cast<QMainWindow*>(frame->Native()->Widget());
    ASSERT_NE(window, nullptr);
    QWidget* dialogBar = frame->m_bar.Native()->Widget();
    const struct {
        const char* name;
        QWidget* widget;
    } places[] = {
        {"menu bar", window->menuBar()},
        {"toolbar", frame->m_toolBar.Native()->Widget()},
        {"dialog bar's grip", dialogBar->parentWidget() ? dialogBar->parentWidget() : dialogBar},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        const QPoint at(2, 2);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, p.widget->mapToGlobal(at));
        QApplication::sendEvent(p.widget, &e);
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr);
        if (popup)
            popup->close();
    }
}

TEST_F(LayerTest, FrameTitleNamesTheDocument) {
    EXPECT_EQ(session.WindowText(*frame), "Untitled - テスト");
    EXPECT_EQ(frame->GetActiveDocument(), view->GetDocument());
    EXPECT_TRUE(session.IsVisible(*frame));
}

TEST_F(LayerTest, CloseAsksToSaveAModifiedDocumentThenDestroysFrameBeforeChildren) {
    view->GetDocument()->SetModifiedFlag();
    session.Dialogs().answers = {IDCANCEL, IDNO};
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(session.Dialogs().asked[0].text, "Save changes to Untitled?");
    EXPECT_EQ(session.Dialogs().asked[0].caption, "テスト");
    EXPECT_EQ(app.m_pMainWnd, frame);
    EXPECT_TRUE(app.log.empty());

    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.log, (Log{"frame destroy, bar there", "view destroy"}));
}

TEST(LayerStart, AFrameThatFailsToCreateEndsStartUp) {
    TestApp app;
    app.failFrame = true;
    TestSession session(Resources());
    EXPECT_FALSE(session.Start());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The frame hears of its end first, while its view still exists.
    EXPECT_EQ(app.log, (Log{"frame destroy, no bar", "view destroy"}));
    ASSERT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(session.Dialogs().asked[0].text, "Failed to create empty document.");
}

TEST(LayerStart, UnregisterRemovesTheSettingsForTheNextStart) {
    TestApp app;
    TestSession first(Resources());
    ASSERT_TRUE(first.Start());
    app.WriteProfileInt("Setting", "Value", 7);
    first.Close();

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::size_t messages;
    };
    const Case cases[] = {
        {"embedded: silent", {"-Embedding", "-unregserver"}, 0},
        {"reported", {"-Unregister"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSession session(Resources(), first.ConfigHome());
        EXPECT_FALSE(session.Start(c.args));
        EXPECT_EQ(session.Dialogs().asked.size(), c.messages);
    }

    TestSession next(Resources(), first.ConfigHome());
    ASSERT_TRUE(next.Start());
    EXPECT_EQ(app.GetProfileInt("Setting", "Value", -1), -1);
}

} // namespace
} // namespace layertest
