// Printing from the running editor: into PDF files read back with pdftotext, the print dialog,
// the progress box and the preview scripted, and the print switches of the command line.

#include "tests/editing/PrintTesting.h"
#include "tests/support/Files.h"
#include "tests/support/Tmpfs.h"

#include <sys/resource.h>

#include <csignal>

namespace {

using namespace print_testing;

// Drives the editor's printing from end to end. A test sets the text, queues the answers the
// scripted dialogs will give, runs a command, and then compares the log of dialogs asked and the
// pages, lines and fonts read back from the PDF. Answers have to be queued before the command,
// because the dialogs take them while it runs. The log grows through a test, so it is cleared
// between cases. PreviewTest and PrintSwitchTest put off the start of the editor, the first to
// store a setting beforehand, the second to pass its own arguments.
TEST_F(PrintTest, MenuToolbarAndCtrlPPrintThroughThePrintDialog) {
    SetText("日本語のテキスト");
    struct Way {
        const char* name;
        std::function<void()> print;
    };
    const Way ways[] = {
        {"menu", [&] { ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT)); }},
        {"toolbar", [&] { ASSERT_TRUE(session.ClickToolbarButton(ID_FILE_PRINT)); }},
        {"Ctrl+P",
         [&] {
             session.KeyClick('P', kCtrl);
             session.Pump();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        session.Dialogs().asked.clear();
        const auto pdf = Pdf(std::string(way.name) + ".pdf");
        session.Dialogs().printTo.push_back(pdf.string());
        way.print();
        EXPECT_EQ(Asked(), std::vector<std::string>{"print"});
        const auto pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(Lines(pages[0]), std::vector<std::string>{"日本語のテキスト"});
    }
}

TEST_F(PrintTest, PagesAndLinesBreakWhereTheLayoutPutsThem) {
    // 200 numbered lines, a tab, a line of 150 kanji (full width: 48 to the 170 mm of an A4
    // line at 10 points) and a line of words wider than the page.
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "行" + std::to_string(i) + "\r\n";
    text += "a\tb\r\n";
    text += Repeat("漢", 150) + "\r\n";
    text += Repeat("word ", 40);
    SetText(text);
    const auto pdf = Pdf("layout.pdf");
    PrintTo(pdf);

    std::vector<std::string> lines;
    const auto pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 3u);
    // Measured on the first page, not fixed, so the check holds for whatever line height the font
    // has; the last page may be shorter.
    const std::size_t perPage = Lines(pages[0]).size();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto pageLines = Lines(pages[p]);
        if (p + 1 < pages.size()) {
            EXPECT_EQ(pageLines.size(), perPage) << "page " << p + 1;
        }
        lines.insert(lines.end(), pageLines.begin(), pageLines.end());
    }
    // 200 numbered lines, 1 with the tab, 4 of kanji (150 = 3 * 48 + 6) and 3 of words. At 96
    // half-width letters to a line, 19 words of 5 take 95, so the 40 words fall into 19, 19 and 2.
    ASSERT_EQ(lines.size(), 200u + 1 + 4 + 3);
    for (int i = 1; i <= 200; ++i)
        EXPECT_EQ(lines[i - 1], "行" + std::to_string(i));
    // The ends are compared, not the whole line, as the number of spaces that stand for the tab
    // depends on the font.
    EXPECT_EQ(lines[200].substr(0, 1), "a");
    EXPECT_EQ(lines[200].back(), 'b');
    EXPECT_GT(lines[200].size(), 4u); // the tab's room is kept
    const std::vector<std::string> kanji = {Repeat("漢", 48), Repeat("漢", 48), Repeat("漢", 48),
                                            Repeat("漢", 6)};
    // Index 200 is the tab line, so the kanji are at 201 to 204 and the words start at 205.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 201, lines.begin() + 205), kanji);
    // Words break after a space; no line starts with one.
    std::string words;
    for (std::size_t i = 205; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].front(), ' ');
        EXPECT_EQ(lines[i].substr(lines[i].size() - 4), "word");
        // The space at a break is not in the line read back, so one is added; the joined text then
        // equals the input if no word was lost or doubled.
        words += lines[i] + " ";
    }
    EXPECT_EQ(words, Repeat("word ", 40));
}

