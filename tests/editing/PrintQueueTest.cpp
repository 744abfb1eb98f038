// Printing on CUPS queues of a private cupsd: every way out on the printer's paper, a Cancel
// that sends nothing, and every job that cannot reach its queue told, with status 1.

#include "tests/editing/PrintTesting.h"
#include "tests/support/Cupsd.h"
#include "tests/support/Files.h"
#include "tests/support/Tmpfs.h"

namespace {

using namespace print_testing;

// Runs print jobs against a cupsd started for each test. SetUp brings the server up, adds the
// queues and writes a text file; a test then drives the editor through session, by its dialogs or
// its command-line switches. The result is checked on both sides: documents and jobs at the
// server, dialogs asked and exit status at the editor. Document() expects exactly one document, so
// a test that prints repeatedly removes each before the next.
class PrintQueueTest : public PrintTest {
protected:
    // Queues "Office" on A4 and "Small" on A5, the default; the application is not started.
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown still runs.
        if (!cupsd.Start(session.ConfigHome() / "cups"))
            GTEST_SKIP() << "a private cupsd needs root and cups";
        ASSERT_TRUE(cupsd.AddQueue("Office", "A4"));
        ASSERT_TRUE(cupsd.AddQueue("Small", "A5", true));
        // 150 lines take more than one A5 page, which the first test asserts and a Cancel at page
        // 2 needs.
        file = TextFile("queued.txt", Repeat("待ち行列\r\n", 150));
    }
    void TearDown() override {
        PrintTest::TearDown();
        // The environment belongs to the whole process: the A5 set for the PDF port would
        // otherwise reach later tests.
        unsetenv("PAPERSIZE");
    }
    // The only document a job handed over.
    std::filesystem::path Document() {
        // EXPECT, since ASSERT cannot stand in a function that returns a value; front() of an
        // empty list would be undefined, hence the empty path.
        const auto documents = cupsd.Documents();
        EXPECT_EQ(documents.size(), 1u);
        return documents.empty() ? std::filesystem::path() : documents.front();
    }

    Cupsd cupsd;
    std::filesystem::path file;
};

TEST_F(PrintQueueTest, EveryWayOutPrintsOnThePrintersPaper) {
    // The preview's pages on the default queue's A5, as a proof of every way out.
    Start({file.string()});
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT_PREVIEW));
    const auto& seen = session.Dialogs().previews.back();
    EXPECT_EQ(seen.paperMillimetres, (std::array<int, 2>{148, 210}));
    const std::string pages = std::to_string(seen.pageCount);
    // With a single page, equal page counts would say little about the layout.
    ASSERT_GT(seen.pageCount, 1);
    session.Close();

    struct Way {
        const char* name;
        std::function<void()> print;
        bool toQueue = true;
    };
    const auto pdf = Pdf("port.pdf");
    const Way ways[] = {
        {"the print dialog",
         [&] {
             Start({file.string()});
             PrintTo("");
         }},
        {"-p",
         [&] {
             EXPECT_FALSE(session.Start({"-p", file.string()}));
         }},
        {"-pt while another queue is the default",
         [&] {
             // Moves the default to the A4 queue, so A5 paper shows that the queue named in the
             // arguments was used.
             ASSERT_EQ(Cupsd::Shell("lpadmin -d Office"), 0);
             EXPECT_FALSE(session.Start({"-pt", file.string(), "Small", "x", "x"}));
         }},
        {"-pt to a PDF port on the system's A5",
         [&] {
             setenv("PAPERSIZE", "a5", 1);
             EXPECT_FALSE(session.Start({"-pt", file.string(), "x", "x", pdf.string()}));
         },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.print();
        EXPECT_EQ(theApp.m_nExitStatus, 0);
        const auto printed = way.toQueue ? Document() : pdf;
        EXPECT_EQ(PdfPaper(printed), "A5");
        EXPECT_EQ(PdfInfo(printed, "Pages"), pages);
        // Leaves nothing for the next way's Document() to count.
        if (way.toQueue)
            std::filesystem::remove(printed);
        session.Close();
    }
}

TEST_F(PrintQueueTest, ACancelledJobNeverReachesThePrinter) {
    Start({file.string()});
    session.Dialogs().cancelAtPage = 2;
    PrintTo("Small");
    EXPECT_EQ(Asked(), std::vector<std::string>{"print"});
    EXPECT_TRUE(cupsd.Documents().empty());
    EXPECT_EQ(Cupsd::Jobs(), "");
    // The next job goes through whole.
    session.Dialogs().cancelAtPage = 0;
    // One document, not two: the cancelled job does not turn up late either.
    PrintTo("Small");
    EXPECT_EQ(cupsd.Documents().size(), 1u);
}

TEST_F(PrintQueueTest, AJobThatCannotReachItsQueueIsToldWithStatus1) {
    const auto tmp = session.ConfigHome() / "tmp";
    Tmpfs full;
    ASSERT_TRUE(full.Mount(tmp, "size=16k"));
    // The filler is as large as the whole mount, 16 KiB, so a job has no room for its temporary
    // file.
    testing_support::WriteBytes(tmp / "filler", std::string(16 * 1024, 'f'));
    struct Case {
        const char* name;
        std::function<void()> before;
        std::vector<std::string> args;
        std::function<void()> after;
    };
    // The last row deletes Small and does not bring it back, so it has to stay behind the row that
    // prints to Small.
    const Case cases[] = {
        {"a queue that rejects jobs",
         [] { ASSERT_EQ(Cupsd::Shell("cupsreject Small"), 0); },
         {"-pt", file.string(), "Small", "x", "x"},
         [] { ASSERT_EQ(Cupsd::Shell("cupsaccept Small"), 0); }},
        {"a full temporary folder",
         [&] { setenv("TMPDIR", tmp.c_str(), 1); },
         {"-p", file.string()},
         [] { unsetenv("TMPDIR"); }},
        {"several queues and no default one",
         [] { ASSERT_EQ(Cupsd::Shell("lpadmin -x Small"), 0); },
         {"-p", file.string()},
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        session.Dialogs().asked.clear();
        EXPECT_FALSE(session.Start(c.args));
        // Undone before the checks, so that the next row starts from the usual state.
        c.after();
        EXPECT_EQ(theApp.m_nExitStatus, 1);
        EXPECT_EQ(Asked(), std::vector<std::string>{"message: Could not start print job."});
        EXPECT_TRUE(cupsd.Documents().empty());
        EXPECT_EQ(Cupsd::Jobs(), "");
    }
}

} // namespace
