// Printing on GDI to a real queue under Wine: a private cupsd's (with_cups_windows.sh), whose
// spool keeps every job handed to it. A finished job arrives whole, one given up never arrives;
// a job into a file leaves the file, or nothing; the print dialogs' choices reach the printer.

#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/Desktop.h"
#include "platform/native/Dialogs.h"
#include "platform/native/Window.h"
#include "platform/text/Cp932.h"
#include "platform/win32/NativeWindow.h"
#include "platform/win32/print/GdiPrint.h"
#include "platform/win32/print/PrintDialogs.h"
#include "tests/platform/print/GdiPrintFixture.h"

namespace {

using platform::native::MakeDefaultPrinter;
using platform::native::MakeNamedPrinter;

// An empty result means the variable is not set, which the fixture takes as the sign to skip.
std::wstring Spool() {
    const char* spool = std::getenv("RANVEL_CUPS_SPOOL");
    if (!spool)
        return {};
    // Each char is widened on its own, with no code page involved, so the folder's path has to be
    // ASCII.
    return std::wstring(spool, spool + std::char_traits<char>::length(spool));
}

// The documents of the jobs CUPS has taken, oldest first.
std::vector<std::string> Jobs() {
    std::vector<std::string> jobs;
    WIN32_FIND_DATAW found;
    // CUPS keeps a job's document in a file whose name starts with d and its control data in one
    // starting with c, so the pattern leaves the control files out.
    const HANDLE search = FindFirstFileW((Spool() + L"\\d*").c_str(), &found);
    // An empty spool ends here too, as no match gives an invalid handle, which must not reach
    // FindClose.
    if (search == INVALID_HANDLE_VALUE)
        return jobs;
    // The first match is already in found, so the body runs before the next one is asked for.
    do {
        std::ifstream file(std::filesystem::path(Spool() + L"\\" + found.cFileName),
                           std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        jobs.push_back(bytes.str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return jobs;
}

// Waits a while for the jobs to become count.
std::vector<std::string> JobsOnceThere(std::size_t count) {
    // Gives up after 100 waits of 50 ms, about five seconds, and returns what is there, be it
    // fewer or more than count; callers must check the size themselves.
    for (int i = 0; i < 100 && Jobs().size() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return Jobs();
}

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    // The search goes on one character after the last match, so overlapping matches count: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::string ManyLines(int count) {
    std::string text;
    // The number makes the lines differ, so lines that are lost, repeated or put on another page
    // change the glyphs of the job.
    for (int i = 0; i < count; ++i)
        text += cp932::Encode(u"日本語の行 ") + std::to_string(i) + "\r\n";
    return text;
}

std::wstring TempPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    // The system's temporary path ends with a backslash, so the name can be appended as it is.
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

class GdiQueue : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test's body from running, so the tests can count on a spool
        // being there.
        if (Spool().empty())
            GTEST_SKIP() << "no private cupsd (run through with_cups_windows.sh)";
    }
};

TEST_F(GdiQueue, AFinishedJobReachesTheQueueWithEveryPage) {
    const auto printer = MakeDefaultPrinter();
    ASSERT_TRUE(printer->Available());
    // The queue named Null is the private server's default one.
    EXPECT_EQ(dynamic_cast<win32::GdiPrinter&>(*printer).Queue(), L"Null");
    const auto device = printer->MakeDevice();
    // A printer's page: its own resolution, the margins at least 20 mm.
    const auto g = device->Geometry();
    // A screen has far fewer dots per inch, so this tells a printer's DC from a memory DC. The
    // 19.9 below leaves room for a margin rounded to whole device units.
    EXPECT_GE(device->DotsPerInch(), 300);
    EXPECT_GE(g.paintLeft * g.millimetresPerUnit, 19.9);
    const std::string text = ManyLines(200);
    // The widths come from the device that will print, so the line and page breaks fit its font
    // and resolution. The callback holds device by reference and must not outlive it.
    printing::CharWidths widths([&device](std::uint16_t code) { return device->CharWidth(code); });
    const auto layout = printing::LayOutText(text, PageMetricsOf(*device), widths);
    ASSERT_GE(layout.PageCount(), 3u);

    // The spool also holds the jobs of earlier tests, so a test compares with the count taken
    // before its own job.
    const std::size_t before = Jobs().size();
    ASSERT_TRUE(device->BeginJob(cp932::Encode(u"日本語.txt"), "ranvel"));
    ASSERT_TRUE(PutPages(*device, text, layout));
    ASSERT_TRUE(device->FinishJob());
    // The job may show up in the spool some time after FinishJob returns, hence the wait.
    const auto jobs = JobsOnceThere(before + 1);
    ASSERT_EQ(jobs.size(), before + 1);
    // The driver writes one such comment at the start of a line for each page; the colon and space
    // keep the "%%Pages:" total from being counted.
    EXPECT_EQ(Count(jobs.back(), "\n%%Page: "), layout.PageCount());
    // The title in the system's code page, as the driver escapes its bytes.
    if (GetACP() == 932) {
        // PostScript strings give bytes outside ASCII in octal: \223\372 is 0x93 0xFA (日), \226{
        // is 0x96 0x7B (本), whose second byte is a plain brace, and \214\352 is 0x8C 0xEA (語).
        // Another system code page would give other bytes, so the check is made for 932 alone.
        EXPECT_EQ(Count(jobs.back(), "\n%%Title: (\\223\\372\\226{\\214\\352.txt)"), 1u);
    }
}

// The glyphs each page of a job shows, as the font's glyph indices: Wine's driver sends a
// Japanese font's glyphs by index ("/name index def" once, then "/name glyphshow"), with no map
// back to characters, so the text of a job is read as glyphs.
std::vector<std::vector<WORD>> GlyphsOfPages(const std::string& job) {
    // The first pass over the job collects the index defined for each glyph name; the second
    // follows the pages and looks the names up.
    std::map<std::string, WORD> indices;
    const std::regex definition(R"(\n /(\S+) (\d+) def\n)");
    for (std::sregex_iterator it(job.begin(), job.end(), definition), end; it != end; ++it)
        indices[(*it)[1]] = static_cast<WORD>(std::stoi((*it)[2]));
    std::vector<std::vector<WORD>> pages;
    // One expression finds both page starts and shown glyphs, so the matches come in the order of
    // the job and a glyph belongs to the last page started. Group 1 takes part in the match for a
    // glyph but not for a page start.
    const std::regex shown(R"(\n%%Page: |\n/(\S+) glyphshow)");
    // A page start opens an empty list, so a page without text still counts. A glyph before the
    // first page is dropped, and a name without a definition reads as index 0.
    for (std::sregex_iterator it(job.begin(), job.end(), shown), end; it != end; ++it) {
        if (!(*it)[1].matched)
            pages.emplace_back();
        else if (!pages.empty())
            pages.back().push_back(indices[(*it)[1]]);
    }
    return pages;
}

TEST_F(GdiQueue, TheJobCarriesTheTextOfEachPageExact) {
    const auto printer = MakeDefaultPrinter();
    const auto device = printer->MakeDevice();
    // The last line mixes half-width katakana, full-width characters and a circled digit, and has
    // no line break after it.
    const std::string text = ManyLines(90) + cp932::Encode(u"ｶﾀｶﾅと①、最後の行");
    printing::CharWidths widths([&device](std::uint16_t code) { return device->CharWidth(code); });
    const auto layout = printing::LayOutText(text, PageMetricsOf(*device), widths);
    ASSERT_GE(layout.PageCount(), 2u);
    const std::size_t before = Jobs().size();
    ASSERT_TRUE(device->BeginJob("text", "ranvel"));
    ASSERT_TRUE(PutPages(*device, text, layout));
    ASSERT_TRUE(device->FinishJob());
    const auto jobs = JobsOnceThere(before + 1);
    ASSERT_EQ(jobs.size(), before + 1);

    // The glyphs of each page's lines in the printer's font.
    const HDC dc = reinterpret_cast<HDC>(win32::DeviceDc(*device));
    // The expected glyphs are asked of the same DC that printed, as glyph indices mean something
    // only within one font.
    std::vector<std::vector<WORD>> expected(layout.PageCount());
    for (std::size_t n = 0; n < layout.PageCount(); ++n) {
        for (const printing::TextLine& line : layout.Page(n)) {
            const std::u16string chars =
                cp932::Decode(std::string_view(text).substr(line.begin, line.end - line.begin));
            std::vector<WORD> glyphs(chars.size());
            // This gives one index per UTF-16 unit, which suits Cp932 text because none of its
            // characters needs a surrogate pair.
            GetGlyphIndicesW(dc, reinterpret_cast<const wchar_t*>(chars.data()),
                             static_cast<int>(chars.size()), glyphs.data(), 0);
            expected[n].insert(expected[n].end(), glyphs.begin(), glyphs.end());
        }
    }
    // Compared page by page, so a line that moved to another page fails even when the job's whole
    // text is right.
    EXPECT_EQ(GlyphsOfPages(jobs.back()), expected);
}

TEST_F(GdiQueue, AJobGivenUpNeverReachesTheQueue) {
    const auto printer = MakeNamedPrinter("Second", "CUPS:Second");
    ASSERT_TRUE(printer->Available());
    // Two jobs are given up and one is finished below, so the count may grow by one and no more.
    const std::size_t before = Jobs().size();
    {
        // The block ends the life of second while its job is still open; without it the drop would
        // come after the spool is checked.
        const auto device = printer->MakeDevice();
        ASSERT_TRUE(device->BeginJob("given up", "ranvel"));
        ASSERT_TRUE(device->BeginPage());
        device->PutText(0, 0, "page one");
        ASSERT_TRUE(device->FinishPage());
        // The job is given up with one page finished and another open, so neither may reach the
        // queue.
        ASSERT_TRUE(device->BeginPage());
        device->AbandonJob();
        // A device dropped in the middle of a job gives it up too.
        const auto second = printer->MakeDevice();
        ASSERT_TRUE(second->BeginJob("dropped", "ranvel"));
        ASSERT_TRUE(second->BeginPage());
    }
    // A finished job after them is the only one that arrives.
    const auto device = printer->MakeDevice();
    ASSERT_TRUE(device->BeginJob("finished", "ranvel"));
    ASSERT_TRUE(device->BeginPage() && device->FinishPage() && device->FinishJob());
    const auto jobs = JobsOnceThere(before + 1);
    // JobsOnceThere returns as soon as one job is there. The extra wait gives a job that should
    // have been dropped time to arrive, and the spool is then read afresh.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(Jobs().size(), before + 1);
    EXPECT_EQ(Count(jobs.back(), "%%Title: finished"), 1u);
}

TEST_F(GdiQueue, CancelInTheProgressBoxDropsTheJob) {
    const auto printer = MakeDefaultPrinter();
    const auto device = printer->MakeDevice();
    win32::ProgressBox box;
    const std::size_t before = Jobs().size();
    ASSERT_TRUE(device->BeginJob("cancelled", "ranvel"));
    bool cancelled = false;
    for (int page = 1; page <= 3 && !cancelled; ++page) {
        // Show is asked before a page is begun and returns false once Cancel was clicked, so the
        // loop never stops with a page open.
        if (!box.Show("Printing", "cancelled", page, 3, 0)) {
            cancelled = true;
            break;
        }
        // Pages one and two are printed in full. The click posted after page two is answered by
        // the Show for page three, which ends the loop with two finished pages to drop.
        ASSERT_TRUE(device->BeginPage());
        device->PutText(0, 0, "a page");
        ASSERT_TRUE(device->FinishPage());
        // The person clicks Cancel while the second page prints.
        if (page == 2)
            PostMessageW(
                GetDlgItem(reinterpret_cast<HWND>(box.Handle()), win32::ProgressBox::kCancelId),
                BM_CLICK, 0, 0);
    }
    box.Close();
    // Without this, a click that had no effect would let all three pages print and the test would
    // go on to check the wrong thing.
    ASSERT_TRUE(cancelled);
    device->AbandonJob();
    // A job that must not come cannot be waited for by count, so the test waits a fixed time and
    // looks once.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Jobs().size(), before);
}

TEST_F(GdiQueue, AQueueThatRefusesJobsIsTold) {
    const auto printer = MakeNamedPrinter("Refusing", "");
    const auto device = printer->MakeDevice();
    // The refusal may come at any step of the job, so the test asks just that one of them fails;
    // the chain stops at the first that does.
    const bool printed = device->BeginJob("refused", "ranvel") && device->BeginPage() &&
                         device->FinishPage() && device->FinishJob();
    EXPECT_FALSE(printed);
    ASSERT_TRUE(device->Failure());
    // The queue is at fault here, not an output file.
    EXPECT_FALSE(device->Failure()->file);
}

TEST_F(GdiQueue, AJobIntoAFileLeavesTheFileOrNothing) {
    const std::wstring path = TempPath(L"ranvel-gdi-queue.pdf");
    // A file left by an earlier run would make the check after the abandoned job fail.
    DeleteFileW(path.c_str());
    const std::string utf8(path.begin(), path.end()); // an ASCII path
    // The port is a full path ending in .pdf, so the job's output goes to that file although the
    // printer is a real queue.
    const auto printer = MakeNamedPrinter("Null", utf8);
    const std::size_t before = Jobs().size();
    {
        const auto device = printer->MakeDevice();
        ASSERT_TRUE(device->BeginJob("abandoned", "ranvel"));
        ASSERT_TRUE(device->BeginPage());
        device->AbandonJob();
    }
    // Giving up a job must leave no file behind, not even an empty one.
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    const auto device = printer->MakeDevice();
    ASSERT_TRUE(device->BeginJob("into a file", "ranvel"));
    ASSERT_TRUE(device->BeginPage() && device->FinishPage() && device->FinishJob());
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Jobs().size(), before) << "nothing went to the queue";
    DeleteFileW(path.c_str());

    // A file that cannot be made is told with its cause and its path.
    const std::wstring missing = TempPath(L"ranvel-no-such-folder\\out.pdf");
    const auto nowhere = MakeNamedPrinter("Null", std::string(missing.begin(), missing.end()));
    const auto failing = nowhere->MakeDevice();
    const bool started = failing->BeginJob("nowhere", "ranvel");
    ASSERT_TRUE(failing->Failure());
    ASSERT_TRUE(failing->Failure()->file);
    EXPECT_FALSE(started) << "told before any page is drawn";
    // Unlike a queue's failure, this one has its file part set, and it gives the path just as it
    // was passed in as the port.
    EXPECT_EQ(failing->Failure()->file->cause, textfile::Cause::BadPath);
    EXPECT_EQ(failing->Failure()->path, std::string(missing.begin(), missing.end()));
}

// Runs f on the dialog the next modal loop shows, found among the thread's windows.
void OnDialog(std::function<void(HWND)> f) {
    // The timer's callback is a plain function that cannot carry f, so f is kept in a static. One
    // dialog can be waited for at a time: a second call replaces the function.
    static std::function<void(HWND)> pending;
    pending = std::move(f);
    // Call this before the function that shows the dialog, since that one does not return until
    // the dialog closes. Its message loop is what runs the timer, every 100 ms until the dialog is
    // found.
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
        // "#32770" is the window class the system gives its dialogs.
        const auto dialog = reinterpret_cast<HWND>(ThreadWindowOfClass(L"#32770"));
        if (!dialog)
            return;
        // The timer is stopped before f runs, so f is called once even if it lets other messages
        // through.
        KillTimer(nullptr, timer);
        pending(dialog);
    });
}