// The literal is cut after each escape because a hex escape takes in every hex digit that follows:
// "\x80B" would be one escape, not a byte and a letter.
TEST_F(PrintTest, BytesThatAreNoCharacterPrintAsOneMark) {
    // 0x80, 0xA0, 0xFD to 0xFF and a lead byte without its trail, which fonts draw as an apple, a
    // logo or a box: one glyph of one font, which reads back as one code point.
    View().SetText("A\x80"
                   "B\xA0"
                   "C\xFD"
                   "D\xFE"
                   "E\xFF"
                   "F\x81");
    const auto pdf = Pdf("marks.pdf");
    PrintTo(pdf);
    const auto fonts = PdfFonts(pdf);
    // One font for the letters and one for the marks: a mark drawn from a further fallback font
    // would make it three.
    EXPECT_EQ(fonts.size(), 2u);
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "ranvel-no-character"), fonts.end());
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Lines(pages[0]),
              std::vector<std::string>{"A\u0080B\u0080C\u0080D\u0080E\u0080F\u0080"});
}

TEST_F(PrintTest, AnEmptyTextPrintsOneBlankPage) {
    const auto pdf = Pdf("empty.pdf");
    PrintTo(pdf);
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Lines(pages[0]).empty());
}

TEST_F(PrintTest, JobsThatCannotStartAreReportedOnceAndLeaveTheTextAlone) {
    struct Case {
        const char* name;
        std::string target;
    };
    const Case cases[] = {
        {"a printer that does not exist", "no-such-printer"},
        {"a file that cannot be created", "/no/such/folder/out.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText("あいう");
        // Set by hand, so that the check below shows a failed job does not clear it.
        View().GetDocument()->SetModifiedFlag(TRUE);
        session.Dialogs().asked.clear();
        session.Dialogs().printTo.push_back(c.target);
        ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT));
        EXPECT_EQ(Asked(),
                  (std::vector<std::string>{"print", "message: Could not start print job."}));
        const auto& message = session.Dialogs().asked.back();
        EXPECT_EQ(message.caption, "カウンテラ");
        EXPECT_EQ(message.type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(Text(), "あいう");
        EXPECT_TRUE(View().GetDocument()->IsModified());
        // For the printer's name this is a relative path: an unknown printer must not turn into a
        // file of that name.
        EXPECT_FALSE(std::filesystem::exists(c.target));
    }
}

TEST_F(PrintTest, APdfThatCannotBeWrittenWholeIsToldAndLeavesTheOldFile) {
    // Long enough that the PDF fits neither under the 8 KiB limit nor in the 24 KiB free.
    SetText(Repeat("書けない\r\n", 3000));
    // By default the signal ends the process; ignored, the write past the limit fails with an
    // error that the editor can report.
    signal(SIGXFSZ, SIG_IGN); // as the editor has it
    struct Case {
        const char* name;
        std::size_t freeKiB; // on a tmpfs of its own; 0: a file size limit of 8 KiB instead
    };
    const Case cases[] = {{"a file size limit", 0}, {"4 KiB free", 4}, {"24 KiB free", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = Pdf(std::string("disk-") + std::to_string(c.freeKiB));
        Tmpfs disk;
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        if (c.freeKiB == 0) {
            rlimit small = saved;
            // The soft limit alone is lowered: the hard one stays, so the old value can be set
            // again without privileges.
            small.rlim_cur = 8192;
            setrlimit(RLIMIT_FSIZE, &small);
        } else if (!disk.Mount(folder, ("size=" + std::to_string(64 + c.freeKiB) + "k").c_str())) {
            // No limit has been changed on this path, so there is nothing to restore.
            continue; // only root mounts a tmpfs
        } else {
            // For 4 KiB free the mount has 68 KiB and the filler takes 64; the old PDF written
            // next comes out of what is left.
            testing_support::WriteBytes(folder / "filler", std::string(64 * 1024, 'f'));
        }
        const auto pdf = folder / "out.pdf";
        testing_support::WriteBytes(pdf, "the old PDF");
        session.Dialogs().asked.clear();
        PrintTo(pdf);
        // Restored before the checks, since the limit holds for every file this process writes.
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(Asked(),
                  (std::vector<std::string>{"print", "message: Disk full while accessing " +
                                                         pdf.string() + "."}));
        EXPECT_EQ(testing_support::ReadBytes(pdf), "the old PDF");
        // The old PDF, and the filler on a mount: a partly written temporary file left behind
        // would add one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}),
                  c.freeKiB ? 2 : 1);
    }
}

