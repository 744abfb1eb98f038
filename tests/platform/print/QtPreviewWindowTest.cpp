// The print preview's window on Qt, offscreen: it draws the model's pages, its buttons' texts and
// states and its status line follow the model, its keys work, the pointer on a button shows its
// prompt, and Print and Close end it as the model says.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <set>

#include "platform/native/Preview.h"
#include "platform/qt/print/PreviewWindow.h"
#include "platform/qt/window/QtText.h"
#include "tests/platform/LayerFixture.h"

namespace {

using platform::native::PreviewModel;
using Button = PreviewModel::Button;
using platform::qt::ToQString;

// A4 at 1200 dots per inch, 20 mm margins.
constexpr platform::native::PageGeometry kA4{9921, 14031, 945, 945, 8031, 12141, 25.4 / 1200};

// In a run of the fixture application, for the Close button's command string.
class QtPreviewWindowTest : public layertest::LayerTest {
protected:
    std::function<void(QPainter&, int)> DrawPage() {
        return [this](QPainter&, int page) { drawn.insert(page); };
    }
    // The bar's buttons, in the model's order.
    static QToolButton* ButtonOf(const platform::qt::PreviewWindow& window, Button button) {
        const auto buttons = window.findChildren<QToolButton*>();
        for (std::size_t i = 0; i < std::size(PreviewModel::kButtons); ++i)
            if (PreviewModel::kButtons[i] == button)
                return i < static_cast<std::size_t>(buttons.size()) ? buttons[i] : nullptr;
        return nullptr;
    }
    // The page shown once a key's click on its button has come (a shortcut clicks a moment later).
    static int PressOn(const platform::qt::PreviewWindow& window, Qt::Key key) {
        const int before = window.Model().CurrentPage();
        QTest::keyClick(QApplication::focusWidget(), key);
        for (int i = 0; i < 50 && window.Model().CurrentPage() == before; ++i)
            QTest::qWait(20);
        return window.Model().CurrentPage();
    }
    static QString Status(const platform::qt::PreviewWindow& window) {
        return window.findChildren<QLabel*>().back()->text();
    }
    // The pages a paint of the window draws now.
    std::set<int> PagesPainted(platform::qt::PreviewWindow& window) {
        drawn.clear();
        window.grab();
        return drawn;
    }

    std::set<int> drawn;
};

TEST_F(QtPreviewWindowTest, DrawsTheModelsPagesAndFollowsItsButtons) {
    PreviewModel model(kA4, 3, 1);
    platform::qt::PreviewWindow window(model, DrawPage(), nullptr);
    window.show();
    for (const Button button : PreviewModel::kButtons) {
        SCOPED_TRACE(static_cast<int>(button));
        ASSERT_TRUE(ButtonOf(window, button));
        EXPECT_EQ(ButtonOf(window, button)->text(), ToQString(model.Text(button)));
        EXPECT_EQ(ButtonOf(window, button)->isEnabled(), model.Enabled(button));
    }
    EXPECT_FALSE(ButtonOf(window, Button::Prev)->isEnabled());
    EXPECT_EQ(Status(window), QStringLiteral("Page 1"));
    EXPECT_EQ(PagesPainted(window), std::set<int>{1});

    QTest::mouseClick(ButtonOf(window, Button::Next), Qt::LeftButton);
    EXPECT_EQ(model.CurrentPage(), 2);
    EXPECT_TRUE(ButtonOf(window, Button::Prev)->isEnabled());
    EXPECT_EQ(Status(window), QStringLiteral("Page 2"));
    EXPECT_EQ(PagesPainted(window), std::set<int>{2});

    // The keys of the bar go on working as the bar follows the model.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(PressOn(window, Qt::Key_PageDown), 3);
    EXPECT_EQ(PressOn(window, Qt::Key_PageUp), 2);

    QTest::mouseClick(ButtonOf(window, Button::Pages), Qt::LeftButton);
    EXPECT_EQ(ButtonOf(window, Button::Pages)->text(), QStringLiteral("&One Page"));
    EXPECT_EQ(Status(window), QStringLiteral("Pages 2-3"));
    EXPECT_FALSE(ButtonOf(window, Button::Next)->isEnabled());
    EXPECT_EQ(PagesPainted(window), (std::set<int>{2, 3}));

    QTest::mouseClick(ButtonOf(window, Button::ZoomIn), Qt::LeftButton);
    EXPECT_FALSE(ButtonOf(window, Button::Pages)->isEnabled());
    EXPECT_TRUE(ButtonOf(window, Button::ZoomOut)->isEnabled());
    EXPECT_EQ(PagesPainted(window), std::set<int>{2});

    // The pointer on Close: its prompt in the status line, its tooltip; off it, the pages.
    QToolButton* close = ButtonOf(window, Button::Close);
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close Preview"));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(close, &enter);
    EXPECT_EQ(Status(window), QStringLiteral("Ends the print preview"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(close, &leave);
    EXPECT_EQ(Status(window), QStringLiteral("Page 2"));
}

TEST_F(QtPreviewWindowTest, PrintAcceptsAndCloseRejects) {
    for (const auto& [button, result] : {std::pair{Button::Print, QDialog::Accepted},
                                         std::pair{Button::Close, QDialog::Rejected}}) {
        SCOPED_TRACE(static_cast<int>(button));
        PreviewModel model(kA4, 2, 2);
        platform::qt::PreviewWindow window(model, DrawPage(), nullptr);
        window.show();
        QTest::mouseClick(ButtonOf(window, button), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), result);
    }
}

} // namespace
