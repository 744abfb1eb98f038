// Messages: dispatch and routing, posting, and keyboard input as messages.

#include <QApplication>

#include "platform/qt/window/NativeWindow.h"
#include "tests/platform/LayerFixture.h"

namespace layertest {
namespace {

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
    EXPECT_EQ(app.log, (Log{"down 11", "up 54", "up 11"}));

    app.toggleEnabled = true;
    app.log.clear();
    session.KeyClick('T', kCtrl);
    EXPECT_EQ(app.log, (Log{"down 11", "toggle", "up 54", "up 11"}));
}

TEST_F(LayerTest, AcceleratorsComeBeforeAFocusedComboBox) {
    CWnd& box = Bar(IDC_EDIT_BOX);
    session.SetClipboardText("xyz");
    session.SetFocus(box);
    session.KeyClick('V', kCtrl, &box);
    session.KeyClick(VK_INSERT, kShift, &box);
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "paste"), 2);
    EXPECT_EQ(session.WindowText(box), "");
    // Typing still reaches the box.
    session.TypeText("75", &box);
    EXPECT_EQ(session.WindowText(box), "75");
}

TEST_F(LayerTest, ComboBoxFieldWithoutAutoScrollStopsWhenFull) {
    CWnd& box = Bar(IDC_EDIT_BOX);
    const std::string typed(40, '8');
    session.TypeIntoCombo(box, typed);
    const std::string shown = session.WindowText(box);
    EXPECT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), typed.size());
    EXPECT_EQ(box.GetWindowText().Bytes(), shown);
    // Setting the text is no typing: it is taken whole.
    box.SetWindowText(typed);
    EXPECT_EQ(box.GetWindowText().Bytes(), typed);
}

TEST_F(LayerTest, KeysArriveAsKeyDownCharAndKeyUp) {
    struct Case {
        const char* name;
        UINT vk;
        unsigned modifiers;
        const char* typed; // UTF-8; null: the virtual key
        Log log;
    };
    const Case cases[] = {
        {"letter", 0, 0, "a", {"down 41", "char 61", "up 41"}},
        {"double-byte character, one code", 0, 0, "あ", {"down E7", "char 82A0", "up E7"}},
        {"character the code page lacks", 0, 0, "€", {"down E7", "char 3F", "up E7"}},
        {"Enter", VK_RETURN, 0, nullptr, {"down D", "char D", "up D"}},
        {"Backspace", VK_BACK, 0, nullptr, {"down 8", "char 8", "up 8"}},
        {"Delete: no character", VK_DELETE, 0, nullptr, {"down 2E", "up 2E"}},
        {"Ctrl with a letter that is no accelerator",
         'Q',
         kCtrl,
         nullptr,
         {"down 11", "down 51", "up 51", "up 11"}},
        {"shifted digit is still its key",
         '1',
         kShift,
         nullptr,
         {"down 10", "down 31", "char 21", "up 31", "up 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.log.clear();
        if (c.typed)
            session.TypeText(c.typed, view);
        else
            session.KeyClick(c.vk, c.modifiers, view);
        EXPECT_EQ(app.log, c.log);
    }
}

TEST_F(LayerTest, HeldKeyRepeatsItsPressAndIsReleasedOnce) {
    // X11 sends a release before each repeated press of a held key.
    session.KeyPress('A', 0, view);
    for (int repeat = 0; repeat < 2; ++repeat) {
        session.KeyRelease('A', 0, view, true);
        session.KeyPress('A', 0, view, true);
    }
    session.KeyRelease('A', 0, view);
    EXPECT_EQ(app.log, (Log{"down 41", "char 61", "down 41 repeat", "char 61 repeat",
                            "down 41 repeat", "char 61 repeat", "up 41"}));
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
    EXPECT_FALSE(view->PostMessage(WM_KEYUP, 0x99));
}

TEST_F(LayerTest, PostedMessageToAWindowMadeAgainIsDroppedWithTheOldWindow) {
    // The same object made again is another window: what was posted to the first never reaches it.
    struct Recorder : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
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