TEST_F(PrintTest, APdfFileHoldsItsCopies) {
    // The pages can be told apart by their last lines, "行" on the first and "終" on the second, so
    // the list of last lines gives the page order.
    SetText(Repeat("行\r\n", 100) + "終"); // two pages
    struct Case {
        const char* name;
        bool collate;
        std::vector<std::string> lastLines; // of each page, in order
    };
    const Case cases[] = {
        {"collated", true, {"行", "終", "行", "終"}},
        {"each page twice", false, {"行", "行", "終", "終"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pdf = Pdf(std::string(c.name) + ".pdf");
        // Two copies of pages 1 and 2 come as 1, 2, 1, 2 when collated and as 1, 1, 2, 2
        // otherwise.
        session.Dialogs().copies = 2;
        session.Dialogs().collate = c.collate;
        PrintTo(pdf);
        std::vector<std::string> last;
        for (const std::string& page : PdfPages(pdf))
            last.push_back(Lines(page).back());
        EXPECT_EQ(last, c.lastLines);
    }
}

TEST_F(PrintTest, CancellingIsNoErrorAndLeavesNoFile) {
    SetText(Repeat("行\r\n", 300)); // several pages
    const auto pdf = Pdf("cancelled.pdf");
    session.Dialogs().answers.push_back(IDCANCEL);
    // A target is queued as well, so a job that ran in spite of the Cancel would leave a file to
    // find.
    session.Dialogs().printTo.push_back(pdf.string());
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT));
    EXPECT_EQ(Asked(), std::vector<std::string>{"print"});
    // The cancelled dialog may have left its target in the queue, where the next print would take
    // it.
    session.Dialogs().printTo.clear();

    // The progress box shows the pages as they print; Cancel on the second ends the job.
    session.Dialogs().asked.clear();
    session.Dialogs().cancelAtPage = 2;
    PrintTo(pdf);
    // Each entry is the caption and the text up to its slash, that is the current page; the rest
    // is left out of the comparison.
    std::vector<std::string> progress;
    for (const auto& a : session.Dialogs().asked)
        if (a.kind == ScriptedDialogs::Kind::Progress)
            progress.push_back(a.caption + " " + a.text.substr(0, a.text.find('/')));
    // Named after the document; closed with page 0.
    EXPECT_EQ(progress, (std::vector<std::string>{"Untitled 1", "Untitled 2", "Untitled 0"}));
    // The Cancel brings no message, and Asked() leaves the progress entries out.
    EXPECT_EQ(Asked(), std::vector<std::string>{"print"});
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintTest, PrintSetupHoldsForTheRunAndIsNotStored) {
    SetText("設定");
    const auto chosen = Pdf("setup.pdf");
    // The single target goes to the setup dialog. The print dialog gets none of its own, so a PDF
    // at this path shows that the setup carried over.
    session.Dialogs().printTo.push_back(chosen.string());
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT_SETUP));
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT)); // the dialog answered as it stands
    EXPECT_EQ(Asked(), (std::vector<std::string>{"print setup", "print"}));
    EXPECT_EQ(PdfPages(chosen).size(), 1u);

    // A setup that is cancelled changes nothing.
    std::filesystem::remove(chosen);
    // The cancelled dialog is given another target; the print after it must still go to the first
    // one, removed above so that an old file cannot pass for a new one.
    session.Dialogs().answers.push_back(IDCANCEL);
    session.Dialogs().printTo.push_back(Pdf("not-this.pdf").string());
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT_SETUP));
    session.Dialogs().printTo.clear();
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT));
    EXPECT_TRUE(std::filesystem::exists(chosen));
    EXPECT_FALSE(std::filesystem::exists(Pdf("not-this.pdf")));

    // Closed first, so that what the run stores on its way out is in the file before it is read.
    session.Close();
    std::ifstream hive(session.ConfigHome() / "ranvel" / "user.hive");
    const std::string stored((std::istreambuf_iterator<char>(hive)), {});
    EXPECT_EQ(stored.find("setup.pdf"), std::string::npos);

    // The next run starts from the default printer again: with none here, nothing prints.
    Start();
    session.Dialogs().asked.clear();
    // Without this the PDF of the last print would still be there when the new run prints.
    std::filesystem::remove(chosen);
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"print", "message: Could not start print job."}));
}

