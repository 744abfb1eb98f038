// The print preview's window under Wine: it draws the model's pages (each once, from the
// device's own layout), its buttons' texts and states and its status line follow the model, and
// run modally it ends with the model, giving its owner back.

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "platform/native/Preview.h"
#include "platform/text/Cp932.h"
#include "platform/win32/print/GdiPrint.h"
#include "platform/win32/print/PrintDialogs.h"
#include "tests/platform/print/GdiPrintFixture.h"

namespace {

using platform::native::PreviewModel;
using Button = PreviewModel::Button;

std::u16string TextOf(std::uintptr_t window) {
    wchar_t text[256] = {};
    // The buffer holds 255 characters and the end mark, so a longer text would come back cut off.
    GetWindowTextW(reinterpret_cast<HWND>(window), text, 256);
    return std::u16string(text, text + wcslen(text));
}

HWND ThreadsPreview() {
    return reinterpret_cast<HWND>(ThreadWindowOfClass(L"RanvelPrintPreview"));
}

class PreviewWindowTest : public ::testing::Test {
protected:
    PreviewWindowTest()
        : device(win32::MakeGdiDevice(reinterpret_cast<std::uintptr_t>(CreateCompatibleDC(nullptr)),
                                      true)) {
        // Three pages, each line naming its page.
        const Printed probe = PrintThroughMetafiles(*device, "x");
        // The lines that fit on a page depend on the font and the device, so a one-letter text is
        // laid out first to learn the number.
        const std::size_t perPage = probe.layout.linesPerPage;
        for (std::size_t i = 0; i < 3 * perPage; ++i)
            text += cp932::Encode(u"頁") + std::to_string(i / perPage + 1) + "\r\n";
        layout = PrintThroughMetafiles(*device, text).layout;
    }

    // The first line of each page the window paints now.
    std::set<std::u16string> PagesPainted(const win32::PreviewWindow& window) {
        // The window paints into a metafile instead of the screen, so the text can be read back
        // from the records. All lines of a page have the same text, so the set ends up with one
        // entry for each page painted.
        const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        window.PaintPages(reinterpret_cast<std::uintptr_t>(dc));
        // Closing the DC is what yields the metafile, which must then live until its runs have
        // been read.
        const HENHMETAFILE metafile = CloseEnhMetaFile(dc);
        std::set<std::u16string> pages;
        for (const DrawnRun& run : RunsOfMetafile(reinterpret_cast<std::uintptr_t>(metafile)))
            pages.insert(run.text);
        DeleteEnhMetaFile(metafile);
        return pages;
    }

    std::function<void(int)> DrawPage() {
        return [this](int page) {
            // The window counts pages from 1 and PutPage from 0. The returned function holds this,
            // so it must not outlive the fixture.
            ++draws[page];
            PutPage(*device, text, layout, static_cast<std::size_t>(page - 1));
        };
    }

    void Click(const win32::PreviewWindow& window, Button button) {
        // Sent, not posted, so the click has been handled when this returns and the tests can
        // check the window straight away.
        SendMessageW(reinterpret_cast<HWND>(window.ButtonHandle(button)), BM_CLICK, 0, 0);
    }

    bool IsEnabled(const win32::PreviewWindow& window, Button button) {
        return IsWindowEnabled(reinterpret_cast<HWND>(window.ButtonHandle(button))) != FALSE;
    }

