// The print layout as a table: each text laid out on a small page of whole-number widths, the
// lines and page breaks compared whole.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/PrintLayout.h"
#include "platform/text/Cp932.h"

namespace {

using printing::CharWidths;
using printing::LayOutText;
using printing::PageMetrics;
using printing::TextLayout;

// The value must exist: a text that cannot be converted ends the test with an exception rather
// than giving wrong bytes.
std::string Bytes(std::string_view utf8) {
    return cp932::FromUtf8(utf8).value();
}

// Lines joined by "|", pages by " / "; bytes that are no character as \xNN.
std::string Show(std::string_view text, const TextLayout& layout) {
    std::string shown;
    for (std::size_t p = 0; p < layout.PageCount(); ++p) {
        if (p > 0)
            shown += " / ";
        bool first = true;
        for (const printing::TextLine& line : layout.Page(p)) {
            if (!first)
                shown += "|";
            first = false;
            const std::string_view bytes = text.substr(line.begin, line.end - line.begin);
            // A line is decoded as a whole, so one invalid byte sends all of it through the byte
            // loop. There bytes below 0x80 stay readable and the others turn to hex: 0x85 0x40
            // shows as \x85@.
            if (const auto utf8 = cp932::ToUtf8(bytes)) {
                shown += *utf8;
            } else {
                for (const char c : bytes) {
                    const auto b = static_cast<unsigned char>(c);
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", b);
                    shown += b < 0x80 ? std::string(1, c) : std::string(hex);
                }
            }
        }
    }
    return shown;
}

// Half-width characters are 1 wide, double-byte ones 2, "W" 3; ten to a line, three lines to a
// page, tab stops every 4.
double TestWidth(std::uint16_t code) {
    // W comes first because its code is below 0xFF and would otherwise count as 1 wide.
    if (code == 'W')
        return 3;
    return code > 0xFF ? 2 : 1;
}
// A height of 3.5 leaves half a line over, so the tests also check that only whole lines count: a
// fourth line opens the next page.
constexpr PageMetrics kPage{.width = 10, .height = 3.5, .lineHeight = 1, .tabWidth = 4};

TEST(PrintLayout, BreaksLinesAndPagesWhereThePrinterWould) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // In "abcdefghWx" eight letters and a W make 11, more than 10, so W moves down. In
    // "a\tb\tc\td" the letters sit at 0, 4 and 8; the third tab would lead to 12, so d starts a
    // new line and that tab belongs to neither line.
    const Case cases[] = {
        {"short lines", "ab\r\ncd", "ab|cd"},
        {"a line exactly the page width", "0123456789", "0123456789"},
        {"one character wider", "0123456789a", "0123456789|a"},
        {"a long line without white space", "abcdefghijklmnopqrstuvwxy",
         "abcdefghij|klmnopqrst|uvwxy"},
        {"a break after the last white space that fits", "abc defg hijk", "abc defg |hijk"},
        {"white space at the break is skipped", "abcdefghij   klm", "abcdefghij|klm"},
        {"white space that fits, then a word that does not", "abcdefghi   jk", "abcdefghi |jk"},
        {"a wide character ends its line early", "abcdefghWx", "abcdefgh|Wx"},
        {"tabs reach the next stop", "a\tb\tc\td", "a\tb\tc|d"},
        {"a tab at a stop goes to the next one", "abcd\tx", "abcd\tx"},
        {"CR LF and lone LF end lines", "ab\r\ncd\nef", "ab|cd|ef"},
        {"a lone CR ends a line", "ab\rcd", "ab|cd"},
        {"empty lines stay", "a\r\n\r\nb", "a||b"},
        {"a final line break adds no line", "ab\r\n", "ab"},
        {"a page ending mid-paragraph", "aaaaaaaaaabbbbbbbbbbccccccccccdd\r\nee",
         "aaaaaaaaaa|bbbbbbbbbb|cccccccccc / dd|ee"},
        {"double-byte characters are never split", Bytes("あいうえおか"), "あいうえお|か"},
        {"a double-byte character does not fit in the last column", "a" + Bytes("あいうえお"),
         "aあいうえ|お"},
        {"a break at white space among double-byte characters", Bytes("あいう えおか"),
         "あいう |えおか"},
        {"invalid bytes are single characters", "abcdefghi\x81\r\n\x82", "abcdefghi\\x81|\\x82"},
        {"an undefined pair is one double-byte character", "abcdefghi\x85\x40", "abcdefghi|\\x85@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CharWidths keeps what it has measured, so each case gets its own and depends on no
        // earlier one.
        CharWidths widths(TestWidth);
        EXPECT_EQ(Show(c.text, LayOutText(c.text, kPage, widths)), c.expected);
    }
}

TEST(PrintLayout, AnEmptyTextIsOneBlankPage) {
    // The empty text still gets a line, and the break in the second text ends that line without
    // opening another.
    for (const std::string text : {"", "\r\n"}) {
        SCOPED_TRACE(text.size());
        CharWidths widths(TestWidth);
        const TextLayout layout = LayOutText(text, kPage, widths);
        EXPECT_EQ(layout.PageCount(), 1u);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].begin, layout.lines[0].end);
    }
}

TEST(PrintLayout, APageTooShortForOneLineStillHoldsOne) {
    CharWidths widths(TestWidth);
    // No whole line fits into half a unit. Without a minimum of one line per page the layout could
    // place nothing.
    const PageMetrics tiny{.width = 10, .height = 0.5, .lineHeight = 1, .tabWidth = 4};
    EXPECT_EQ(Show("a\r\nb", LayOutText("a\r\nb", tiny, widths)), "a / b");
}

TEST(PrintLayout, EachCharacterIsMeasuredOnce) {
    int measured = 0;
    CharWidths widths([&](std::uint16_t code) {
        ++measured;
        return TestWidth(code);
    });
    const std::string text = Bytes("あいうえお あいうえお\r\nあいう abc abc");
    LayOutText(text, kPage, widths);
    // The text has 22 characters besides its line break, but only nine different ones. The break
    // itself is not measured, or the count would be higher.
    EXPECT_EQ(measured, 9); // あいうえお, space, a, b, c
}

TEST(PrintLayout, RunsBetweenTabsStartAtTheirStops) {
    CharWidths widths(TestWidth);
    const std::string text = "ab\tc\t\td";
    std::string runs;
    // "ab" ends at 2 and its tab leads to 4; c ends at 5 and two tabs lead to 8, then 12. The
    // empty stretch between those tabs gives no run, and d may lie past the width of 10 because
    // this call breaks no lines.
    printing::ForEachRun(text, {0, static_cast<std::uint32_t>(text.size())}, kPage, widths,
                         [&](double x, std::string_view bytes) {
                             runs += std::to_string(static_cast<int>(x)) + ":" +
                                     std::string(bytes) + " ";
                         });
    EXPECT_EQ(runs, "0:ab 4:c 12:d ");
}

} // namespace