class PreviewTest : public PrintTest {
protected:
    // Empty, so that the editor does not start yet: the page setting has to be stored before it
    // does.
    void SetUp() override {}
    // A text of three pages and a selection in it.
    void StartWithPages(std::optional<int> storedPages) {
        if (storedPages)
            ProfileIn(session.ConfigHome())
                .WriteProfileInt("Settings", "PreviewPages", *storedPages);
        Start();
        SetText(Repeat("ページ\r\n", 180));
        // A selection that is neither empty nor at the start, so a preview that moved it would
        // show.
        View().SendMessage(EM_SETSEL, 3, 9);
    }
    // Ends the session before reading, so call it last in a case; -1 stands for a value that is
    // not there.
    int StoredPages() {
        session.Close();
        return ProfileIn(session.ConfigHome()).GetProfileInt("Settings", "PreviewPages", -1);
    }
    // Needs a preview to have been shown: back() of an empty list is undefined.
    const ScriptedDialogs::Preview& Seen() { return session.Dialogs().previews.back(); }
};

TEST_F(PreviewTest, StartsWithTheStoredPagesAndStoresASwitch) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        std::vector<std::string> clicks;
        int startShown;
        int endShown;
        int storedAfter; // -1: nothing stored
    };
    // In the last row the stored 0 opens with one page and two switches lead back to one. Finding
    // 1 stored, not 0, shows that a switch writes even when the view ends as it began.
    const Case cases[] = {
        {"nothing stored: one page", {}, {}, 1, 1, -1},
        {"two stored", 2, {}, 2, 2, 2},
        {"switched to two", {}, {"pages"}, 1, 2, 2},
        {"switched back to one", 2, {"pages"}, 2, 1, 1},
        {"switched twice: stored all the same", 0, {"pages", "pages"}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.Close();
        // Drops what the row before stored; the session is closed first, so it cannot write the
        // settings again afterwards.
        std::filesystem::remove_all(session.ConfigHome() / "ranvel");
        StartWithPages(c.stored);
        session.Dialogs().previewClicks.push_back(c.clicks);
        ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT_PREVIEW));
        EXPECT_EQ(Seen().startPagesShown, c.startShown);
        EXPECT_EQ(Seen().pagesShown, c.endShown);
        EXPECT_EQ(StoredPages(), c.storedAfter);
    }
}

TEST_F(PreviewTest, PagesZoomAndCloseLeaveTheEditorAsItWas) {
    StartWithPages({});
    const std::string text = Text();
    const std::string half = HalfLabel();
    const std::int32_t count = theApp.m_nCount;
    // Starting on page 1 without zoom: prev is not offered, next goes to 2 and 3, the third next
    // is not offered, prev goes back to 2. Then zoomin gives 1, pages is not offered, zoomin gives
    // 2, the third is not offered and zoomout gives 1. So it ends on page 2 at zoom 1.
    session.Dialogs().previewClicks.push_back(
        {"prev", "next", "next", "next", "prev", "zoomin", "pages", "zoomin", "zoomin", "zoomout"});
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT_PREVIEW));
    const auto& seen = Seen();
    EXPECT_EQ(seen.pageCount, 3);
    EXPECT_EQ(seen.currentPage, 2);
    EXPECT_EQ(seen.zoom, 1);
    // Prev at the first page, Next at the last, Two Page while zoomed in and a third Zoom In are
    // not offered.
    EXPECT_EQ(seen.disabled, (std::vector<std::string>{"prev", "next", "pages", "zoomin"}));
    EXPECT_EQ(seen.status, "Page 2");
    EXPECT_EQ(seen.closeTooltip, "プレビューのキャンセル");
    EXPECT_EQ(seen.closePrompt, "印刷プレビュー モードの終わり");

    EXPECT_EQ(Asked(), std::vector<std::string>{"preview"});
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(HalfLabel(), half);
    EXPECT_EQ(theApp.m_nCount, count);
    UINT start = 0, end = 0;
    View().SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 9u);
    EXPECT_FALSE(View().GetDocument()->IsModified());
}

