/*
 * Pins the rules that turn a text into a count, and a count and a limit into labels, a message
 * with its colour, and a refusal of input. Most tests are tables of input and exact result, with
 * the ends of the 32-bit range among them. LimitThreshold is also compared over wide ranges with a
 * recomputation in integers, so that its floating-point rounding is fixed to the last unit. The
 * remaining tests cover the text comparison that ignores a cut-off last character, the stop mode,
 * and the contrast of the message colour.
 */
#include "core/CountRules.h"

#include "core/LimitSettings.h"
#include "platform/text/Literal.h"

#include <gtest/gtest.h>

#include "tests/core/TestTexts.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(CountHalfWidth, CountsBytesUpToFirstZeroAndLabelsBothUnits) {
    struct Case {
        const char* name;
        CString text;
        std::int32_t count;
        CountLabels labels;
    };
    // The full-width figure is half the byte count with the fraction dropped: "aあ" is 1 + 2 = 3
    // bytes and shows 1, and the five bytes before the inner zero show 2.
    const Case cases[] = {
        {"ascii", "abc", 3, {"半角= 3"_cs, "全角= 1"_cs}},
        {"hiragana", "あいう"_cs, 6, {"半角= 6"_cs, "全角= 3"_cs}},
        {"half-width katakana", "ｱｲｳ"_cs, 3, {"半角= 3"_cs, "全角= 1"_cs}},
        {"ascii then hiragana", "aあ"_cs, 3, {"半角= 3"_cs, "全角= 1"_cs}},
        {"empty", "", 0, {"半角= 0"_cs, "全角= 0"_cs}},
        {"one line break", "\r\n", 2, {"半角= 2"_cs, "全角= 1"_cs}},
        {"three line breaks", "\r\n\r\n\r\n", 6, {"半角= 6"_cs, "全角= 3"_cs}},
        {"zero byte inside", std::string("abcde\0fgh"sv), 5, {"半角= 5"_cs, "全角= 2"_cs}},
        {"leading zero byte", std::string("\0abc"sv), 0, {"半角= 0"_cs, "全角= 0"_cs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountHalfWidth(c.text.View()), c.count);
        EXPECT_EQ(FormatCountLabels(CountHalfWidth(c.text.View())), c.labels);
    }
}

TEST(CountHalfWidth, FindsZeroByteAnywhereInALargeText) {
    // Vectorised scans work in blocks: a zero in the tail or right after a block must still stop.
    std::string text(1'048'575, 'x');
    EXPECT_EQ(CountHalfWidth(text), 1'048'575);
    // 15 and 16, like 63 and 64, lie on either side of a block edge, and 1,048,574 is the last
    // byte of the text.
    for (std::size_t at : {std::size_t{0}, std::size_t{15}, std::size_t{16}, std::size_t{63},
                           std::size_t{64}, std::size_t{1'048'574}}) {
        SCOPED_TRACE(at);
        // Each position starts from a clean copy; with one shared text the zero at 0 would stay
        // and make every later count 0.
        std::string withZero = text;
        withZero[at] = '\0';
        EXPECT_EQ(CountHalfWidth(withZero), static_cast<std::int32_t>(at));
    }
}

TEST(FormatCountLabels, TruncatesTheFullWidthHalf) {
    EXPECT_EQ(FormatCountLabels(7), (CountLabels{"半角= 7"_cs, "全角= 3"_cs}));
    EXPECT_EQ(FormatCountLabels(1), (CountLabels{"半角= 1"_cs, "全角= 0"_cs}));
    EXPECT_EQ(FormatCountLabels(1'048'575), (CountLabels{"半角= 1048575"_cs, "全角= 524287"_cs}));
}

TEST(LimitThreshold, KnownValues) {
    struct Case {
        std::int32_t limit;
        std::int32_t threshold;
    };
    // Four fifths of the limit, cut toward zero: 7 gives 5.6 and so 5, -7 gives -5. At the top the
    // single-precision factor shows: 0.8 × 2147483647 is about 1717986917.6, but the factor is
    // slightly above 0.8 and adds about 25.6, hence 1717986943.
    const Case cases[] = {{10, 8},
                          {50, 40},
                          {7, 5},
                          {5, 4},
                          {2, 1},
                          {1, 0},
                          {0, 0},
                          {-1, 0},
                          {-7, -5},
                          {-10, -8},
                          {kMaxInt, 1717986943},
                          {kMinInt, -1717986944}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(LimitThreshold(c.limit), c.threshold);
    }
}

