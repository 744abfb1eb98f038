// The edit control's and the combo box's messages as the layer carries them out over the seam, for
// a realisation whose native controls leave them to it (Win32, the test realisation).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/Wnd.h"
#include "platform/testing/seam/TestSeam.h"

namespace {

using platform::testseam::EditState;
using platform::testseam::TestWindow;

// An edit control that counts the EN_CHANGE it is told, as the editor's view counts its text.
class Edit : public CWnd {
public:
    Edit() { EXPECT_TRUE(CreateEx(0, "EDIT", {}, WS_CHILD | ES_MULTILINE, CRect(), nullptr, 7)); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && wParam == MakeWParam(7, EN_CHANGE))
            ++changes;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void Type(std::u16string_view keys) {
        for (char16_t c : keys)
            SendMessage(WM_CHAR, c);
    }
    // A character of code page 932 as WM_CHAR gives it: lead byte high, trail byte low.
    void TypeCode(UINT code) { SendMessage(WM_CHAR, code); }
    std::string Bytes() { return std::string(GetWindowText().View()); }
    EditState& State() { return dynamic_cast<EditState&>(*TestWindow::Of(GetSafeHwnd())); }
    int changes = 0;
};

constexpr UINT kNi = 0x93FA;  // 日
constexpr UINT kHon = 0x967B; // 本

TEST(EditRules, TheLimitCountsBytesAndRefusesWhatDoesNotFitWhole) {
    Edit edit;
    edit.SendMessage(EM_LIMITTEXT, 6);
    edit.Type(u"abc");
    edit.TypeCode(kNi);
    EXPECT_EQ(edit.SendMessage(WM_GETTEXTLENGTH), 5);
    edit.TypeCode(kHon); // two bytes, one left: refused whole
    edit.Type(u"\r");    // a line break is two bytes: refused too
    edit.Type(u"x");
    EXPECT_EQ(edit.Bytes(), "abc\x93\xfax");
    EXPECT_EQ(edit.changes, 5);

    // An insertion is cut at a character's end to fit.
    edit.SendMessage(EM_SETSEL, 0, 3);
    const std::string_view pasted = "\x93\xfa\x96\x7b\x93\xfa";
    edit.SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(&pasted));
    EXPECT_EQ(edit.Bytes(), "\x93\xfa\x93\xfax");
}

TEST(EditRules, TypingJoinsOneUndoAndBackspaceTakesWholeCharacters) {
    Edit edit;
    edit.SendMessage(EM_LIMITTEXT, 0);
    edit.Type(u"ab\r");
    edit.TypeCode(kNi);
    edit.Type(u"\b\b"); // 日, then CR LF whole
    EXPECT_EQ(edit.Bytes(), "ab");
    EXPECT_EQ(edit.State().units, u"ab");
    edit.Type(u"\b");
    EXPECT_EQ(edit.Bytes(), "a");
    ASSERT_TRUE(edit.SendMessage(EM_CANUNDO));
    EXPECT_TRUE(edit.SendMessage(EM_UNDO));
    EXPECT_EQ(edit.Bytes(), "") << "typed and deleted at its end: one change";
    EXPECT_TRUE(edit.SendMessage(EM_UNDO));
    EXPECT_EQ(edit.Bytes(), "a") << "undo of the undo";

    // A text set whole is no change of the person's and cannot be undone.
    const std::string_view loaded = "x\r\ny";
    edit.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&loaded));
    EXPECT_EQ(edit.State().units, u"x\r\ny");
    EXPECT_FALSE(edit.SendMessage(EM_CANUNDO));
    EXPECT_FALSE(edit.SendMessage(EM_GETMODIFY));
}

TEST(EditRules, CutAndPasteGoThroughTheClipboardWithItsLineBreaks) {
    Edit edit;
    edit.SendMessage(EM_LIMITTEXT, 0);
    const std::string_view text = "a\r\n\x93\xfa";
    edit.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&text));
    edit.SendMessage(EM_SETSEL, 0, -1);
    edit.SendMessage(WM_CUT);
    EXPECT_EQ(edit.Bytes(), "");
    EXPECT_EQ(platform::testseam::TheDesktop().clipboard, u"a\n日");
    edit.SendMessage(WM_PASTE);
    edit.SendMessage(WM_PASTE);
    EXPECT_EQ(edit.Bytes(), "a\r\n\x93\xfa"
                            "a\r\n\x93\xfa");
    EXPECT_TRUE(edit.SendMessage(EM_GETMODIFY));
}

TEST(ComboBoxRules, TheListIsTheNativeBoxs) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(), nullptr, 8));
    for (const std::string_view item : {std::string_view("警告する"), std::string_view("停止する")})
        combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.GetCurSel(), static_cast<int>(CB_ERR)) << "nothing chosen by adding";
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.GetWindowText(), CString("停止する"));
    EXPECT_EQ(combo.SetCurSel(2), static_cast<int>(CB_ERR));
    EXPECT_EQ(combo.GetCurSel(), static_cast<int>(CB_ERR));
}

} // namespace
