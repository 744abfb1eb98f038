// The frame and its bars as Qt shows them: a combo box's field, the colours and pixels of
// statics, the status bar's prompts and lock keys, right clicks on the bars.

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include "platform/qt/window/NativeWindow.h"
#include "tests/platform/LayerFixture.h"

namespace layertest {
namespace {

TEST_F(LayerTest, ComboFieldShowsTheStartOfALongText) {
    CWnd& box = Bar(IDC_EDIT_BOX);
    auto* combo = qobject_cast<QComboBox*>(platform::qt::NativeOf(&box)->Widget());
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

// The colours the parent gives (FrameWndTest.cpp) in the label's palette, and its new text shown.
TEST_F(LayerTest, StaticsPaintInTheColoursTheirParentGives) {
    for (const StaticColours& c : ExpectedStaticColours()) {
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
    QWidget& line = *platform::qt::NativeOf(&Bar(IDC_MESSAGE))->Widget();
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

TEST_F(LayerTest, RightClickOnTheBarsOpensNoMenuOfBars) {
    auto* window = qobject_cast<QMainWindow*>(platform::qt::NativeOf(frame)->Widget());
    ASSERT_NE(window, nullptr);
    QWidget* dialogBar = platform::qt::NativeOf(&frame->m_bar)->Widget();
    const struct {
        const char* name;
        QWidget* widget;
    } places[] = {
        {"menu bar", window->menuBar()},
        {"toolbar", platform::qt::NativeOf(&frame->m_toolBar)->Widget()},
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

} // namespace
} // namespace layertest
