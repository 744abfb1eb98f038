// The counting edit view in the running application: labels, messages and the stop-mode gate.

#include "tests/support/AppTest.h"
#include "tests/support/Files.h"

namespace {

// COLORREF keeps red in the low byte and blue in the high one, so 0xFF0000 is blue and 0x0000F0 is
// red.
constexpr COLORREF kBlueText = 0xFF0000;
constexpr COLORREF kGreenText = 0x00AD00;
constexpr COLORREF kBlackText = 0x000000;
constexpr COLORREF kRedText = 0x0000F0;

// Starts the application anew for each test. A half-width unit is one byte of the code page 932
// text, and the full-width figure is half of that, rounded down: 49 units left read as 24
// full-width characters. Entering a character refreshes the labels before it goes in, and the
// key's release counts again and writes the message, so many tests pump the queue before they read
// either one.
class ViewTest : public AppTest {
protected:
    void SetUp() override { Start(); }
    // Stop mode with the default limit of 50 and a text of 49 units.
    void StopModeAt49() {
        ChooseMode(1);
        SetText(std::string(49, 'a'));
        ASSERT_EQ(HalfLabel(), "半角= 49");
    }
};

// The press counts the still empty text and then lets the character in, so the label lags by one
// until the release. With the default limit of 50, one unit leaves 49, or 24 full-width.
TEST_F(ViewTest, TypedCharacterShowsCountBeforeItThenAfterItsRelease) {
    EXPECT_EQ(HalfLabel(), "半角= 0");
    EXPECT_EQ(Message(), "");
    session.KeyPress('A');
    EXPECT_EQ(Text(), "a");
    EXPECT_EQ(HalfLabel(), "半角= 0"); // counted before the character
    EXPECT_EQ(Message(), "");
    session.KeyRelease('A');
    EXPECT_EQ(HalfLabel(), "半角= 1");
    EXPECT_EQ(FullLabel(), "全角= 0");
    EXPECT_EQ(Message(), "あと半角 49文字／全角 24文字です。");
    EXPECT_EQ(MessageColour(), kBlueText);
}

// Each press counts what stood before it: 0, then 1, then 2, while the text grows to three
// letters. The releases marked as auto-repeat write no message; only the last, real one does the
// closing count of 3.
TEST_F(ViewTest, RepeatingKeyIsCountedAtEachCharacterAndMessagedOnRelease) {
    session.KeyPress('B');
    // As X11 repeats a held key: a release before each repeated press.
    for (int repeat = 0; repeat < 2; ++repeat) {
        session.KeyRelease('B', 0, nullptr, true);
        session.KeyPress('B', 0, nullptr, true);
    }
    EXPECT_EQ(Text(), "bbb");
    EXPECT_EQ(HalfLabel(), "半角= 2");
    EXPECT_EQ(Message(), "");
    session.KeyRelease('B');
    EXPECT_EQ(HalfLabel(), "半角= 3");
    EXPECT_EQ(FullLabel(), "全角= 1");
}

// Two double-byte characters make 4 units. Deleting one leaves 2, but the label keeps saying 4
// until the key goes up.
TEST_F(ViewTest, BackspaceTakesNoCountUntilItsRelease) {
    Type("あい");
    ASSERT_EQ(HalfLabel(), "半角= 4");
    session.KeyPress(VK_BACK);
    EXPECT_EQ(Text(), "あ");
    EXPECT_EQ(HalfLabel(), "半角= 4");
    session.KeyRelease(VK_BACK);
    EXPECT_EQ(HalfLabel(), "半角= 2");
    EXPECT_EQ(FullLabel(), "全角= 1");
}

// Green begins at 40 units, when 10 are left of the 50; 39 units leave 11 and are still blue. Past
// the limit the message gives the excess instead: 53 - 50 = 3 half-width, and 3 / 2 rounds down to
// 1 full-width.
TEST_F(ViewTest, MessageColourFollowsTheCountAgainstTheLimit) {
    struct Case {
        const char* name;
        int units;
        const char* message;
        COLORREF colour;
    } cases[] = {
        {"below the threshold", 39, "あと半角 11文字／全角 5文字です。", kBlueText},
        {"at the threshold", 40, "あと半角 10文字／全角 5文字です。", kGreenText},
        {"exactly at the limit", 50, "ちょうど指定文字になりました！", kBlackText},
        {"over the limit", 53, "半角 3文字／全角 1文字オーバーしました。", kRedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(std::string(c.units, 'x'));
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(MessageColour(), c.colour);
    }
}

// The gate looks at the count before the character: "b" arrives at 49 and is let in, "c" arrives
// at 50 and is refused.
TEST_F(ViewTest, StopModeAdmitsAtFortyNineAndRefusesAtTheLimit) {
    StopModeAt49();
    Type("b");
    EXPECT_EQ(HalfLabel(), "半角= 50");
    Type("c");
    EXPECT_EQ(Text(), std::string(49, 'a') + "b");
    EXPECT_EQ(HalfLabel(), "半角= 50");
    EXPECT_EQ(Message(), "ちょうど指定文字になりました！");
    EXPECT_EQ(MessageColour(), kBlackText);
    // Backspace and Delete still shorten the text.
    session.KeyClick(VK_BACK);
    session.Pump();
    EXPECT_EQ(HalfLabel(), "半角= 49");
}

// A character is never split or measured against the room left. At 49 units there is room for one,
// yet Enter (CR LF) and a double-byte character each bring two, so the text ends at 51, one over
// the limit.
TEST_F(ViewTest, StopModeJudgesEnterAndDoubleByteCharactersWhole) {
    struct Case {
        const char* name;
        std::string typed;
        std::string text;
    } cases[] = {
        {"Enter", "\n", std::string(49, 'a') + "\r\n"},
        {"a double-byte character", "あ", std::string(49, 'a') + "あ"},
    };
    ChooseMode(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetText does not meet the gate: in the second case it replaces a text already at 51
        // units.
        SetText(std::string(49, 'a'));
        if (c.typed == "\n")
            session.KeyClick(VK_RETURN);
        else
            Type(c.typed);
        session.Pump();
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(HalfLabel(), "半角= 51");
        EXPECT_EQ(Message(), "半角 1文字／全角 0文字オーバーしました。");
        // Text() gives UTF-8, where あ takes three bytes, so the size is checked on the view's own
        // bytes: 49 + 2.
        EXPECT_EQ(View().GetText().View().size(), 51u);
    }
}

// The cases run before stop mode is chosen, so they show only what each key means. The second half
// repeats three of the keys at the limit, where Enter and Tab leave the text alone and Backspace
// takes it back to 49.
TEST_F(ViewTest, CtrlHMAndIAreBackspaceEnterAndTabThroughTheGate) {
    const struct {
        const char* name;
        UINT key;
        std::string text;
    } cases[] = {
        {"Ctrl+M is Enter", 'M', "ab\r\n"},
        {"Ctrl+I is Tab", 'I', "ab\t"},
        {"Ctrl+H is Backspace", 'H', "a"},
        {"Ctrl+Backspace deletes one character, as Backspace does", VK_BACK, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetText("ab");
        session.KeyClick(c.key, kCtrl);
        session.Pump();
        EXPECT_EQ(Text(), c.text);
    }
    // Enter and Tab are judged; Backspace never is.
    StopModeAt49();
    Type("b");
    session.KeyClick('M', kCtrl);
    session.KeyClick('I', kCtrl);
    session.Pump();
    EXPECT_EQ(Text(), std::string(49, 'a') + "b");
    session.KeyClick('H', kCtrl);
    session.Pump();
    EXPECT_EQ(Text(), std::string(49, 'a'));
}

// The commit arrives as one string, but each character meets the count the one before it left: か
// enters at 49 and makes 51, so き and く are refused. A paste, by contrast, is judged once as a
// whole.
TEST_F(ViewTest, InputMethodCommitIsJudgedCharacterByCharacter) {
    StopModeAt49();
    session.CommitInputMethodText("かきく", &View());
    session.Pump();
    EXPECT_EQ(Text(), std::string(49, 'a') + "か");
}

// Edits from an assistive client take the same gate as typing. The call reports success even when
// every character is refused, so the text has to be checked as well.
TEST_F(ViewTest, AssistiveEditsMeetTheStopModeGate) {
    StopModeAt49();
    Type("b");
    ASSERT_EQ(HalfLabel(), "半角= 50");
    // Refused character by character, at the count before each.
    ASSERT_TRUE(session.AccessibleInsert(View(), 50, "XYZ😀Ä"));
    session.Pump();
    EXPECT_EQ(Text(), std::string(49, 'a') + "b");
    EXPECT_EQ(Message(), "ちょうど指定文字になりました！");
    // A deletion is never refused, and the posted key release counts again.
    ASSERT_TRUE(session.AccessibleDelete(View(), 0, 2));
    session.Pump();
    // Two of the 50 units go, leaving 47 letters and the "b", 48 in all.
    EXPECT_EQ(Text(), std::string(47, 'a') + "b");
    EXPECT_EQ(HalfLabel(), "半角= 48");
    EXPECT_EQ(Message(), "あと半角 2文字／全角 1文字です。");
    // Replacing the whole text deletes it first, so the insertion starts from nothing.
    ASSERT_TRUE(session.AccessibleReplace(View(), 0, 48, "新しい"));
    session.Pump();
    // The characters are judged at 0, 2 and 4 units. Inserted ahead of the deletion, at 48, only 新
    // would have passed.
    EXPECT_EQ(Text(), "新しい");
    EXPECT_EQ(HalfLabel(), "半角= 6");
}

// An emoji and an accented letter the code page lacks become one "?" each, so the units are 3 + 2
// + 2 for the wave dash = 7.
TEST_F(ViewTest, AssistiveInsertionEntersByTheEnteringRulesAndMarksTheDocument) {
    ASSERT_FALSE(View().GetDocument()->IsModified());
    ASSERT_TRUE(session.AccessibleInsert(View(), 0, "XYZ😀Ä〜"));
    session.Pump();
    EXPECT_EQ(Text(), "XYZ??～"); // the code page's wave dash
    EXPECT_EQ(View().GetText().View(), "XYZ??\x81\x60");
    EXPECT_EQ(HalfLabel(), "半角= 7");
    EXPECT_EQ(Message(), "あと半角 43文字／全角 21文字です。");
    EXPECT_TRUE(View().GetDocument()->IsModified());
    // A document edited only this way is not closed without the prompt.
    session.Close();
    ASSERT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(session.Dialogs().asked[0].text, "Save changes to Untitled?");
}

// Thirty characters go in at 49 because the gate asks only once, before the paste: 49 + 30 = 79,
// which is 29 over.
TEST_F(ViewTest, PasteBelowTheLimitIsAdmittedWholeAndMessagedAfterwards) {
    StopModeAt49();
    session.SetClipboardText(std::string(30, 'p'));
    session.KeyPress('V', kCtrl);
    EXPECT_EQ(HalfLabel(), "半角= 49"); // the count before the paste
    session.Pump();                     // the posted key release
    EXPECT_EQ(HalfLabel(), "半角= 79");
    EXPECT_EQ(Message(), "半角 29文字／全角 14文字オーバーしました。");
    EXPECT_EQ(MessageColour(), kRedText);
    // The key itself goes up only here, so the count of 79 above came from the posted release.
    session.KeyRelease('V', kCtrl);
}

// Cut by either key and WM_CLEAR are refused at the limit although they would shorten the text,
// unlike Backspace.
TEST_F(ViewTest, CutAndClearAreRefusedAtTheLimitButUndoAndCopyWork) {
    StopModeAt49();
    Type("b");
    ASSERT_EQ(HalfLabel(), "半角= 50");
    View().SendMessage(EM_SETSEL, 0, -1);
    session.KeyClick('X', kCtrl);
    session.KeyClick(VK_DELETE, kShift);
    View().SendMessage(WM_CLEAR);
    session.Pump();
    EXPECT_EQ(Text().size(), 50u);
    EXPECT_EQ(Message(), "ちょうど指定文字になりました！");

    session.KeyClick('C', kCtrl);
    // The copy also shows that the refused commands left the selection whole.
    EXPECT_EQ(session.ClipboardText(), std::string(49, 'a') + "b");

    // Undo arrives as EM_UNDO, which is never judged.
    session.KeyClick('Z', kCtrl);
    session.Pump();
    EXPECT_LT(Text().size(), 50u);
}

// Undo holds one step and is itself undone by the next undo. Each sentence is 12 units and the
// line end 2, so the text counts 26; the four pasted characters bring it to 34. The paste is a
// change of its own, so undoing it leaves the typed text.
TEST_F(ViewTest, UndoTwiceGivesTheTextBack) {
    const auto undo = [&] {
        session.KeyClick('Z', kCtrl);
        session.Pump();
    };
    // Two sentences typed with Enter between them are one change.
    Type("一文目です。\n二文目です。");
    undo();
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(session.MenuItemEnabled(ID_EDIT_UNDO));
    undo();
    EXPECT_EQ(Text(), "一文目です。\r\n二文目です。");
    EXPECT_EQ(HalfLabel(), "半角= 26");

    session.SetClipboardText("貼り付け");
    session.KeyClick('V', kCtrl);
    session.Pump();
    undo();
    EXPECT_EQ(Text(), "一文目です。\r\n二文目です。");
    undo();
    EXPECT_EQ(Text(), "一文目です。\r\n二文目です。貼り付け");
    EXPECT_EQ(HalfLabel(), "半角= 34");
}

TEST_F(ViewTest, UndoAndItsUndoAreCarriedOutAtTheLimitInStopMode) {
    StopModeAt49();
    Type("b");
    ASSERT_EQ(HalfLabel(), "半角= 50");
    session.KeyClick('Z', kCtrl);
    session.Pump();
    EXPECT_EQ(Text(), std::string(49, 'a'));
    // Back to the limit: EM_UNDO is never judged.
    session.KeyClick('Z', kCtrl);
    session.Pump();
    EXPECT_EQ(Text(), std::string(49, 'a') + "b");
    EXPECT_EQ(Message(), "ちょうど指定文字になりました！");
    // WM_UNDO, from any other sender, meets the gate.
    View().SendMessage(WM_UNDO);
    session.Pump();
    // Had WM_UNDO been carried out, the "b" would be gone.
    EXPECT_EQ(Text(), std::string(49, 'a') + "b");
}

// The note counts the characters replaced in one event, not the question marks in the text: the
// paste ends with three "?" but tells of two. A character outside the basic plane counts once. 〜
// is changed to the code page's own wave dash without a note.
TEST_F(ViewTest, CharactersTheCodePageLacksAreToldOncePerEvent) {
    constexpr std::string_view kIdle = "レディ";
    // A prompt shown and gone takes any note with it.
    const auto backToIdle = [&] {
        session.HoverToolbarButton(ID_FILE_NEW);
        session.HoverToolbarButton(0);
    };
    const struct {
        const char* name;
        std::function<void()> enter;
        std::string text;
        std::string_view note;
    } cases[] = {
        {"a typed character", [&] { Type("ü"); }, "?",
         "コード ページ 932 にない 1 文字を ? にしました"},
        {"an input method's commit", [&] { session.CommitInputMethodText("𠮷😀한", &View()); },
         "???", "コード ページ 932 にない 3 文字を ? にしました"},
        {"a paste, beside a question mark of its own",
         [&] {
             session.SetClipboardText("?ü\nü");
             session.KeyClick('V', kCtrl);
         },
         "??\r\n?", "コード ページ 932 にない 2 文字を ? にしました"},
        {"an assistive client's insertion",
         [&] { ASSERT_TRUE(session.AccessibleInsert(View(), 0, "a😀")); }, "a?",
         "コード ページ 932 にない 1 文字を ? にしました"},
        {"a question mark typed", [&] { Type("?"); }, "?", kIdle},
        {"what the code page has", [&] { Type("〜①"); }, "～①", kIdle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetText("");
        backToIdle();
        // Two cases expect the same note, so one left over from an earlier case could pass for a
        // new one.
        ASSERT_EQ(session.StatusBarText(), kIdle);
        // A failed ASSERT in one of these lambdas leaves only the lambda, and the checks below
        // still run.
        c.enter();
        session.Pump();
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(session.StatusBarText(), c.note);
    }

    // What the limit refuses never entered.
    StopModeAt49();
    Type("b");
    backToIdle();
    Type("ü");
    session.CommitInputMethodText("😀", &View());
    session.Pump();
    EXPECT_EQ(session.StatusBarText(), kIdle);
}

// The clipboard is emptied first, so what is read back can only come from the command. It reads
// with a bare LF, though the editor's text holds CR LF.
TEST_F(ViewTest, CopyAllCopiesTheWholeTextAndLeavesItSelected) {
    Type("あいう\nabc");
    session.SetClipboardText("");
    session.KeyClick('A', kCtrl);
    session.Pump();
    EXPECT_EQ(session.ClipboardText(), "あいう\nabc");
    // The whole text stays selected: a typed character replaces it.
    Type("z");
    EXPECT_EQ(Text(), "z");
}

// Cut and Copy need a selection and Paste needs clipboard text, while Copy All is enabled even
// with an empty text.
TEST_F(ViewTest, EditCommandsFollowSelectionAndClipboard) {
    session.SetClipboardText("");
    EXPECT_FALSE(session.ToolbarButtonEnabled(ID_EDIT_CUT));
    EXPECT_FALSE(session.ToolbarButtonEnabled(ID_EDIT_COPY));
    EXPECT_FALSE(session.MenuItemEnabled(ID_EDIT_PASTE));
    EXPECT_TRUE(session.ToolbarButtonEnabled(ID_EDIT_COPY_ALL));
    // A disabled command's keys do nothing, and take no count.
    Type("ab");
    session.KeyClick('X', kCtrl);
    session.Pump();
    EXPECT_EQ(Text(), "ab");

    View().SendMessage(EM_SETSEL, 0, -1);
    session.SetClipboardText("q");
    session.Pump();
    EXPECT_TRUE(session.ToolbarButtonEnabled(ID_EDIT_CUT));
    EXPECT_TRUE(session.MenuItemEnabled(ID_EDIT_COPY));
    EXPECT_TRUE(session.ToolbarButtonEnabled(ID_EDIT_PASTE));

    // Paste from the toolbar with no key pressed: the posted key release brings the message.
    ASSERT_TRUE(session.ClickToolbarButton(ID_EDIT_PASTE));
    session.Pump();
    // The paste replaced the selected "ab".
    EXPECT_EQ(Text(), "q");
    EXPECT_EQ(HalfLabel(), "半角= 1");
    EXPECT_EQ(Message(), "あと半角 49文字／全角 24文字です。");
}

// The shortcut belongs to the view even when the limit box has the focus, and the limit stays at
// 50.
TEST_F(ViewTest, CtrlVInTheLimitBoxPastesIntoTheView) {
    session.SetClipboardText("貼る");
    session.SetFocus(LimitBox());
    session.KeyClick('V', kCtrl);
    session.Pump();
    EXPECT_EQ(Text(), "貼る");
    EXPECT_EQ(session.WindowText(LimitBox()), "50");
}

TEST_F(ViewTest, SaveWritesTheTextsBytes) {
    Type("あa\n");
    const std::filesystem::path file = session.ConfigHome() / "saved.txt";
    // The path is queued before the command, because the file dialog takes its scripted answer
    // while the command runs.
    session.Dialogs().paths.push_back(file.string());
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_SAVE));
    session.Pump();
    // The literal is split because a hex escape takes every hex digit after it: "\xA0a" would be
    // read as one number.
    EXPECT_EQ(testing_support::ReadBytes(file), "\x82\xA0"
                                                "a\r\n");
    EXPECT_FALSE(View().GetDocument()->IsModified());
    EXPECT_EQ(session.WindowText(Frame()), "saved.txt - カウンテラ");
}

TEST_F(ViewTest, NewEmptiesTheTextAndKeepsTheLabels) {
    Type("abc");
    session.Dialogs().answers.push_back(IDNO); // discard the changes
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_NEW));
    session.Pump();
    EXPECT_EQ(Text(), "");
    // New empties the text without a count, so the label still tells of "abc".
    EXPECT_EQ(HalfLabel(), "半角= 3");
    EXPECT_EQ(theApp.m_pView, &View());
    EXPECT_FALSE(View().GetDocument()->IsModified());
}

} // namespace
