// A modal dialog as Qt shows it: a modal widget centred over the frame, its button's click and
// Esc its commands.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "platform/Dialog.h"
#include "platform/qt/window/NativeWindow.h"
#include "tests/platform/LayerFixture.h"

namespace layertest {
namespace {

TEST_F(LayerTest, ADialogIsAModalWidgetOverTheFrameUntilItsCommandEndsIt) {
    enum class Act { Ok, Close };
    struct Case {
        const char* name;
        Act act;
        int result;
    };
    const Case cases[] = {
        {"its OK button", Act::Ok, IDOK},
        {"Esc or the close box", Act::Close, IDCANCEL},
    };
    const QRect over = platform::qt::NativeOf(frame)->Widget()->frameGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialog dialog(IDD_BOX);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            shown = true;
            EXPECT_EQ(modal->windowTitle(), "Box");
            // Centred over the frame, give or take the window system's frame margins.
            EXPECT_LE((modal->frameGeometry().center() - over.center()).manhattanLength(), 8);
            CWnd* label = dialog.GetDlgItem(static_cast<int>(IDC_LABEL));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetWindowText().Bytes(), "Label");
            if (c.act == Act::Ok)
                qobject_cast<QAbstractButton*>(
                    platform::qt::NativeOf(dialog.GetDlgItem(IDOK))->Widget())
                    ->click();
            else
                QMetaObject::invokeMethod(modal, "reject");
        });
        EXPECT_EQ(dialog.RunModal(), c.result);
        session.Pump();
        EXPECT_TRUE(shown);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    }
}

} // namespace
} // namespace layertest
