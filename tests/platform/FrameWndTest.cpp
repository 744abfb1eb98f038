// The frame and its bars as the layer runs them: the dialog bar's controls, places and keys,
// tooltips, the View menu's bar toggles, and the frame's life from start to close.

#include <algorithm>
#include <optional>

#include "platform/DialogUnits.h"
#include "platform/RunningResources.h"
#include "platform/native/Dialogs.h"
#include "platform/text/Cp932.h"
#include "tests/platform/SeamFixture.h"

namespace layertest {
namespace {

// The tooltip of CMD_BOTH as it may be shown: its half-width character and 78 full-width ones.
std::string JapaneseTipCut() {
    const std::string_view text = kJapaneseCommand.View();
    return std::string(text.substr(text.find('\n') + 1, 1 + 78 * 2));
}

TEST_F(LayerTest, ComboSelectionReachesTheBarThenTheFrame) {
    // Filled from the dialog's initialisation data; setting a selection notifies nobody.
    auto& box = static_cast<CComboBox&>(Bar(IDC_EDIT_BOX));
    ASSERT_EQ(box.GetCount(), 2);
    EXPECT_EQ(box.GetCurSel(), static_cast<int>(CB_ERR));
    box.SetCurSel(0);
    EXPECT_EQ(box.GetWindowText().Bytes(), "10");
    EXPECT_TRUE(app.log.empty());

    // A pick shows the new item before the bar hears of it; the bar's map goes first, then
    // what it does not handle goes on to the frame.
    session.ChooseComboItem(box, 1);
    session.ChooseComboItem(Bar(IDC_LIST_BOX), 1);
    EXPECT_EQ(app.log, (Log{"bar selchange 20", "frame selchange B"}));
}

// The list's messages by the rules of Windows: an index outside the list is CB_ERR and chooses
// nothing; a list without a field takes no text.
TEST_F(LayerTest, AComboBoxListAnswersItsMessagesAsWindowsDoes) {
    auto& list = static_cast<CComboBox&>(Bar(IDC_LIST_BOX));
    const auto err = static_cast<LRESULT>(static_cast<int>(CB_ERR));
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.GetWindowText().Bytes(), "B");
    CString item;
    EXPECT_EQ(list.SendMessage(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(item.Bytes(), "A");
    EXPECT_EQ(list.SendMessage(CB_GETLBTEXTLEN, 2), err);
    EXPECT_EQ(list.SendMessage(CB_ADDSTRING), err);
    std::string_view text = "typed";
    EXPECT_EQ(list.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&text)), err);
    EXPECT_EQ(list.GetWindowText().Bytes(), "B");

    EXPECT_EQ(list.SetCurSel(2), static_cast<int>(CB_ERR));
    EXPECT_EQ(list.GetCurSel(), static_cast<int>(CB_ERR));
    EXPECT_EQ(list.GetWindowText().Bytes(), "");
    EXPECT_EQ(list.GetCount(), 2);
}

// Each control where the template puts it, in dialog units of the template's font (not the
// bar's default one): x and widths by the average width, y and heights by the height. A combo
// box's height is its dropped list's, below a field of the box's own height.
TEST_F(LayerTest, DialogBarControlsLieAtTheirTemplatePlaces) {
    const res::DialogTemplate& tpl = *platform::FindResource(&res::ResourceSet::dialogs, IDD_BAR);
    const platform::native::BaseUnits units = platform::native::UseDialogFont(
        *frame->m_bar.Seam(),
        platform::native::DialogFont{tpl.fontFace, tpl.pointSize, tpl.weight, tpl.italic});
    ASSERT_GT(units.x, 0);
    ASSERT_NE(units.x, units.y);
    CRect bar;
    frame->m_bar.GetWindowRect(&bar);
    for (const res::DialogItem& item : tpl.items) {
        SCOPED_TRACE(item.id);
        CRect place;
        Bar(static_cast<UINT>(item.id)).GetWindowRect(&place);
        const CRect want =
            platform::DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, {units.x, units.y});
        EXPECT_EQ(place.left - bar.left, want.left);
        EXPECT_EQ(place.top - bar.top, want.top);
        EXPECT_EQ(place.Width(), want.Width());
        if (item.windowClass != "combobox") {
            EXPECT_EQ(place.Height(), want.Height());
        }
    }
}

TEST_F(LayerTest, DialogBarKeys) {
    CWnd& editBox = Bar(IDC_EDIT_BOX);
    CWnd& listBox = Bar(IDC_LIST_BOX);
    editBox.SetFocus();
    // Enter is the hidden default button's command, to the bar.
    session.KeyClick(VK_RETURN);
    EXPECT_EQ(app.log, (Log{"bar ok"}));
    // Tab goes round the visible tab stops only: the two boxes.
    session.KeyClick(VK_TAB);
    EXPECT_TRUE(session.HasFocus(listBox));
    session.KeyClick(VK_TAB);
    EXPECT_TRUE(session.HasFocus(editBox));
    session.KeyClick(VK_TAB, kShift);
    EXPECT_TRUE(session.HasFocus(listBox));
}

// What a static paints with is its parent's answer to WM_CTLCOLOR: the bar's own for its message,
// the system's for the rest.
TEST_F(LayerTest, StaticsTakeTheColoursTheirParentGives) {
    for (const StaticColours& c : ExpectedStaticColours()) {
        SCOPED_TRACE(c.name);
        const platform::native::Colours colours =
            session.Native(Bar(c.id)).Owner().ControlColours();
        EXPECT_EQ(colours.text, c.text);
        EXPECT_EQ(colours.background, c.background);
    }
}