TEST_F(PreviewTest, PrintFromThePreviewPrintsThePagesItShowed) {
    StartWithPages({});
    const auto pdf = Pdf("from-preview.pdf");
    // The view is switched to two pages before printing, so the PDF must hold the whole document,
    // not just the pages on view.
    session.Dialogs().previewClicks.push_back({"pages", "print"});
    session.Dialogs().printTo.push_back(pdf.string());
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"preview", "print"}));
    EXPECT_EQ(Seen().status, "Pages 1-2");
    EXPECT_EQ(PdfPages(pdf).size(), static_cast<std::size_t>(Seen().pageCount));
}

// The command line's print switches, run in this process.
class PrintSwitchTest : public PrintTest {
protected:
    void SetUp() override {
        file = session.ConfigHome() / "switch.txt";
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a test starts the editor.
        std::ofstream(file, std::ios::binary) << Cp932("日本語\r\nabc\r\n");
    }
    std::filesystem::path file;
};

TEST_F(PrintSwitchTest, PtToAPdfPortWritesItAndEnds) {
    const auto pdf = Pdf("OUT.PDF");
    // Start returns false when the run ends by itself, with no window left to drive.
    EXPECT_FALSE(session.Start({"-pt", file.string(), "x", "x", pdf.string()}));
    EXPECT_EQ(theApp.m_nExitStatus, 0);
    EXPECT_EQ(Asked(), std::vector<std::string>{});
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Lines(pages[0]), (std::vector<std::string>{"日本語", "abc"}));
    // The title is the file's name without its folder.
    EXPECT_EQ(PdfInfo(pdf, "Title"), "switch.txt");
    // The hidden frame saved the settings as it went.
    EXPECT_EQ(ProfileIn(session.ConfigHome()).GetProfileInt(kSettingSection, kLimitCharValue, 0),
              50);
}

TEST_F(PrintSwitchTest, APrinterThatCannotBeReachedIsReportedWithStatus1) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    // Kept in a variable because the expected message repeats the full path.
    const std::string missing = (session.ConfigHome() / "missing.txt").string();
    const Case cases[] = {
        {"a queue that does not exist",
         {"-pt", file.string(), "no-such-printer", "x", "x"},
         "message: Could not start print job."},
        {"no default printer", {"-p", file.string()}, "message: Could not start print job."},
        {"a port in a folder that does not exist",
         {"-pt", file.string(), "x", "x", "/no/such/folder/out.pdf"},
         "message: Could not start print job."},
        {"a file that does not exist", {"-p", missing}, "message: " + missing + " was not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked() is compared with one message, so one left from the row before would fail this
        // row.
        session.Dialogs().asked.clear();
        EXPECT_FALSE(session.Start(c.args));
        // The status comes on top of the message, so a script that calls the editor can tell the
        // failure too.
        EXPECT_EQ(theApp.m_nExitStatus, 1);
        EXPECT_EQ(Asked(), std::vector<std::string>{c.message});
    }
    // A later run starts from status 0.
    EXPECT_FALSE(session.Start({"-pt", file.string(), "x", "x", Pdf("ok.pdf").string()}));
    EXPECT_EQ(theApp.m_nExitStatus, 0);
}

} // namespace