    std::unique_ptr<platform::native::PrintDevice> device;
    std::string text;
    printing::TextLayout layout;
    // How often the window asked for each page, by its number from 1. Page 2 is painted in three
    // views of the first test and must still count 1, which shows that the window keeps what was
    // drawn.
    std::map<int, int> draws;
};

TEST_F(PreviewWindowTest, DrawsTheModelsPagesAndFollowsItsButtons) {
    // The text ends with a line break after the last full page, and that must not open a fourth.
    ASSERT_EQ(layout.PageCount(), 3u);
    PreviewModel model(device->Geometry(), 3, 1);
    win32::PreviewWindow window(model, *device, DrawPage(), 0);
    ASSERT_TRUE(window.Handle());
    for (const Button button : PreviewModel::kButtons) {
        SCOPED_TRACE(static_cast<int>(button));
        // The expected texts and states come from the model itself, so this checks that the window
        // copies them, whatever they are.
        EXPECT_EQ(TextOf(window.ButtonHandle(button)), cp932::DecodeAnsi(model.Text(button)));
        EXPECT_EQ(IsEnabled(window, button), model.Enabled(button));
    }
    EXPECT_FALSE(IsEnabled(window, Button::Prev));
    EXPECT_EQ(TextOf(window.StatusHandle()), u"Page 1");
    EXPECT_EQ(PagesPainted(window), std::set<std::u16string>{u"頁1"});

    Click(window, Button::Next);
    EXPECT_EQ(model.CurrentPage(), 2);
    EXPECT_TRUE(IsEnabled(window, Button::Prev));
    EXPECT_EQ(TextOf(window.StatusHandle()), u"Page 2");
    EXPECT_EQ(PagesPainted(window), std::set<std::u16string>{u"頁2"});

    // From page 2 the two-page view shows 2 and 3. Page 3 is the last, so Next is disabled
    // although the current page is still 2.
    Click(window, Button::Pages);
    EXPECT_EQ(TextOf(window.ButtonHandle(Button::Pages)), u"&One Page");
    EXPECT_EQ(TextOf(window.StatusHandle()), u"Pages 2-3");
    EXPECT_FALSE(IsEnabled(window, Button::Next));
    EXPECT_EQ(PagesPainted(window), (std::set<std::u16string>{u"頁2", u"頁3"}));

    // Zooming in goes back to a single page, the current one, and the choice between one and two
    // pages is disabled meanwhile.
    Click(window, Button::ZoomIn);
    EXPECT_FALSE(IsEnabled(window, Button::Pages));
    EXPECT_TRUE(IsEnabled(window, Button::ZoomOut));
    EXPECT_EQ(PagesPainted(window), std::set<std::u16string>{u"頁2"});

    // Each page is drawn once, however often it is shown.
    EXPECT_EQ(draws, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    // Ended is empty while the preview runs, and holds the outcome once a button has ended it.
    EXPECT_FALSE(window.Ended());
    Click(window, Button::Close);
    EXPECT_EQ(window.Ended(), PreviewModel::Outcome::Close);
}

TEST_F(PreviewWindowTest, RunModallyItEndsWithTheModelAndGivesItsOwnerBack) {
    for (const Button end : {Button::Print, Button::Close}) {
        SCOPED_TRACE(static_cast<int>(end));
        const HWND owner =
            CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                            300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        PreviewModel model(device->Geometry(), 3, 2);
        // The timer's callback cannot capture, so it shares these statics with the test; they are
        // set anew on each pass because their initialisation would run just once.
        static Button clicked;
        static bool ownerDisabled;
        clicked = end;
        ownerDisabled = false;
        // Set before RunPreview, which does not return until the preview has ended; the timer
        // fires inside its message loop and tries again every 50 ms until the preview's window
        // exists.
        SetTimer(owner, 1, 50, [](HWND over, UINT, UINT_PTR timer, DWORD) {
            const HWND preview = ThreadsPreview();
            if (!preview)
                return;
            // Stopped before the click is posted, so that the button is not clicked a second time.
            KillTimer(over, timer);
            // This has to be read while the preview is open, as the owner is enabled again by the
            // time RunPreview returns.
            ownerDisabled = !IsWindowEnabled(over);
            // The buttons' control ids start at 100, so Print is 100 and Close is 106.
            const int index = clicked == Button::Print ? 0 : 6;
            PostMessageW(GetDlgItem(preview, 100 + index), BM_CLICK, 0, 0);
        });
        const bool printed =
            win32::RunPreview(model, *device, DrawPage(), reinterpret_cast<std::uintptr_t>(owner));
        EXPECT_EQ(printed, end == Button::Print);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(owner));
        // A preview still there would also be found by the timer of the next pass, which would
        // click on the wrong window.
        EXPECT_FALSE(ThreadsPreview());
        DestroyWindow(owner);
    }
}

} // namespace
