// The files Linux writers have, through the running application: UTF-8 and LF line ends opened
// as the editor's text, shown in the form pane, saved back in their form; what cannot come back
// exactly opens as its bytes, with a note.

#include "tests/support/FileAppTest.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

class FileFormTest : public FileAppTest {
protected:
    std::string FormPane() { return session.StatusBarText(1); }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& a : session.Dialogs().asked)
            if (a.kind == ScriptedDialogs::Kind::Message)
                out.push_back(a.text);
        session.Dialogs().asked.clear();
        return out;
    }
};

// Lines of "日本語の文章です。" and LF, filled up with "a" to exactly `bytes`; half: its count.
std::string LongUtf8Draft(std::size_t bytes, std::int32_t& half) {
    const std::string line = "日本語の文章です。\n"; // 28 bytes; 20 in the editor's text
    std::string draft;
    for (half = 0; draft.size() + line.size() <= bytes; half += 20)
        draft += line;
    half += static_cast<std::int32_t>(bytes - draft.size());
    draft.append(bytes - draft.size(), 'a');
    return draft;
}

TEST_F(FileFormTest, EachFormOpensCountsAndComesBackByteForByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string pane;
        std::string text; // what the editor shows, in UTF-8; empty: not compared
        std::int32_t half;
        std::string note = "レディ"; // the status bar once it is open
    };
    std::int32_t longHalf = 0;
    const std::string longDraft = LongUtf8Draft(1048575, longHalf);
    const Case cases[] = {
        {"code page 932, CR LF", "\x93\xfa\x96\x7b\r\n\x8c\xea", "", "日本\r\n語", 8},
        {"code page 932, LF", "\x93\xfa\x96\x7b\n\x8c\xea\n", "CP932 LF", "日本\r\n語\r\n", 10},
        {"UTF-8, LF", "下書き\n二行目\n", "UTF-8 LF", "下書き\r\n二行目\r\n", 16},
        {"UTF-8, CR LF", "下書き\r\n", "UTF-8", "下書き\r\n", 8},
        {"UTF-8 with a byte-order mark, LF", "\xEF\xBB\xBF下書き\n", "UTF-8 BOM LF", "下書き\r\n",
         8},
        {"UTF-8 with a byte-order mark, CR LF", "\xEF\xBB\xBF下書き\r\n", "UTF-8 BOM", "下書き\r\n",
         8},
        {"UTF-8 with a character code page 932 lacks", "絵文字\n😀\n", "CP932 LF", "", 17,
         "2 行目の U+1F600 はコード ページ 932 にない文字のため、バイトのまま開きました "
         "(ここで編集すると文字コードが混ざります)"},
        {"UTF-8 with U+301C", "1〜2\r\n", "", "", 7,
         "1 行目の U+301C はコード ページ 932 では別の文字になるため、バイトのまま開きました "
         "(ここで編集すると文字コードが混ざります)"},
        {"LF with one stray CR", "a\nb\rc\n", "", "", 6,
         "2 行目に CR があり、LF だけの改行ではないため、改行はそのままにしました"},
        {"an empty file", "", "", "", 0},
        {"the longest file, UTF-8", longDraft, "UTF-8 LF", "", longHalf},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / ("case" + std::to_string(++n) + ".txt");
        WriteBytes(file, c.bytes);
        Open(file);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_FALSE(View().GetDocument()->IsModified());
        EXPECT_EQ(FormPane(), c.pane);
        if (!c.text.empty()) {
            EXPECT_EQ(Text(), c.text);
        }
        EXPECT_EQ(theApp.m_nCount, c.half);
        EXPECT_EQ(session.StatusBarText(), c.note);
        // Typed and taken back, then saved anew.
        Type("x");
        session.KeyClick(VK_BACK);
        session.Pump();
        fs::remove(file);
        session.Dialogs().paths.push_back(file.string());
        Save();
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_TRUE(ReadBytes(file) == c.bytes) << ReadBytes(file).size() << " bytes";
    }
}

