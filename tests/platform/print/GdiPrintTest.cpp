// Printing on GDI under Wine: the pages the device draws into metafiles, laid out as the edit
// view lays them out, with the text exact whatever the system's code page; and a printer that
// does not exist.

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/PrintLayout.h"
#include "platform/text/Cp932.h"
#include "platform/win32/print/GdiPrint.h"
#include "tests/platform/print/GdiPrintFixture.h"

namespace {

using platform::native::PrintDevice;

// Test texts are written as UTF-16 literals and turned into Cp932 bytes here, because the layout
// and the device take text as bytes and a line's begin and end are byte offsets.
std::string Sj(std::u16string_view text) {
    return cp932::Encode(text);
}

// A device without a printer, on a memory DC: an A4 page at the screen's resolution.
std::unique_ptr<PrintDevice> MemoryDevice() {
    return win32::MakeGdiDevice(reinterpret_cast<std::uintptr_t>(CreateCompatibleDC(nullptr)),
                                true);
}

TEST(GdiDevice, PagesHoldTheLayoutsLinesWithTheirTextExact) {
    std::string text;
    for (int i = 1; i <= 150; ++i)
        text += Sj(u"行" + std::u16string(1, u'0' + i % 10) + u" 日本語の印刷、ｶﾀｶﾅ①") + "\r\n";
    // An undefined pair and a lone lead byte print as the codec decodes them.
    text += "\x85\x40 \x81";
    const auto device = MemoryDevice();
    const Printed printed = PrintThroughMetafiles(*device, text);

    // At least two pages are needed, or the loop below would not show that the vertical position
    // starts again at the top of a new page.
    ASSERT_GE(printed.layout.PageCount(), 2u);
    ASSERT_EQ(printed.pages.size(), printed.layout.PageCount());
    const auto geometry = device->Geometry();
    const double lineHeight = device->Metrics().height + device->Metrics().externalLeading;
    for (std::size_t n = 0; n < printed.pages.size(); ++n) {
        SCOPED_TRACE("page " + std::to_string(n + 1));
        const auto lines = printed.layout.Page(n);
        // The text has no tabs, so a line is drawn as one run and run i can be compared with line
        // i. The assertion stops the test before a wrong count leads to an index out of range.
        ASSERT_EQ(printed.pages[n].size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& run = printed.pages[n][i];
            const std::string bytes = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
            EXPECT_EQ(run.text, cp932::Decode(bytes));
            EXPECT_EQ(run.x, std::lround(geometry.paintLeft));
            // The offset is multiplied out in floating point and rounded once per line, so a
            // fractional line height does not add up a rounding error down the page.
            EXPECT_EQ(run.y, std::lround(geometry.paintTop + i * lineHeight));
        }
    }
    // A byte the codec cannot place comes back as U+F700 plus the byte: 0x85 0x40 gives U+F785
    // U+F740 and the lone 0x81 gives U+F781. With no line break after them, they are the last run
    // of the last page.
    EXPECT_EQ(printed.pages.back().back().text, u"\uF785\uF740 \uF781");
}

TEST(GdiDevice, TabsStopEveryEightAverageWidths) {
    const auto device = MemoryDevice();
    const Printed printed = PrintThroughMetafiles(*device, Sj(u"a\t日本\tb"));
    ASSERT_EQ(printed.pages.size(), 1u);
    const auto& runs = printed.pages[0];
    // The tabs draw nothing themselves; they split the line into three runs.
    ASSERT_EQ(runs.size(), 3u);
    const double tab = 8 * device->Metrics().averageWidth;
    const double left = device->Geometry().paintLeft;
    EXPECT_EQ(runs[1].text, u"日本");
    EXPECT_EQ(runs[1].x, std::lround(left + tab));
    // In average widths, "a" ends at 1, so the first tab goes to 8. The two full-width characters
    // take 4 and end at 12, so the second tab goes to 16.
    EXPECT_EQ(runs[2].x, std::lround(left + 2 * tab));
}

TEST(GdiDevice, MeasuresInAJapaneseFontWithTwentyMillimetreMargins) {
    const auto device = MemoryDevice();
    const HDC dc = reinterpret_cast<HDC>(win32::DeviceDc(*device));
    EXPECT_EQ(GetTextCharset(dc), SHIFTJIS_CHARSET);
    // Full width is twice half width in a Japanese font.
    const double half = device->CharWidth('a');
    EXPECT_GT(half, 0);
    EXPECT_EQ(device->CharWidth(0x82A0), 2 * half); // あ
    EXPECT_EQ(device->CharWidth(0xB1), half);       // ｱ
    EXPECT_EQ(device->Metrics().averageWidth, half);

    const auto g = device->Geometry();
    // Geometry is in device units, so this is the number of units in one millimetre. The margins
    // leave 210 - 2 * 20 = 170 by 297 - 2 * 20 = 257, and the tolerance of one unit absorbs
    // rounding.
    const double mm = 1 / g.millimetresPerUnit;
    EXPECT_NEAR(g.paperWidth, 210 * mm, 1);
    EXPECT_NEAR(g.paperHeight, 297 * mm, 1);
    EXPECT_NEAR(g.paintLeft, 20 * mm, 1);
    EXPECT_NEAR(g.paintTop, 20 * mm, 1);
    EXPECT_NEAR(g.paintWidth, 170 * mm, 1);
    EXPECT_NEAR(g.paintHeight, 257 * mm, 1);
    // About 10 points.
    EXPECT_NEAR(device->Metrics().height, 10.0 / 72 * device->DotsPerInch(), 4);
}

TEST(GdiPrinter, OneThatDoesNotExistStartsNoJob) {
    const auto printer = platform::native::MakeNamedPrinter("ranvel no such printer", "LPT1:");
    EXPECT_FALSE(printer->Available());
    // A device is made even for a missing printer; the error shows when a job is begun.
    const auto device = printer->MakeDevice();
    EXPECT_FALSE(device->BeginJob("doc", "ranvel"));
    ASSERT_TRUE(device->Failure());
    // A failure with no file part is the printer's own, as opposed to one of writing an output
    // file.
    EXPECT_FALSE(device->Failure()->file);
}

TEST(GdiPrinter, APortThatIsAPdfFileIsTheJobsOutput) {
    struct Case {
        const char* port;
        bool file;
    };
    // The extension matches in either case, but the path must be full, with a drive or a server
    // share: "a.pdf" alone stays a port name, and so does a full path ending in ".ps".
    for (const Case& c :
         {Case{"C:\\out\\a.PDF", true}, Case{"\\\\server\\share\\b.pdf", true},
          Case{"a.pdf", false}, Case{"C:\\out\\a.ps", false}, Case{"LPT1:", false}}) {
        SCOPED_TRACE(c.port);
        auto named = platform::native::MakeNamedPrinter("Queue", c.port);
        // The cast is to a reference, so a printer of another type throws and fails the test
        // instead of giving a null pointer.
        const auto& gdi = dynamic_cast<const win32::GdiPrinter&>(*named);
        EXPECT_EQ(gdi.Queue(), L"Queue");
        EXPECT_EQ(!gdi.OutputFile().empty(), c.file);
    }
}

} // namespace
