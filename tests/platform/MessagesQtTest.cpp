// Keyboard input as Qt gives it: key events become key messages, accelerators before a combo
// box's field, the field's own typing.

#include <QApplication>

#include "platform/qt/window/NativeWindow.h"
#include "tests/platform/LayerFixture.h"

namespace layertest {
namespace {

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

} // namespace
} // namespace layertest
