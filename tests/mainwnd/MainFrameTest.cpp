// The main frame, its toolbar labels and the limit panel in the running application.

#include "tests/support/AppTest.h"

namespace {

// Drives the running application through simulated input and reads back what its frame shows:
// window positions, label and status bar texts, colours, menu states and the accessible texts.
// Input goes in through session, mostly followed by Pump before the result is read from the
// controls, from theApp or from the stored profile. FrameTest starts the application before each
// test, while ThemeTest leaves that to the test body because the desktop colours must be set
// first. Many expected messages rest on the default limit of 50 and the warning mode, which the
// first test pins down.
class FrameTest : public AppTest {
protected:
    void SetUp() override { Start(); }
};

TEST_F(FrameTest, OpensAtTheTopRightWithItsBarsAndTitle) {
    CRect r = session.WindowRect(Frame());
    EXPECT_EQ(r.Width(), 675);
    EXPECT_EQ(r.Height(), 370);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(session.WindowText(Frame()), "Untitled - カウンテラ");
    EXPECT_EQ(HalfLabel(), "半角= 0");
    EXPECT_EQ(FullLabel(), "全角= 0");
    EXPECT_EQ(session.StatusBarText(), "レディ");
    EXPECT_EQ(session.WindowText(LimitBox()), "50");
    EXPECT_EQ(session.WindowText(ModeBox()), "警告する");
    EXPECT_EQ(Message(), "");
}

TEST_F(FrameTest, CountLabelsAreBlueOnTheButtonFace) {
    CWnd& half = *Toolbar().GetDlgItem(IDC_HALF_COUNT);
    // A COLORREF holds its bytes as 0x00BBGGRR, so 0xFF0000 is pure blue, not red.
    EXPECT_EQ(session.StaticTextColour(half), 0xFF0000u);
    EXPECT_EQ(session.StaticBackgroundColour(half), GetSysColor(COLOR_BTNFACE));
    // The labels lie over the placeholder stretch (32772 starts at x 372), clear of every real
    // button.
    auto& toolbar = static_cast<CToolBar&>(Toolbar());
    CRect first, placeholder;
    toolbar.GetItemRect(0, &first);
    toolbar.GetItemRect(11, &placeholder);
    EXPECT_EQ(toolbar.GetItemID(11), ID_TOOLBAR_PLACEHOLDER_FIRST);
    // Measured from the first button, so the result doesn't depend on where the toolbar itself
    // lies.
    EXPECT_EQ(placeholder.left - first.left, 372);
    EXPECT_EQ(placeholder.Width(), 40);
    CRect label = session.WindowRect(half);
    CRect full = session.WindowRect(*Toolbar().GetDlgItem(IDC_FULL_COUNT));
    EXPECT_EQ(label.Width(), 100);
    EXPECT_EQ(label.Height(), 31);
    // The labels are 100 wide and their left edges 102 apart, which leaves a gap of 2 between
    // them.
    EXPECT_EQ(full.left - label.left, 102);
}

// The labels as a person sees them: their most visible pixel against their background.
class ThemeTest : public AppTest {};

TEST_F(ThemeTest, CountLabelsReadOnALightAndOnADarkButtonFace) {
    const struct {
        const char* name;
        COLORREF face;
        COLORREF text;
    } themes[] = {
        {"light", RGB(239, 239, 239), RGB(0, 0, 0)},
        {"dark", RGB(66, 66, 69), RGB(255, 255, 255)},
    };
    // Each round sets the colours before Start and closes the application at its end, so the next
    // round starts afresh under its own theme.
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.name);
        session.SetDesktopColours(theme.face, theme.text);
        Start();
        for (const UINT id : {IDC_HALF_COUNT, IDC_FULL_COUNT}) {
            const CWnd& label = *Toolbar().GetDlgItem(id);
            const COLORREF face = session.StaticBackgroundColour(label);
            EXPECT_EQ(face, theme.face);
            const std::vector<COLORREF> pixels = session.StaticPixels(label);
            // max_element returns the end iterator for an empty vector, and reading through that
            // is undefined, so the test must stop here if nothing was drawn.
            ASSERT_FALSE(pixels.empty());
            // Ranking by contrast with the face finds the darkest ink on a light face and the
            // lightest on a dark one, so smoothed edge pixels, which lie between ink and face,
            // lose out.
            const COLORREF ink =
                *std::max_element(pixels.begin(), pixels.end(), [&](COLORREF a, COLORREF b) {
                    return ContrastRatio(a, face) < ContrastRatio(b, face);
                });
            // 4.5 to 1 is the least contrast that WCAG asks of normal text.
            EXPECT_GE(ContrastRatio(ink, face), 4.5) << std::hex << ink;
            // Blue: pure blue where it reads, else a lighter one (smoothed edges aside).
            EXPECT_GE(GetBValue(ink), 240) << std::hex << ink;
            // White also passes the test of the blue byte, and on the dark face that of contrast;
            // its red byte of 255 is what rules it out.
            EXPECT_LT(GetRValue(ink), 200) << std::hex << ink;
            // On a light face, the blue of the labels as it always was.
            if (theme.face == RGB(239, 239, 239)) {
                EXPECT_EQ(session.StaticTextColour(label), kBlue);
            }
        }
        session.Close();
    }
}

