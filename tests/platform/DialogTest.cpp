// A modal dialog from its template, run for real offscreen: shown over the frame with its
// controls until a command ends it, then gone.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "platform/Dialog.h"
#include "platform/qt/window/NativeWindow.h"
#include "tests/platform/LayerFixture.h"

namespace layertest {
namespace {

class BoxDialog : public CDialog {
public:
    BoxDialog(UINT id, int endAtStart) : CDialog(id), m_endAtStart(endAtStart) {}

protected:
    BOOL OnInitDialog() override {
        if (m_endAtStart)
            EndDialog(m_endAtStart);
        return TRUE;
    }

private:
    int m_endAtStart;
};

TEST_F(LayerTest, ADialogRunsModallyUntilItsCommandEndsIt) {
    enum class Act { None, Ok, Close };
    struct Case {
        const char* name;
        UINT id;
        int endAtStart;
        Act act;
        int result;
        bool shown;
    };
    const Case cases[] = {
        {"its OK button", IDD_BOX, 0, Act::Ok, IDOK, true},
        {"Esc or the close box", IDD_BOX, 0, Act::Close, IDCANCEL, true},
        {"ended as it starts: never shown", IDD_BOX, IDOK, Act::None, IDOK, false},
        {"no such template", 77, 0, Act::None, -1, false},
    };
    const QRect over = frame->Native()->Widget()->frameGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxDialog dialog(c.id, c.endAtStart);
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
                qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDOK)->Native()->Widget())
                    ->click();
            else
                QMetaObject::invokeMethod(modal, "reject");
        });
        EXPECT_EQ(dialog.RunModal(), c.result);
        session.Pump();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    }
}

} // namespace
} // namespace layertest