// limit × 13421773 / 2^24 in integers: the exact product, rounded to a 53-bit significand (nearest,
// ties to even) as the double product is, then truncated toward zero.
std::int32_t ExactThreshold(std::int32_t limit) {
    constexpr std::int64_t kMantissa = 13'421'773; // 0x3F4CCCCD is this / 2^24
    // Nothing is rounded in this check: 13421773 is below 2^24, so a float holds it exactly, and
    // dividing by a power of two changes only the exponent.
    static_assert(std::bit_cast<float>(0x3F4CCCCDu) == static_cast<float>(kMantissa) / (1 << 24));
    // A limit of at most 2^31 in magnitude times a factor below 2^24 stays below 2^55, so 64 bits
    // are enough.
    const std::int64_t product = std::int64_t{limit} * kMantissa;
    // Rounding works on the magnitude so that both signs are treated alike; the sign comes back at
    // the end.
    std::uint64_t magnitude =
        product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const int width = std::bit_width(magnitude);
    // At most two bits are dropped. For the largest limit the product has 55 bits, unit is 4 and
    // rest is 3, so the magnitude goes up to the next multiple of 4; the shift below then yields
    // 1717986943.
    if (width > 53) {
        const int drop = width - 53;
        const std::uint64_t unit = std::uint64_t{1} << drop;
        const std::uint64_t rest = magnitude & (unit - 1);
        magnitude -= rest;
        // The lowest bit that is kept decides a tie: an odd value goes up, an even one stays.
        const bool odd = (magnitude >> drop) & 1;
        if (rest > unit / 2 || (rest == unit / 2 && odd))
            magnitude += unit;
    }
    // Shifting the magnitude cuts toward zero for both signs. Shifting a negative product instead
    // would round down, and -7 would give -6 rather than -5.
    const auto truncated = static_cast<std::int64_t>(magnitude >> 24);
    return static_cast<std::int32_t>(product < 0 ? -truncated : truncated);
}

::testing::AssertionResult ThresholdIsExact(std::int32_t limit) {
    // The second check needs no floating point. 13421773 × 5 is just one more than 4 × 2^24, so
    // below 2^24 the excess adds less than 0.2 to the result. The fraction of limit × 4 / 5 is at
    // most 0.8, so the whole part cannot move.
    const std::int32_t got = LimitThreshold(limit);
    if (got != ExactThreshold(limit))
        return ::testing::AssertionFailure() << "limit " << limit << " gave " << got;
    // Below 2^24 in magnitude the single-precision excess never shows.
    if (limit > -(1 << 24) && limit < (1 << 24) && got != std::int64_t{limit} * 4 / 5)
        return ::testing::AssertionFailure() << "limit " << limit << " gave " << got;
    return ::testing::AssertionSuccess();
}