TEST_F(FrameTest, MessageLineTakesItsColourOnWhiteAndRepaintsOnANewColour) {
    EXPECT_EQ(session.StaticBackgroundColour(MessageLine()), 0xFFFFFFu);
    // The same text is set twice with only the colour changed, so a message line that repaints
    // only on a new text would fail the second check. In COLORREF order 0x0000F0 is a red and
    // 0x00AD00 a green.
    Frame().SetPanelMessage("同じ"_sj.View(), 0x0000F0);
    EXPECT_EQ(MessageColour(), 0x0000F0u);
    Frame().SetPanelMessage("同じ"_sj.View(), 0x00AD00);
    EXPECT_EQ(MessageColour(), 0x00AD00u);
    EXPECT_EQ(Message(), "同じ");
}

TEST_F(FrameTest, TheMessageLineEndsInsideTheWindow) {
    // Its box whole: the panel at the window's width is narrower than its template.
    const CRect frame = session.WindowRect(Frame());
    const CRect line = session.WindowRect(MessageLine());
    const CRect panel = session.WindowRect(Panel());
    EXPECT_LE(line.right, frame.right);
    EXPECT_LE(line.right, panel.right);
    // Without a least width, a line shrunk to almost nothing would pass the two checks of its
    // right edge.
    EXPECT_GT(line.Width(), 300);
}

TEST_F(FrameTest, ChoosingALimitAppliesAndStoresItAtOnce) {
    SetText("abc");
    session.ChooseComboItem(LimitBox(), 4); // "100"
    session.Pump();
    EXPECT_EQ(theApp.m_nLimit, 100);
    // "abc" takes 3 of the 100 half-width places, which leaves 97; the full-width figure is half
    // of that rounded down, 97 / 2 = 48.
    EXPECT_EQ(Message(), "あと半角 97文字／全角 48文字です。");
    // The fallback of 0 differs from the expected 100, so a value that was never written fails
    // here.
    EXPECT_EQ(ProfileIn(session.ConfigHome()).GetProfileInt(kSettingSection, kLimitCharValue, 0),
              100);
}

TEST_F(FrameTest, ATypedLimitWaitsForTheNextSelectionChange) {
    session.TypeIntoCombo(LimitBox(), "75");
    session.KeyClick(VK_RETURN, 0, &LimitBox());
    session.Pump();
    EXPECT_EQ(theApp.m_nLimit, 50); // Enter in the panel does nothing
    EXPECT_EQ(Text(), "");
    // Choosing a mode is the selection change that also takes up the typed 75: limit and mode are
    // both applied, and the empty text leaves 75 half-width or 75 / 2 = 37 full-width places.
    ChooseMode(1);
    EXPECT_EQ(theApp.m_nLimit, 75);
    EXPECT_TRUE(IsStopMode(theApp.m_strLimitMode.View()));
    EXPECT_EQ(Message(), "あと半角 75文字／全角 37文字です。");
}

TEST_F(FrameTest, TabMovesBetweenTheTwoBoxesOnly) {
    session.SetFocus(LimitBox());
    session.KeyClick(VK_TAB);
    session.Pump();
    session.TypeIntoCombo(LimitBox(), "12");
    EXPECT_EQ(session.WindowText(LimitBox()), "12");
    session.SetFocus(ModeBox());
    session.KeyClick(VK_TAB);
    session.Pump();
    session.KeyClick(VK_TAB);
    // A tab that reached the editor would have been inserted as a character, so the empty text
    // shows that the panel kept all three.
    session.Pump();
    // Two tabs from the mode box come back to it; the text never received a tab.
    EXPECT_EQ(Text(), "");
}

TEST_F(FrameTest, ThePanelFloatsWhenDraggedByItsBackgroundAndKeepsWorking) {
    auto& panel = static_cast<CControlBar&>(Panel());
    ASSERT_FALSE(panel.IsFloating());
    session.DragBarBackground(panel, 40, 120);
    EXPECT_TRUE(panel.IsFloating());
    session.ChooseComboItem(LimitBox(), 0); // "10"
    // The floating panel must still reach the application: entry 0 sets the limit to 10, and the
    // message follows with 10 and 5.
    session.Pump();
    EXPECT_EQ(theApp.m_nLimit, 10);
    EXPECT_EQ(Message(), "あと半角 10文字／全角 5文字です。");
}

