// Messages: dispatch and routing through the message maps, update handlers, accelerators as the
// layer takes them, posting.

#include "tests/platform/SeamFixture.h"

namespace layertest {
namespace {

// Drives the fixture application through its frame, view and session and compares what it wrote to
// app.log, or the state its menu and toolbar show, with what is expected. SendMessage runs the
// handler before it returns, while a posted message waits for session.Pump. Logs are compared
// whole, so an extra entry fails a test just as a missing one does, and the command and
// accelerator tests clear the log between their cases.
TEST_F(LayerTest, CommandsRouteViewDocumentFrameApplication) {
    struct Case {
        const char* name;
        UINT id;
        Log log;
    };
    const Case cases[] = {
        {"view", CMD_VIEW, {"view"}},
        {"document, behind the view", CMD_DOC, {"doc"}},
        {"frame", CMD_FRAME, {"frame"}},
        {"application, last", CMD_APP, {"app"}},
        {"view before application", CMD_BOTH, {"view both"}},
        {"no handler", CMD_NONE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.log.clear();
        // CMD_BOTH must leave "view both" alone in the log, so a second handler further along the
        // route that also ran would fail the case.
        frame->SendMessage(WM_COMMAND, c.id);
        EXPECT_EQ(app.log, c.log);
    }
}

TEST_F(LayerTest, UpdateHandlersDecideMenuItemsAndButtons) {
    struct Case {
        const char* name;
        bool enabled;
        int check;
    };
    const Case cases[] = {{"enabled", true, 0}, {"disabled", false, 0}, {"checked", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.toggleEnabled = c.enabled;
        app.toggleCheck = c.check;
        EXPECT_EQ(session.MenuItemEnabled(CMD_TOGGLE), c.enabled);
        EXPECT_EQ(session.MenuItemChecked(CMD_TOGGLE), c.check != 0);
        // The menu is queried at the moment of asking, but the button's state is set at idle time.
        // ToolbarButtonEnabled therefore pumps first; without that it would still show the
        // previous case.
        EXPECT_EQ(session.ToolbarButtonEnabled(CMD_TOGGLE), c.enabled);
    }
    // A handler without an update handler enables; no handler anywhere disables.
    EXPECT_TRUE(session.MenuItemEnabled(CMD_VIEW));
    EXPECT_TRUE(session.ToolbarButtonEnabled(CMD_APP));
    EXPECT_FALSE(session.MenuItemEnabled(CMD_NONE));
    EXPECT_FALSE(session.ToolbarButtonEnabled(CMD_NONE));
    EXPECT_FALSE(session.ClickToolbarButton(CMD_NONE));
    // The recent-file placeholder stays grey while the list is empty.
    EXPECT_FALSE(session.MenuItemEnabled(ID_FILE_MRU_FILE1));
}

TEST_F(LayerTest, DisabledCommandsAcceleratorIsConsumedAndDoesNothing) {
    app.toggleEnabled = false;
    session.KeyClick('T', kCtrl);
    // Codes are hexadecimal: 11 is Ctrl, 54 is T. The missing "down 54" shows that the accelerator
    // took the press although its command was disabled; the release still arrives.
    EXPECT_EQ(app.log, (Log{"down 11", "up 54", "up 11"}));

    app.toggleEnabled = true;
    app.log.clear();
    session.KeyClick('T', kCtrl);
    EXPECT_EQ(app.log, (Log{"down 11", "toggle", "up 54", "up 11"}));
}

TEST_F(LayerTest, PostedMessageArrivesAfterTheCurrentOne) {
    app.postKeyUpOnChar = true;
    view->SendMessage(WM_CHAR, 'x');
    EXPECT_EQ(app.log, (Log{"char 78"}));
    session.Pump();
    EXPECT_EQ(app.log, (Log{"char 78", "up 99"}));
}

TEST_F(LayerTest, PostedMessageToADestroyedWindowIsDropped) {
    EXPECT_TRUE(view->PostMessage(WM_KEYUP, 0x99));
    view->DestroyWindow();
    session.Pump();
    EXPECT_EQ(app.log, (Log{"view destroy"}));
    // Posting to a living window reports TRUE even if the message is later dropped; once the
    // window is gone the post itself reports FALSE.
    EXPECT_FALSE(view->PostMessage(WM_KEYUP, 0x99));
}

TEST_F(LayerTest, PostedMessageToAWindowMadeAgainIsDroppedWithTheOldWindow) {
    // The same object made again is another window: what was posted to the first never reaches it.
    struct Recorder : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            // The values 1 and 2 in wParam tell the two windows' messages apart.
            if (message == WM_KEYUP)
                keys.push_back(static_cast<UINT>(wParam));
            return CWnd::WindowProc(message, wParam, lParam);
        }
        std::vector<UINT> keys;
    } wnd;
    ASSERT_TRUE(wnd.CreateEx(0, {}, {}, 0, CRect(), nullptr, 0));
    EXPECT_TRUE(wnd.PostMessage(WM_KEYUP, 1));
    wnd.DestroyWindow();
    ASSERT_TRUE(wnd.CreateEx(0, {}, {}, 0, CRect(), nullptr, 0));
    EXPECT_TRUE(wnd.PostMessage(WM_KEYUP, 2));
    session.Pump();
    EXPECT_EQ(wnd.keys, (std::vector<UINT>{2}));
}

} // namespace
} // namespace layertest