// The print dialog's controls, as the system numbers them.
constexpr int kPagesRadio = 0x0422;
constexpr int kFromPage = 0x0480;
constexpr int kToPage = 0x0481;
constexpr int kCopies = 0x0482;
constexpr int kSetupPrinterList = 0x0470;

TEST_F(GdiQueue, ThePrintDialogsChoiceReachesThePrinter) {
    const auto printer = MakeDefaultPrinter();
    // Starts from one copy, so the 3 found at the end can only come from the dialog.
    printer->SetCopies(1, false);
    OnDialog([](HWND dialog) {
        CheckRadioButton(dialog, 0x0420, 0x0422, kPagesRadio);
        // CheckRadioButton just moves the mark; the dialog acts on the choice when it is told of a
        // click, so the notification is sent by hand.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kPagesRadio, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, kPagesRadio)));
        SetDlgItemInt(dialog, kFromPage, 2, FALSE);
        SetDlgItemInt(dialog, kToPage, 4, FALSE);
        SetDlgItemInt(dialog, kCopies, 3, FALSE);
        // Posted, not sent, so the dialog closes after this function has returned and not while it
        // is still using the dialog.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(win32::ChoosePrinter(*printer, false, 0)) << CommDlgExtendedError();
    EXPECT_EQ(printer->ChosenPages(), std::make_pair(2u, 4u));
    // The copies are the driver's (in the DEVMODE) or the program's.
    const auto& gdi = dynamic_cast<win32::GdiPrinter&>(*printer);
    // Without a DEVMODE there are no driver's copies to read, and the product below then takes 1
    // for them.
    const auto* mode =
        gdi.DevMode().empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(gdi.DevMode().data());
    // Either side may hold the 3: with FileCopies at 3 the product is 3 * 1, and with FileCopies
    // at 1 and dmCopies at 3 it is 1 * 3.
    EXPECT_EQ(printer->FileCopies() * (mode && printer->FileCopies() == 1 ? mode->dmCopies : 1), 3);

    // Cancelled: the printer stays as it was.
    OnDialog([](HWND dialog) {
        SetDlgItemInt(dialog, kCopies, 5, FALSE);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // The second dialog changes the copies and is then cancelled, so the call returns false and
    // the pages taken the first time must still be there.
    EXPECT_FALSE(win32::ChoosePrinter(*printer, false, 0));
    EXPECT_EQ(printer->ChosenPages(), std::make_pair(2u, 4u));
}

// A window of the seam that asks for nothing.
class QuietOwner final : public platform::native::WindowOwner,
                         public platform::native::Application {
public:
    // The answers are the neutral ones: zero, false or empty, so no key or shortcut is claimed and
    // nothing is added to the session. CommitSession alone answers true.
    std::intptr_t Send(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
    void Post(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
    void Notify(std::uint32_t) override {}
    void Command(std::uint32_t) override {}
    platform::native::CommandState QueryCommand(std::uint32_t) override { return {}; }
    bool TakesKeys() override { return false; }
    bool PreTranslateKey(const platform::native::KeyStroke&) override { return false; }
    bool ClaimsShortcut(const platform::native::KeyStroke&) override { return false; }
    platform::native::Colours ControlColours() override { return {}; }
    std::vector<platform::native::ContextMenuItem> ContextMenu() override { return {}; }
    void ContentsChanged() override {}
    std::vector<RecentFile> RecentFiles() override { return {}; }
    void Idle() override {}
    void EndWithoutAsking() override {}
    bool CommitSession(const std::function<bool()>&) override { return true; }
    void EndForLostDisplay() override {}
};

TEST_F(GdiQueue, TheSeamsPrintDialogIsOverItsWindowAndItsChoiceComesBack) {
    namespace platn = platform::native;
    // Declared before the session and the frame, which are both given it, so it is destroyed after
    // them.
    QuietOwner owner;
    const auto session = platn::StartSession(owner);
    platn::CreateParams params;
    params.kind = platn::WindowKind::Frame;
    params.style = WS_OVERLAPPEDWINDOW;
    params.rect = {0, 0, 640, 480};
    const auto frame = platn::MakeWindow(owner, params, nullptr);
    ASSERT_NE(frame, nullptr);
    frame->Show(true);
    // The seam's window does not show its HWND, so it is taken from the native window beneath, to
    // be compared with the dialog's owner.
    const HWND frameHwnd = win32::BaseOf(frame.get())->Handle();
    const auto dialogs = platn::MakeDialogs();
    const auto printer = MakeDefaultPrinter();

    // The order matters: the first pass takes pages 2 to 4, and the second types 3 to 4 and
    // cancels, so a choice wrongly kept would show as a 3.
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take);
        static HWND over;
        static bool taking;
        // A static is initialised just once, so it is cleared on each pass; otherwise the second
        // could succeed with the owner found in the first.
        over = nullptr;
        taking = take;
        OnDialog([](HWND dialog) {
            // Read while the dialog is open, because the owner can no longer be asked for once its
            // window is gone.
            over = GetWindow(dialog, GW_OWNER);
            CheckRadioButton(dialog, 0x0420, 0x0422, kPagesRadio);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kPagesRadio, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, kPagesRadio)));
            SetDlgItemInt(dialog, kFromPage, taking ? 2 : 3, FALSE);
            SetDlgItemInt(dialog, kToPage, 4, FALSE);
            PostMessageW(dialog, WM_COMMAND, taking ? IDOK : IDCANCEL, 0);
        });
        EXPECT_EQ(dialogs->ChoosePrinter(*printer, false, {}, frame.get()), take);
        EXPECT_EQ(over, frameHwnd);
        // Cancelled, the printer keeps the choice taken before.
        EXPECT_EQ(printer->ChosenPages(), std::make_pair(2u, 4u));
    }
}

TEST_F(GdiQueue, PrintSetupChoosesTheQueue) {
    const auto printer = MakeDefaultPrinter();
    OnDialog([](HWND dialog) {
        const HWND list = GetDlgItem(dialog, kSetupPrinterList);
        // The -1 makes the search start at the top of the list. Selecting by message does not
        // notify the dialog, so the change is reported to it by the next call.
        SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(L"Second"));
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kSetupPrinterList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(win32::ChoosePrinter(*printer, true, 0)) << CommDlgExtendedError();
    EXPECT_EQ(dynamic_cast<win32::GdiPrinter&>(*printer).Queue(), L"Second");
    // The device is made after the dialog, so that it is made for the queue just chosen.
    const auto device = printer->MakeDevice();
    EXPECT_TRUE(device->BeginJob("on the second queue", "ranvel"));
    // The job was begun to show that the chosen queue takes one; giving it up keeps it out of the
    // spool that other tests count.
    device->AbandonJob();
}

} // namespace
