// A modal dialog from its template, run by the layer: shown over the frame with its controls
// until a command ends it, then gone.

#include <gtest/gtest.h>

#include "platform/Dialog.h"
#include "tests/platform/SeamFixture.h"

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxDialog dialog(c.id, c.endAtStart);
        bool shown = false;
        // What a person does once the dialog waits for them.
        seam::TheDesktop().input = {[&] {
            ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
            seam::TestWindow& native = session.Native(dialog);
            const auto* state = dynamic_cast<const seam::DialogState*>(&native);
            ASSERT_TRUE(state && state->modal);
            shown = native.shown;
            EXPECT_EQ(native.text, "Box");
            // The frame takes no input meanwhile.
            EXPECT_FALSE(session.Native(*frame).enabled);
            CWnd* label = dialog.GetDlgItem(static_cast<int>(IDC_LABEL));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetWindowText().Bytes(), "Label");
            if (c.act == Act::Ok)
                session.Native(*dialog.GetDlgItem(IDOK)).Owner().Notify(BN_CLICKED);
            else // as the toolkit tells Esc and the close box
                native.Owner().Send(WM_COMMAND, IDCANCEL);
        }};
        EXPECT_EQ(dialog.RunModal(), c.result);
        session.Pump();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
        EXPECT_TRUE(session.Native(*frame).enabled);
        // A dialog that never waited left the person nothing to do.
        EXPECT_EQ(seam::TheDesktop().input.empty(), c.shown);
        seam::TheDesktop().input.clear();
    }
}

} // namespace
} // namespace layertest