TEST_F(FrameTest, HidingTheToolbarHidesTheLabelsAndCountingGoesOn) {
    EXPECT_TRUE(session.MenuItemChecked(ID_VIEW_TOOLBAR));
    ASSERT_TRUE(session.ChooseMenuItem(ID_VIEW_TOOLBAR));
    session.Pump();
    EXPECT_FALSE(session.MenuItemChecked(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(session.IsVisible(*Toolbar().GetDlgItem(IDC_HALF_COUNT)));
    // Typed while the labels are hidden; the half-width label must show 4 once the toolbar is
    // back, not the count from before.
    Type("abcd");
    ASSERT_TRUE(session.ChooseMenuItem(ID_VIEW_TOOLBAR));
    session.Pump();
    EXPECT_TRUE(session.IsVisible(*Toolbar().GetDlgItem(IDC_HALF_COUNT)));
    EXPECT_EQ(HalfLabel(), "半角= 4");
}

TEST_F(FrameTest, MenusToolbarAndStringsAreThoseOfTheResources) {
    EXPECT_EQ(session.MenuItemText(ID_FILE_NEW), "新規作成\tCtrl+N(&N)");
    EXPECT_EQ(session.MenuItemText(ID_EDIT_COPY_ALL), "すべてコピー\tCtrl+A(&A)");
    EXPECT_FALSE(session.MenuItemEnabled(ID_FILE_MRU_FILE1));
    EXPECT_EQ(session.ToolbarButtonTooltip(ID_EDIT_COPY), "保存");
    EXPECT_EQ(session.ToolbarButtonTooltip(ID_EDIT_COPY_ALL), "");
    // Commands without a handler are shown disabled.
    EXPECT_TRUE(session.ToolbarButtonEnabled(ID_FILE_OPEN));
    EXPECT_TRUE(session.ToolbarButtonEnabled(ID_FILE_NEW));
    EXPECT_TRUE(session.ToolbarButtonEnabled(ID_FILE_PRINT));
    for (UINT id = ID_TOOLBAR_PLACEHOLDER_FIRST; id <= ID_TOOLBAR_PLACEHOLDER_LAST; ++id) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(session.ToolbarButtonEnabled(id));
        EXPECT_EQ(session.ToolbarButtonTooltip(id), "");
    }
    // F6 and Shift+F6 do nothing.
    Type("ab");
    // The "c" typed afterwards must still land behind "ab", which shows that neither key moved the
    // focus or changed the text.
    session.KeyClick(VK_F6);
    session.KeyClick(VK_F6, kShift);
    Type("c");
    EXPECT_EQ(Text(), "abc");
}

TEST_F(FrameTest, StatusBarShowsThePromptOfWhatIsUnderThePointer) {
    struct Case {
        const char* name;
        UINT id;
        bool menu;
        const char* prompt;
    } cases[] = {
        {"Exit, backslash and all", ID_APP_EXIT, true,
         "アプリケーションを終了し、ファイルの保存を指示\\終了"},
        {"the Copy All button", ID_EDIT_COPY_ALL, false,
         "すべてを選択して、クリップボードにコピー"},
        {"the Copy button", ID_EDIT_COPY, false, "選択範囲をコピーしてクリップボードに保存"},
    };
    // Menu items and toolbar buttons write to the same status bar, and each case expects a
    // different prompt, so one left over from the case before can't pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.menu)
            session.HighlightMenuItem(c.id);
        else
            session.HoverToolbarButton(c.id);
        EXPECT_EQ(session.StatusBarText(), c.prompt);
    }
}

TEST_F(FrameTest, ScreenReadersAreToldWhatIsShown) {
    // The full-width character counts as 2 and the "a" as 1, so 3 half-width places are used; of
    // the limit of 50, 47 remain, or 47 / 2 = 23 full-width ones.
    Type("あa");
    EXPECT_EQ(session.AccessibleText(*Toolbar().GetDlgItem(IDC_HALF_COUNT)), "半角= 3");
    EXPECT_EQ(session.AccessibleText(*Toolbar().GetDlgItem(IDC_FULL_COUNT)), "全角= 1");
    EXPECT_EQ(session.AccessibleText(MessageLine()), "あと半角 47文字／全角 23文字です。");
    EXPECT_EQ(session.AccessibleText(LimitBox()), "50");
    EXPECT_EQ(session.AccessibleText(ModeBox()), "警告する");
    EXPECT_EQ(session.AccessibleText(View()), "あa");
    EXPECT_EQ(session.ToolbarButtonAccessibleName(ID_FILE_NEW), "新規ファイル");
}

TEST_F(FrameTest, AboutRunsDialogOneHundred) {
    // The answer must be queued before the click, as the scripted dialog takes it in place of a
    // person when the command opens it.
    session.Dialogs().answers.push_back(IDOK);
    ASSERT_TRUE(session.ClickToolbarButton(ID_APP_ABOUT));
    session.Pump();
    // Must stop the test on failure, since the lines below index the first entry.
    ASSERT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(session.Dialogs().asked[0].kind, ScriptedDialogs::Kind::Modal);
    EXPECT_EQ(session.Dialogs().asked[0].text, "100");
}

} // namespace
