/*
 * Pins how the limit is read from text and written back, and how the stored mode text is matched
 * and spelled. Reading accepts any text and yields some number, so the table fixes what odd input
 * gives. FormatLimit is checked by feeding its output to ParseLimitText, and the mode texts are
 * compared as raw bytes.
 */
#include "core/LimitSettings.h"

#include "platform/text/Literal.h"

#include <gtest/gtest.h>

#include "tests/core/TestTexts.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(ParseLimitText, ClassicLocaleDecimal) {
    struct Case {
        const char* name;
        CString text;
        std::int32_t limit;
    };
    // White space, one sign, then digits up to the first other byte; without digits the result is
    // 0. Large values wrap modulo 2^32: 4294967295 becomes -1, and twenty nines, 10^20 - 1, leave
    // 0x630FFFFF. High bytes are neither white space nor digits, so full-width forms give 0.
    const Case cases[] = {
        {"plain", "50", 50},
        {"leading space, trailing letters", " 12abc", 12},
        {"every classic white space", "\t\n\v\f\r 9", 9},
        {"plus", "+5", 5},
        {"minus zero", "-0", 0},
        {"negative", "-7", -7},
        {"leading zeros", "007", 7},
        {"full-width digits", "１２"_cs, 0},
        {"full-width space first", "　5"_cs, 0},
        {"other high byte first",
         "\xA0"
         "5",
         0},
        {"space inside", "1 000", 1},
        {"hex prefix", "0x10", 0},
        {"exponent", "1e3", 1},
        {"empty", "", 0},
        {"letters", "abc", 0},
        {"two signs", "--5", 0},
        {"plus minus", "+-5", 0},
        {"space after sign", "- 5", 0},
        {"zero byte ends digits",
         std::string("12\x00"
                     "3",
                     4),
         12},
        {"largest", "2147483647", kMaxInt},
        {"wraps to smallest", "2147483648", kMinInt},
        {"smallest", "-2147483648", kMinInt},
        {"all ones", "4294967295", -1},
        {"wraps to zero", "4294967296", 0},
        {"minus wrapped", "-4294967297", -1},
        {"many digits", "99999999999999999999", 0x630FFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseLimitText(c.text.View()), c.limit);
    }
}

TEST(FormatLimit, PlainDecimalThatParsesBack) {
    EXPECT_EQ(FormatLimit(50), CString("50"));
    EXPECT_EQ(FormatLimit(-7), CString("-7"));
    EXPECT_EQ(FormatLimit(0), CString("0"));
    EXPECT_EQ(FormatLimit(kMinInt), CString("-2147483648"));
    // The 64-bit counter lets the final step pass kMaxInt without overflow.
    for (std::int64_t limit = kMinInt; limit <= kMaxInt; limit += 65'537) {
        const auto value = static_cast<std::int32_t>(limit);
        ASSERT_EQ(ParseLimitText(FormatLimit(value).View()), value);
    }
    EXPECT_EQ(ParseLimitText(FormatLimit(kMaxInt).View()), kMaxInt);
}

TEST(ModeIndexForDisplay, OnlyTheWarnTextShowsWarn) {
    const std::string warn(kModeWarn.View());
    struct Case {
        const char* name;
        std::string mode;
        int index;
    };
    // Index 0 needs the warn text, with at most a lone lead byte behind it; everything else, the
    // empty text included, shows index 1.
    const Case cases[] = {
        {"warn", warn, 0},
        {"warn with a lone lead byte after it", warn + "\x8C", 0},
        {"stop", std::string(kModeStop.View()), 1},
        {"empty", "", 1},
        {"other text", "abc", 1},
        {"warn with a space", warn + " ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ModeIndexForDisplay(c.mode), c.index);
    }
}

TEST(SettingTexts, ModeTextsAreTheirCodePageBytes) {
    // The stored mode must match what other copies of the program wrote, byte for byte.
    EXPECT_EQ(kModeWarn.View(), "\x8C\x78\x8D\x90\x82\xB7\x82\xE9"sv);
    // Both texts end in the same four bytes, so only the first four tell the modes apart.
    EXPECT_EQ(kModeStop.View(), "\x92\xE2\x8E\x7E\x82\xB7\x82\xE9"sv);
    EXPECT_EQ(kDefaultLimit, 50);
}

} // namespace