TEST_F(LayerTest, ToolTipsComeFromTheCommandStrings) {
    struct Case {
        const char* name;
        UINT id;
        std::string tip;
    };
    const Case cases[] = {
        {"after the line break", CMD_VIEW, "View tip"},
        {"none without a line break", CMD_TOGGLE, ""},
        {"none without a string", CMD_NONE, ""},
        {"cut to 79 characters", CMD_APP, std::string(kLongTip.substr(0, 79))},
        {"cut to 79 characters of code page 932, not 79 bytes", CMD_BOTH, JapaneseTipCut()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(session.ToolbarButtonTooltip(c.id), c.tip);
    }
}

// The lock keys' panes follow what the display says at idle time; a display that cannot be asked
// leaves them as they were. The prompts go to the toolkit with the buttons and the menu's items.
TEST_F(LayerTest, StatusBarPanesFollowTheLockKeysAndPromptsComeFromTheCommandStrings) {
    const auto panes = [&] {
        const auto& bar =
            dynamic_cast<const seam::StatusBarState&>(session.Native(frame->m_statusBar));
        std::vector<std::string> texts;
        for (std::size_t i = 1; i < bar.panes.size(); ++i)
            texts.push_back(bar.panes[i].text);
        return texts;
    };
    using Texts = std::vector<std::string>;
    const struct {
        const char* name;
        std::optional<platform::native::LockKeys> locks;
        Texts shown;
    } steps[] = {
        {"none on", platform::native::LockKeys{}, {"", "", ""}},
        {"caps", platform::native::LockKeys{true, false, false}, {"CAP", "", ""}},
        {"the display cannot be asked", std::nullopt, {"CAP", "", ""}},
        {"num and scroll", platform::native::LockKeys{false, true, true}, {"", "NUM", "SCRL"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        seam::TheDesktop().locks = step.locks;
        session.Pump();
        EXPECT_EQ(panes(), step.shown);
    }

    const auto& toolBar = dynamic_cast<const seam::ToolBarState&>(session.Native(frame->m_toolBar));
    ASSERT_EQ(toolBar.buttons.front().id, CMD_VIEW);
    EXPECT_EQ(toolBar.buttons.front().prompt, "Runs the view's command");
    const auto& menu = dynamic_cast<const seam::FrameState&>(session.Native(*frame)).menu;
    ASSERT_EQ(menu.size(), 2u);
    const auto toggle =
        std::ranges::find(menu[0].items, CMD_TOGGLE, &platform::native::MenuItem::id);
    ASSERT_NE(toggle, menu[0].items.end());
    EXPECT_EQ(toggle->prompt, "A prompt and no tooltip");
}

TEST_F(LayerTest, ViewMenuTogglesTheBars) {
    EXPECT_TRUE(session.MenuItemChecked(ID_VIEW_TOOLBAR));
    session.ChooseMenuItem(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(session.Native(frame->m_toolBar).OnScreen());
    EXPECT_FALSE(session.MenuItemChecked(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(session.ClickToolbarButton(CMD_VIEW));

    session.ChooseMenuItem(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(session.Native(frame->m_toolBar).OnScreen());
    EXPECT_TRUE(session.ClickToolbarButton(CMD_VIEW));
    EXPECT_EQ(app.log, (Log{"view"}));
}

TEST_F(LayerTest, FrameTitleNamesTheDocument) {
    EXPECT_EQ(cp932::ToUtf8(session.Native(*frame).text).value_or("?"), "Untitled - テスト");
    EXPECT_EQ(frame->GetActiveDocument(), view->GetDocument());
    EXPECT_TRUE(session.Native(*frame).OnScreen());
}

TEST_F(LayerTest, CloseAsksToSaveAModifiedDocumentThenDestroysFrameBeforeChildren) {
    view->GetDocument()->SetModifiedFlag();
    session.Dialogs().answers = {IDCANCEL, IDNO};
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(session.Dialogs().asked[0].text, "Save changes to Untitled?");
    EXPECT_EQ(session.Dialogs().asked[0].caption, "テスト");
    EXPECT_EQ(app.m_pMainWnd, frame);
    EXPECT_TRUE(app.log.empty());

    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.log, (Log{"frame destroy, bar there", "view destroy"}));
}

TEST(LayerStart, AFrameThatFailsToCreateEndsStartUp) {
    TestApp app;
    app.failFrame = true;
    SeamSession session(Resources());
    EXPECT_FALSE(session.Start());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The frame hears of its end first, while its view still exists.
    EXPECT_EQ(app.log, (Log{"frame destroy, no bar", "view destroy"}));
    ASSERT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(session.Dialogs().asked[0].text, "Failed to create empty document.");
}

TEST(LayerStart, UnregisterRemovesTheSettingsForTheNextStart) {
    TestApp app;
    SeamSession first(Resources());
    ASSERT_TRUE(first.Start());
    app.WriteProfileInt("Setting", "Value", 7);
    first.Close();

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::size_t messages;
    };
    const Case cases[] = {
        {"embedded: silent", {"-Embedding", "-unregserver"}, 0},
        {"reported", {"-Unregister"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeamSession session(Resources(), first.ConfigHome());
        EXPECT_FALSE(session.Start(c.args));
        EXPECT_EQ(session.Dialogs().asked.size(), c.messages);
    }

    SeamSession next(Resources(), first.ConfigHome());
    ASSERT_TRUE(next.Start());
    EXPECT_EQ(app.GetProfileInt("Setting", "Value", -1), -1);
}

} // namespace
} // namespace layertest