TEST(LimitThreshold, MatchesExactComputationOverTheWholeRange) {
    for (std::int32_t limit = -100'000; limit <= 100'000; ++limit)
        ASSERT_TRUE(ThresholdIsExact(limit));
    // The counter has 64 bits because the last step goes past kMaxInt, which would overflow a
    // 32-bit one. The stride samples about 430,000 limits.
    for (std::int64_t limit = kMinInt; limit <= kMaxInt; limit += 9'973)
        ASSERT_TRUE(ThresholdIsExact(static_cast<std::int32_t>(limit)));
    // Near the ends, where the double product is inexact.
    for (std::int32_t k = 0; k < 100'000; ++k) {
        // k moves inward from both ends, so neither sum leaves the 32-bit range.
        ASSERT_TRUE(ThresholdIsExact(kMinInt + k));
        ASSERT_TRUE(ThresholdIsExact(kMaxInt - k));
        // Around 2^29 the product has 24 + 29 = 53 bits, the widest that a double holds without
        // rounding.
        ASSERT_TRUE(ThresholdIsExact((1 << 29) + k));
        ASSERT_TRUE(ThresholdIsExact(-(1 << 29) - k));
    }
}

TEST(EvaluateLimit, MessageAndColour) {
    struct Case {
        const char* name;
        std::int32_t limit;
        std::int32_t count;
        LimitMessage expected;
    };
    // The threshold of 50 is 40: counts below it are blue, 40 to 49 green, 50 black and anything
    // above red. For limit 1 the threshold is 0, so even an empty text is green. The extreme rows
    // need more than 32-bit signed arithmetic: 2147483647 over a limit of -2147483648 is
    // 4294967295.
    const Case cases[] = {
        {"50 of 50 left", 50, 0, {"あと半角 50文字／全角 25文字です。"_cs, kBlue}},
        {"below threshold", 50, 39, {"あと半角 11文字／全角 5文字です。"_cs, kBlue}},
        {"at threshold", 50, 40, {"あと半角 10文字／全角 5文字です。"_cs, kGreen}},
        {"above threshold", 50, 41, {"あと半角 9文字／全角 4文字です。"_cs, kGreen}},
        {"one left", 50, 49, {"あと半角 1文字／全角 0文字です。"_cs, kGreen}},
        {"exact", 50, 50, {"ちょうど指定文字になりました！"_cs, kBlack}},
        {"one over", 50, 51, {"半角 1文字／全角 0文字オーバーしました。"_cs, kRed}},
        {"three over", 50, 53, {"半角 3文字／全角 1文字オーバーしました。"_cs, kRed}},
        {"limit 1 empty: threshold 0", 1, 0, {"あと半角 1文字／全角 0文字です。"_cs, kGreen}},
        {"limit 2 empty", 2, 0, {"あと半角 2文字／全角 1文字です。"_cs, kBlue}},
        {"limit 2 count 1", 2, 1, {"あと半角 1文字／全角 0文字です。"_cs, kGreen}},
        {"limit 0 empty", 0, 0, {"ちょうど指定文字になりました！"_cs, kBlack}},
        {"limit 0 count 4", 0, 4, {"半角 4文字／全角 2文字オーバーしました。"_cs, kRed}},
        {"negative limit empty", -5, 0, {"半角 5文字／全角 2文字オーバーしました。"_cs, kRed}},
        {"negative limit count 3", -5, 3, {"半角 8文字／全角 4文字オーバーしました。"_cs, kRed}},
        {"smallest limit",
         kMinInt,
         1,
         {"半角 2147483649文字／全角 1073741824文字オーバーしました。"_cs, kRed}},
        {"smallest limit, largest count",
         kMinInt,
         kMaxInt,
         {"半角 4294967295文字／全角 2147483647文字オーバーしました。"_cs, kRed}},
        {"largest limit",
         kMaxInt,
         0,
         {"あと半角 2147483647文字／全角 1073741823文字です。"_cs, kBlue}},
        {"largest limit, one left",
         kMaxInt,
         kMaxInt - 1,
         {"あと半角 1文字／全角 0文字です。"_cs, kGreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EvaluateLimit(c.limit, c.count), c.expected);
    }
}

TEST(EvaluateLimit, UsesFullWidthSigns) {
    // ／ 81 5E, ！ 81 49, 。 81 42: a half-width look-alike would pass the table above unnoticed.
    const std::string remaining = EvaluateLimit(50, 0).text.Bytes();
    EXPECT_NE(remaining.find("\x81\x5E"), std::string::npos);
    EXPECT_TRUE(remaining.ends_with("\x81\x42"));
    EXPECT_TRUE(EvaluateLimit(50, 50).text.Bytes().ends_with("\x81\x49"));
    const std::string over = EvaluateLimit(50, 60).text.Bytes();
    EXPECT_NE(over.find("\x81\x5E"), std::string::npos);
    EXPECT_TRUE(over.ends_with("\x81\x42"));
}

TEST(MultiByteEqual, TrailingLoneLeadByteEndsTheText) {
    struct Case {
        const char* name;
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    // Whether a last byte is alone depends on reading from the start: in "\x81\x81" the second
    // byte completes a character, in "a\x81" it has no trail and is dropped. B1 is a whole
    // half-width katakana, so it counts as a difference.
    const Case cases[] = {
        {"same bytes", "abc", "abc", true},
        {"prefix", "ab", "abc", false},
        {"lone lead byte vs empty", "\x82", "", true},
        {"lone lead byte after a character", "\x82\xA0\x82", "\x82\xA0", true},
        {"both end in different lone lead bytes", "a\x81", "a\x9F", true},
        {"0x81 as a trail byte is kept", "\x81\x81", "\x81", false},
        {"whole character vs its lead", "\x82\xA0", "\x82", false},
        {"trail-range byte after ascii", "a\xE0", "a", true},
        {"half-width katakana is no lead byte", "a\xB1", "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MultiByteEqual(c.a, c.b), c.equal);
        // Swapping the arguments must not change the verdict.
        EXPECT_EQ(MultiByteEqual(c.b, c.a), c.equal);
    }
}

TEST(IsStopMode, OnlyTheStopText) {
    const std::string stop(kModeStop.View());
    struct Case {
        const char* name;
        std::string text;
        bool stop;
    };
    // A cut-off character at the end is ignored, any other addition is not. Seven of the eight
    // stop bytes leave three characters and a lone lead byte, which compare as three characters
    // and so do not match.
    const Case cases[] = {
        {"stop", stop, true},
        {"stop bytes", "\x92\xE2\x8E\x7E\x82\xB7\x82\xE9", true},
        {"stop with a lone lead byte after it", stop + "\x82", true},
        {"warn", std::string(kModeWarn.View()), false},
        {"empty", "", false},
        {"space after", stop + " ", false},
        {"space before", " " + stop, false},
        {"first two characters", "停止"_cs.Bytes(), false},
        {"stop cut inside its last character", stop.substr(0, 7), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsStopMode(c.text), c.stop);
    }
}

TEST(RefusesInput, StopModeAtOrOverTheLimit) {
    struct Case {
        const char* name;
        std::string_view mode;
        std::int32_t limit;
        std::int32_t count;
        bool refuses;
    };
    // Refusal needs the stop text and a count that has reached the limit, so 50 of 50 is refused
    // and a limit of zero or less refuses from the empty text on. With kMinInt and count 0 the
    // difference is 2^31, one more than a 32-bit signed value holds.
    const Case cases[] = {
        {"stop below", kModeStop, 50, 49, false},
        {"stop at", kModeStop, 50, 50, true},
        {"stop over", kModeStop, 50, 51, true},
        {"stop, limit 0, empty", kModeStop, 0, 0, true},
        {"stop, negative limit, empty", kModeStop, -3, 0, true},
        {"stop, smallest limit", kModeStop, kMinInt, 0, true},
        {"stop, largest limit", kModeStop, kMaxInt, 1'048'575, false},
        {"warn over", kModeWarn, 50, 51, false},
        {"warn, limit 0", kModeWarn, 0, 0, false},
        {"empty mode over", "", 50, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RefusesInput(c.mode, c.limit, c.count), c.refuses);
    }
}

TEST(ReadableOn, KeepsTheColourWhereItReadsAndLightensOrDarkensItWhereNot) {
    // Black on white is the largest ratio, (1 + 0.05) / (0 + 0.05) = 21, and a colour on itself is
    // 1.
    EXPECT_DOUBLE_EQ(ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(kBlue, kBlue), 1.0);
    EXPECT_NEAR(ContrastRatio(kBlue, RGB(255, 255, 255)), 8.59, 0.01);

    // Grey 119 is the tight face: white on it reaches only about 4.48 and black about 4.69, so
    // there the colour has to go darker to get to 4.5.
    const struct {
        const char* name;
        COLORREF face;
    } faces[] = {
        {"light face", RGB(239, 239, 239)},  {"white", RGB(255, 255, 255)},
        {"dark face", RGB(66, 66, 69)},      {"black", RGB(0, 0, 0)},
        {"middle grey", RGB(119, 119, 119)}, {"dark blue", RGB(0, 0, 128)},
    };
    for (const auto& f : faces) {
        SCOPED_TRACE(f.name);
        const COLORREF shown = ReadableOn(kBlue, f.face);
        EXPECT_GE(ContrastRatio(shown, f.face), 4.5);
        // Where blue already has enough contrast it must come back unchanged, not merely as some
        // other readable colour.
        if (ContrastRatio(kBlue, f.face) >= 4.5) {
            EXPECT_EQ(shown, kBlue);
        }
    }
    // On a dark face a light blue: blue kept whole, red and green raised alike.
    const COLORREF light = ReadableOn(kBlue, RGB(66, 66, 69));
    EXPECT_EQ(GetBValue(light), 255);
    EXPECT_EQ(GetRValue(light), GetGValue(light));
    // Plain white would pass the two checks above, with 255 in all three parts; this bound makes
    // sure that the result still looks blue.
    EXPECT_LT(GetRValue(light), 200);
}

} // namespace