TEST_F(FileFormTest, AUtf8DraftEditedIsSavedInItsFormAndANewTextInTheEditors) {
    const fs::path draft = dir / "draft.txt";
    WriteBytes(draft, "\xEF\xBB\xBF下書き\n");
    Open(draft);
    session.KeyClick(VK_END, kCtrl);
    Type("追記");
    session.KeyClick(VK_RETURN);
    Type("😀"); // code page 932 lacks it: it enters as "?"
    Save();
    const std::string edited = "\xEF\xBB\xBF下書き\n追記\n?";
    EXPECT_EQ(ReadBytes(draft), edited);
    EXPECT_EQ(theApp.m_nCount, 15);

    // Save As writes the document's form; a new document is the editor's own.
    session.Dialogs().paths.push_back((dir / "copy.txt").string());
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_SAVE_AS));
    EXPECT_EQ(ReadBytes(dir / "copy.txt"), edited);
    EXPECT_EQ(FormPane(), "UTF-8 BOM LF");
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_NEW));
    EXPECT_EQ(FormPane(), "");
    Type("新\r");
    session.Dialogs().paths.push_back((dir / "new.txt").string());
    Save();
    EXPECT_EQ(ReadBytes(dir / "new.txt"), "\x90\x56\r\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(FileFormTest, ATextThatUtf8CannotHoldIsNotSaved) {
    const fs::path draft = dir / "draft.txt";
    WriteBytes(draft, "下書き\n");
    Open(draft);
    // A marker of a lone lead byte, copied from a file opened as its bytes.
    session.SetClipboardText("\uF782");
    session.KeyClick(VK_END, kCtrl);
    ASSERT_TRUE(session.ChooseMenuItem(ID_EDIT_PASTE));
    Save();
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "2 行目に文字でないバイトがあるため、UTF-8 では保存できません。"
                              "そのバイトを消してから保存してください。"});
    EXPECT_EQ(ReadBytes(draft), "下書き\n");
    EXPECT_TRUE(View().GetDocument()->IsModified());
}

TEST_F(FileFormTest, ThePaneSaysWhatItShows) {
    session.HoverStatusBarPane(1);
    EXPECT_EQ(
        session.StatusBarText(),
        "ファイルの文字コードと改行。保存もこの形式で書きます (空欄はコード ページ 932 と CR LF)");
    EXPECT_EQ(session.StatusBarPaneTooltip(1), "ファイルの形式");
    session.HoverStatusBarPane(-1);
    EXPECT_EQ(session.StatusBarText(), "レディ");
}

TEST_F(FileFormTest, ANoteIsForTheFileJustOpened) {
    // The longest text, lowered so that a small file passes it with CR LF.
    View().SendMessage(EM_LIMITTEXT, 100);
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += "a\n";
    WriteBytes(dir / "lines.txt", lines);
    Open(dir / "lines.txt");
    EXPECT_EQ(session.StatusBarText(),
              "改行を CR LF にすると 100 バイトを超えるため、改行はそのままにしました");
    EXPECT_EQ(theApp.m_nCount, 80);
    WriteBytes(dir / "plain.txt", "plain");
    Open(dir / "plain.txt");
    EXPECT_EQ(session.StatusBarText(), "レディ");

    // At start-up it goes before the note of recovery files, which comes again at the next.
    session.Close();
    WriteBytes(session.StateHome() / "ranvel" / "Untitled.20260102-030405.recovered", "text");
    WriteBytes(dir / "wave.txt", "〜");
    Start({(dir / "wave.txt").string()});
    EXPECT_EQ(session.StatusBarText(),
              "1 行目の U+301C はコード ページ 932 では別の文字になるため、バイトのまま開きました "
              "(ここで編集すると文字コードが混ざります)");
}

} // namespace
