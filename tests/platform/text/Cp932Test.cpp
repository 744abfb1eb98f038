// The codec's own rules: what enters as what, the lossless markers, and random round trips.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Cp932.h"
#include "platform/text/Cp932Decode.h"
#include "tests/platform/text/TestText.h"

namespace {

using namespace std::string_view_literals;
using cp932_test::FirstDifference;
using cp932_test::Hex;

// Checks the codec with tables of fixed cases and with random input from fixed seeds. A row of
// EncodeCase goes through Encode and EncodedLength together, and the decoding tests encode each
// result again, because every byte string has to survive the round trip. RandomLongBytes builds on
// RandomBytes and feeds the comparison of the decoding paths with the first of them. Further tests
// hold encoding by eights against encoding in short pieces, and cover limited buffers and the
// UTF-8 conversions that refuse or stop early. The last one covers the ANSI pair, which knows
// neither counterparts nor markers.
struct EncodeCase {
    const char* name;
    std::u16string_view text;
    std::string_view bytes;
};

// Comparing dumps makes a failure print codes instead of raw bytes. EncodedLength has to arrive at
// the same number without the bytes: for a, an emoji and b it is 3, although the text has four
// units.
void ExpectEncodes(const EncodeCase& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(cp932::Encode(c.text)), Hex(c.bytes));
    EXPECT_EQ(cp932::EncodedLength(c.text), c.bytes.size());
}

// A high surrogate followed by a low one is one character and gives one question mark; in the
// reverse order they are two characters and give two. The last row is no foreign sign: U+F782
// carries the byte 0x82, which Encode writes back as it was.
TEST(Cp932Encode, EntersForeignSignsAsTheirCounterpartsAndTheRestAsQuestionMarks) {
    const EncodeCase cases[] = {
        {"wave dash", u"\u301C", "\x81\x60"},
        {"double vertical line", u"\u2016", "\x81\x61"},
        {"minus sign", u"\u2212", "\x81\x7C"},
        {"cent sign", u"\u00A2", "\x81\x91"},
        {"pound sign", u"\u00A3", "\x81\x92"},
        {"not sign", u"\u00AC", "\x81\xCA"},
        {"em dash", u"\u2014", "\x81\x5C"},
        {"broken bar", u"\u00A6", "\xFA\x55"},
        {"e acute", u"caf\u00E9", "caf?"},
        {"hangul", u"\uD55C\uAE00", "??"},
        {"emoji is one character", u"a\U0001F600b", "a?b"},
        {"kanji beyond the BMP", u"\U00020BB7", "?"},
        {"lone high surrogate",
         u"a\xD83D"
         u"b",
         "a?b"},
        {"lone low surrogate", u"\xDE00", "?"},
        {"low before high", u"\xDE00\xD83D", "??"},
        {"high at the end", u"\xD83D", "?"},
        {"marker of a lead byte", u"\uF782", "\x82"},
    };
    for (const auto& c : cases)
        ExpectEncodes(c);
}

// A selector picks a further code of the character before it. U+FFE2 has two of them, so U+FE00
// gives 0xEE 0xF9 and U+FE01 gives 0xFA 0x54. A selector with nothing to pick becomes a question
// mark of its own and leaves the character's code alone. Among line breaks a CR joins only an LF
// directly after it: in CR CR LF the first CR is a break by itself and the rest is the second,
// four bytes in all.
TEST(Cp932Encode, JoinsLineBreaksAndVariationSelectorsWithWhatComesBefore) {
    const EncodeCase cases[] = {
        {"LF", u"a\nb", "a\r\nb"},
        {"CR", u"a\rb", "a\r\nb"},
        {"CR LF is one break", u"a\r\nb", "a\r\nb"},
        {"paragraph separator", u"a\u2029b", "a\r\nb"},
        {"LF CR is two breaks", u"\n\r", "\r\n\r\n"},
        {"CR CR LF", u"\r\r\n", "\r\n\r\n"},
        {"CR LF LF", u"\r\n\n", "\r\n\r\n"},
        {"markers of CR and LF", u"\uF70D\uF70A", "\r\n"},
        {"NEC row 13 duplicate", u"\u2252\uFE00", "\x87\x90"},
        {"selector the character lacks", u"\u2252\uFE01", "\x81\xE0?"},
        {"NEC-selected duplicate", u"\uFFE2\uFE00", "\xEE\xF9"},
        {"IBM duplicate", u"\uFFE2\uFE01", "\xFA\x54"},
        {"IBM kanji is preferred", u"\u7E8A", "\xFA\x5C"},
        {"NEC-selected kanji", u"\u7E8A\uFE00", "\xED\x40"},
        {"two selectors", u"\u2252\uFE00\uFE00", "\x87\x90?"},
        {"selector alone", u"\uFE00", "?"},
        {"selector after ASCII", u"a\uFE00", "a?"},
        {"selector after a line break", u"\n\uFE00", "\r\n?"},
    };
    for (const auto& c : cases)
        ExpectEncodes(c);
}

// A plain LF in the text stands for the two bytes CR LF, so a lone CR or LF needs a marker, or it
// would come back as two bytes. A lead byte before a byte outside the trail range is marked alone
// and the next byte is read afresh, which is how CR LF after 0x82 is still one line break. Where
// the second byte is in the range but the pair is undefined, as in 0x82 0x40, both bytes are
// marked.
TEST(Cp932Decode, KeepsEveryByteThatIsNoCharacter) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::u16string_view text;
    };
    const Case cases[] = {
        {"lead at the end", "a\x82", u"a\uF782"},
        {"lead before a space", "\x82 a", u"\uF782 a"},
        {"lead before DEL", "\x82\x7F", u"\uF782\x7F"},
        {"lead before 0xFD", "\x82\xFD", u"\uF782\uF8F1"},
        {"lead before CR LF", "\x82\r\n", u"\uF782\n"},
        {"lead before a zero byte", "\x82\0a"sv, u"\uF782\0a"sv},
        {"undefined pair", "\x82\x40", u"\uF782\uF740"},
        {"undefined pair of leads", "\x85\x85", u"\uF785\uF785"},
        {"lone CR", "a\rb", u"a\uF70Db"},
        {"lone LF", "a\nb", u"a\uF70Ab"},
        {"CR LF", "a\r\nb", u"a\nb"},
        {"CR CR LF", "\r\r\n", u"\uF70D\n"},
        {"LF CR", "\n\r", u"\uF70A\uF70D"},
        {"preferred code", "\x81\xE0", u"\u2252"},
        {"NEC row 13", "\x87\x90", u"\u2252\uFE00"},
        {"IBM code after NEC row 13", "\xFA\x4A", u"\u2160\uFE00"},
        {"NEC-selected, first of two", "\xEE\xF9", u"\uFFE2\uFE00"},
        {"IBM, second of two", "\xFA\x54", u"\uFFE2\uFE01"},
        {"NEC-selected kanji", "\xED\x40", u"\u7E8A\uFE00"},
        {"single bytes beyond ASCII", "\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string text = cp932::Decode(c.bytes);
        EXPECT_EQ(Hex(text), Hex(c.text));
        // The way back holds for further codes too: 0x87 0x90 decodes to U+2252 with a selector,
        // and without that selector it would return as 0x81 0xE0.
        EXPECT_EQ(Hex(cp932::Encode(text)), Hex(c.bytes));
        EXPECT_EQ(cp932::EncodedLength(text), c.bytes.size());
    }
}

// Bytes chosen to hit the awkward cases often: lead bytes, CR and LF, bytes outside the trail
// range, single bytes that are no ASCII.
std::string RandomBytes(std::mt19937& random) {
    static constexpr unsigned char kAwkward[] = {0x0D, 0x0A, 0x0D, 0x0A, 0x00, 0x20, 0x3F, 0x40,
                                                 0x7F, 0x80, 0xA0, 0xFC, 0xFD, 0xFE, 0xFF};
    std::uniform_int_distribution<int> length(0, 40), kind(0, 9), any(0, 255);
    // A length of zero is possible, so the empty string is tested as well.
    std::string bytes(length(random), '\0');
    for (char& b : bytes) {
        // Of ten bytes on average three come from the lower lead range, one from the upper, two
        // from the awkward list and four from anywhere. Lead bytes therefore often meet each
        // other, a fitting trail byte or one that cannot follow them.
        switch (kind(random)) {
        case 0:
        case 1:
        case 2:
            b = static_cast<char>(std::uniform_int_distribution<int>(0x81, 0x9F)(random));
            break;
        case 3:
            b = static_cast<char>(std::uniform_int_distribution<int>(0xE0, 0xFC)(random));
            break;
        case 4:
        case 5:
            // Both bounds of the distribution are included, hence the size less one.
            b = static_cast<char>(kAwkward[std::uniform_int_distribution<std::size_t>(
                0, std::size(kAwkward) - 1)(random)]);
            break;
        default:
            b = static_cast<char>(any(random));
        }
    }
    return bytes;
}

TEST(Cp932Decode, RandomBytesComeBackExactly) {
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 random(932);
    for (int n = 0; n < 50000; ++n) {
        const std::string bytes = RandomBytes(random);
        const std::u16string text = cp932::Decode(bytes);
        ASSERT_EQ(cp932::Encode(text), bytes) << Hex(bytes) << "-> " << Hex(text);
        ASSERT_EQ(cp932::EncodedLength(text), bytes.size()) << Hex(text);
        // ToUtf8 gives nothing for bytes that are not well formed, such as a lead byte at the end,
        // so this way back is checked only where there is a result.
        if (auto utf8 = cp932::ToUtf8(bytes)) {
            ASSERT_EQ(cp932::FromUtf8(*utf8), bytes) << Hex(bytes);
        }
    }
}

// Texts that cross the blocks of the vector decoders in every way: runs of lead bytes longer
// than a block (where one byte more or less turns every pair after it), a pair or a CR LF split
// by a block's edge, long ASCII runs, a lead byte at the very end.
std::string RandomLongBytes(std::mt19937& random) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(random); };
    std::string bytes;
    const int pieces = pick(0, 12);
    for (int k = 0; k < pieces; ++k) {
        switch (pick(0, 5)) {
        case 0: // lead bytes, each a trail byte as well
            // One byte value is drawn and repeated up to 150 times, which can span more than two
            // blocks of 64 bytes.
            bytes.append(static_cast<std::size_t>(pick(1, 150)),
                         static_cast<char>(pick(0, 1) ? pick(0x81, 0x9F) : pick(0xE0, 0xFC)));
            break;
        case 1:
            for (int n = pick(1, 70); n > 0; --n)
                bytes += static_cast<char>(pick(0x20, 0x7E));
            break;
        case 2:
            // Half of these pieces are CR LF, a quarter a lone CR and a quarter a lone LF.
            bytes += pick(0, 1) ? "\r\n" : pick(0, 1) ? "\r" : "\n";
            break;
        case 3: { // up to the edge of the next block, or a byte or two short of it or past it
            // The number of bytes missing to the next multiple of 64: with 70 bytes written it is
            // 58. The outer remainder turns 64 into 0 when the text already ends on an edge.
            const int edge = static_cast<int>((64 - bytes.size() % 64) % 64);
            // With 58 missing, 56 to 59 letters are added, so the next piece starts two bytes
            // before the edge, one before, on it or one past it. On an edge the sum can be
            // negative, and without the max the cast would turn it into a huge length.
            bytes.append(static_cast<std::size_t>(std::max(0, edge + pick(-2, 1))), 'a');
            break;
        }
        default:
            bytes += RandomBytes(random);
        }
    }
    return bytes;
}

// The first path is the reference, so the list must not be empty. Its text is encoded back before
// the comparison, because paths that agreed on a wrong text would otherwise pass.
TEST(Cp932Decode, EveryWayOfDecodingGivesThePortableText) {
    const auto paths = cp932::detail::DecodePaths();
    std::mt19937 random(64);
    for (int n = 0; n < 20000; ++n) {
        const std::string bytes = RandomLongBytes(random);
        const std::u16string text = paths.front().decode(bytes);
        ASSERT_EQ(cp932::Encode(text), bytes) << Hex(bytes);
        for (const auto& path : paths)
            ASSERT_EQ(FirstDifference(path.decode(bytes), text), "")
                << path.name << ": " << Hex(bytes);
    }
}

TEST(Cp932Encode, LengthMatchesEncodeForRandomTexts) {
    // Units whose bytes depend on their neighbours, with plain ones between them.
    static constexpr char16_t kAwkward[] = {u'\r',  u'\n',  0x2029, 0xD83D, 0xDE00, 0xDBFF, 0xDC00,
                                            0xFE00, 0xFE01, 0x2252, 0xFFE2, 0x2235, 0x7E8A, 0xF70D,
                                            0xF70A, 0xF781, u'a',   0x3042, 0x6F22, 0xFF76};
    std::mt19937 random(2029);
    // One unit in four is arbitrary and the others come from the list, so units that join, such as
    // CR and LF or the halves of a pair, often stand side by side.
    std::uniform_int_distribution<int> length(0, 40), kind(0, 3), any(0, 0xFFFF);
    std::uniform_int_distribution<std::size_t> awkward(0, std::size(kAwkward) - 1);
    for (int n = 0; n < 50000; ++n) {
        std::u16string text(length(random), u'\0');
        for (char16_t& u : text)
            u = kind(random) == 0 ? static_cast<char16_t>(any(random)) : kAwkward[awkward(random)];
        // The count has to follow the same joins as the encoding: CR LF is two bytes, while CR and
        // LF counted apart would make four.
        ASSERT_EQ(cp932::EncodedLength(text), cp932::Encode(text).size()) << Hex(text);
    }
}

TEST(Cp932Encode, CountsTheCharactersThatBecomeQuestionMarks) {
    // Every "?" that Encode writes stands for a character the code page lacks, unless the text
    // had a "?" there itself.
    static constexpr char16_t kAwkward[] = {u'?',   0xFF1F, 0xD842, 0xDFB7, 0xD83D, 0xFE00, 0x7E8A,
                                            0x00FC, 0xD55C, u'\r',  u'\n',  0xF73F, 0xF780, u'a'};
    std::mt19937 random(932);
    std::uniform_int_distribution<int> length(0, 30);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kAwkward) - 1);
    for (int n = 0; n < 20000; ++n) {
        std::u16string text(length(random), u'\0');
        for (char16_t& u : text)
            u = kAwkward[pick(random)];
        const std::string bytes = cp932::Encode(text);
        // Counting bytes is exact here because trail bytes start at 0x40, above the 0x3F of the
        // question mark, so no double-byte code can contain one.
        const auto marks = std::ranges::count(bytes, '?') - std::ranges::count(text, u'?');
        ASSERT_EQ(cp932::CountReplaced(text), static_cast<std::size_t>(marks)) << Hex(text);
    }
    // Only the characters whose bytes lie within the first ones given.
    const std::u16string_view text = u"?\U0001F600\u3042\u00FC";
    // The bytes are the text's own question mark, one for the emoji, two for the kana and one for
    // U+00FC. Two bytes therefore reach the first replacement, three and four add only the kana,
    // and the fifth brings the second replacement.
    const std::size_t expected[] = {0, 0, 1, 1, 1, 2};
    for (std::size_t bytes = 0; bytes < std::size(expected); ++bytes)
        EXPECT_EQ(cp932::CountReplaced(text, bytes), expected[bytes]) << bytes;
}

// The counter is wider than a unit because a char16_t would wrap to zero before reaching 0x10000,
// and the loop would not end.
TEST(Cp932Encode, EightUnitsAtATimeGiveWhatEachUnitGives) {
    // Every unit in runs long enough for the eight-at-a-time way, against the unit alone.
    for (char32_t c = 0; c < 0x10000 && !HasFailure(); ++c) {
        // Seventeen units make two groups of eight and one left over. No unit joins with a copy of
        // itself, so the run must give the single unit's bytes seventeen times.
        const std::u16string run(17, static_cast<char16_t>(c));
        std::string expected;
        for (int k = 0; k < 17; ++k)
            expected += cp932::Encode(run.substr(0, 1));
        ASSERT_EQ(Hex(cp932::Encode(run)), Hex(expected)) << Hex(run.substr(0, 1));
    }
    // Units that join across the end of eight, at every place; ASCII and Japanese mixed.
    static constexpr char16_t kAwkward[] = {u'\r',  u'\n',  0x2029, 0xD83D, 0xDE00, 0xFE00, 0xFE01,
                                            0x2252, 0x2235, 0xF70D, 0xF781, u'a',   0x0000, 0x007F,
                                            0x0080, 0x3042, 0x6F22, 0xFF76, u'~',   u'\\'};
    std::mt19937 random(8);
    std::uniform_int_distribution<int> length(0, 80), kind(0, 2), any(0, 0xFFFF);
    std::uniform_int_distribution<std::size_t> awkward(0, std::size(kAwkward) - 1);
    for (int n = 0; n < 20000; ++n) {
        // A third of the units on average stay the letter a, a third are arbitrary and a third
        // come from the list. ASCII stretches thus end at varying places within a group of eight.
        std::u16string text(length(random), u'a');
        for (char16_t& u : text)
            if (const int k = kind(random); k != 0)
                u = k == 1 ? static_cast<char16_t>(any(random)) : kAwkward[awkward(random)];
        // The expected bytes come from Encode's unit-by-unit way over short pieces, not from a
        // second implementation; the tables of fixed cases hold that way to known bytes.
        ASSERT_EQ(Hex(cp932::Encode(text)), Hex(cp932_test::EncodeInPieces(text))) << Hex(text);
    }
}

TEST(Cp932Encode, IntoRoomWritesNoFurtherThanItHas) {
    std::mt19937 random(16);
    std::uniform_int_distribution<int> length(0, 60), any(0, 0xFFFF), ascii(0, 2);
    for (int n = 0; n < 5000; ++n) {
        std::u16string text(length(random), u'\0');
        // Two units in three are printable ASCII, as the remainder of 0x5F added to 0x20 gives
        // 0x20 to 0x7E. The rest are arbitrary, so the length in bytes differs from the number of
        // units.
        for (char16_t& u : text)
            u = static_cast<char16_t>(ascii(random) == 0 ? any(random) : 0x20 + any(random) % 0x5F);
        const std::string expected = cp932::Encode(text);
        // Heap buffers of exactly their size, so that a sanitizer sees any write past them.
        auto exact = std::make_unique<char[]>(expected.size());
        // Room for exactly the encoded bytes has to be enough: EncodeInto needs no spare byte for
        // a terminator or for a wider write.
        ASSERT_EQ(cp932::EncodeInto(text, {exact.get(), expected.size()}), expected.size());
        ASSERT_EQ(std::string_view(exact.get(), expected.size()), expected) << Hex(text);
        // An empty text has no shorter buffer, and its size less one would wrap to the largest
        // value.
        if (expected.empty())
            continue;
        auto shorter = std::make_unique<char[]>(expected.size() - 1);
        // One byte too few gives no result at all instead of the length of a part that fits.
        ASSERT_EQ(cp932::EncodeInto(text, {shorter.get(), expected.size() - 1}), std::nullopt)
            << Hex(text);
    }
}

// The 0x82 already there is a lead byte without a trail byte. It must stay as it is and must not
// affect how the appended text is encoded; the empty text in the middle adds nothing.
TEST(Cp932Encode, AppendsToWhatIsThere) {
    std::string bytes = "\x82";
    cp932::AppendEncoded(u"\u3042\n", bytes);
    cp932::AppendEncoded(u"", bytes);
    cp932::AppendEncoded(u"a", bytes);
    EXPECT_EQ(Hex(bytes), Hex("\x82\x82\xA0\r\na"));
}

// CR and LF pass one by one here, whereas Decode turns CR LF into a single unit and marks lone
// ones. A stray lead byte refuses the whole input instead of becoming a marker. Empty input is a
// success with an empty result, which differs from nullopt.
TEST(Cp932Utf8, TakesOnlyWellFormedCodePage932) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::optional<std::string_view> utf8;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"Japanese", "\x92\xE2\x8E\x7E\x82\xB7\x82\xE9", "停止する"},
        {"half-width katakana", "\xB6\xC5", "ｶﾅ"},
        {"line breaks stay", "a\r\nb\nc\r", "a\r\nb\nc\r"},
        {"zero byte", "a\0b"sv, "a\0b"sv},
        {"single bytes beyond ASCII", "\x80\xA0\xFD", "\u0080\uF8F0\uF8F1"},
        {"duplicate keeps its selector", "\x87\x90", "\u2252\uFE00"},
        {"lead at the end", "a\x82", std::nullopt},
        {"undefined pair", "\x82\x40", std::nullopt},
        {"lead before a space", "\x82 ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::ToUtf8(c.bytes), c.utf8);
        if (c.utf8) {
            EXPECT_EQ(cp932::FromUtf8(*c.utf8), c.bytes);
        }
    }
}

// Counterparts are accepted as in Encode, but a character without a code refuses the whole text
// where Encode would write a question mark. The paragraph separator and the marker, which Encode
// turns into bytes, are refused as well.
TEST(Cp932Utf8, RefusesWhatTheCodePageLacksAndIllFormedUtf8) {
    struct Case {
        const char* name;
        std::string_view utf8;
        std::optional<std::string_view> bytes;
    };
    const Case cases[] = {
        {"wave dash enters", "\u301C", "\x81\x60"},
        {"em dash enters", "\u2014", "\x81\x5C"},
        {"NEC-selected kanji is not chosen", "\u7E8A", "\xFA\x5C"},
        {"e acute", "caf\u00E9", std::nullopt},
        {"emoji", "\U0001F600", std::nullopt},
        {"marker", "\uF782", std::nullopt},
        {"paragraph separator", "\u2029", std::nullopt},
        {"selector the character lacks", "\u2252\uFE01", std::nullopt},
        {"selector alone", "\uFE00", std::nullopt},
        {"overlong", "\xC0\x80", std::nullopt},
        {"overlong three bytes", "\xE0\x80\xAF", std::nullopt},
        {"truncated", "\xE3\x81", std::nullopt},
        {"stray continuation", "a\x80", std::nullopt},
        {"encoded surrogate", "\xED\xA0\x80", std::nullopt},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::FromUtf8(c.utf8), c.bytes);
    }
}

// The number is the count of UTF-8 bytes taken, not of characters: the first row has four
// characters of three bytes and three bytes of line breaks, 15 in all. Conversion stops before the
// first character that would not come back the same, and what was converted up to there stays. A
// selector the character lacks is left behind while the character itself is taken, hence 3 of 6
// bytes.
TEST(Cp932Utf8, ExactConversionsSayWhereTheyStop) {
    struct Case {
        const char* name;
        std::string_view utf8;
        std::size_t took;
        std::string_view bytes;
    };
    const Case cases[] = {
        {"Japanese and line breaks", "停止\r\nする\n", 15,
         "\x92\xE2\x8E\x7E\r\n\x82\xB7\x82\xE9\n"},
        {"wave dash comes back as another character", "a\u301Cb", 1, "a"},
        {"em dash has no exact code", "\u2014", 0, ""},
        {"IBM kanji", "\u7E8A", 3, "\xFA\x5C"},
        {"NEC-selected kanji by its selector", "\u7E8A\uFE00", 6, "\xED\x40"},
        {"selector the character lacks", "\u2252\uFE01", 3, "\x81\xE0"},
        {"emoji", "ab\U0001F600", 2, "ab"},
        {"marker", "\uF741", 0, ""},
        {"ill-formed", "a\xE3\x81", 1, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sign already in the string shows that the function appends and keeps what was there,
        // even where it takes nothing.
        std::string bytes = "<";
        EXPECT_EQ(cp932::AppendFromUtf8Exactly(c.utf8, bytes), c.took);
        EXPECT_EQ(Hex(bytes), Hex("<" + std::string(c.bytes)));
    }
    std::string utf8 = "<";
    // The other direction stops in the same way: the kana takes two bytes and the letter one, then
    // 0x82 0x40 is undefined, so 3 bytes are taken.
    EXPECT_EQ(cp932::AppendUtf8("\x82\xA0"
                                "a\x82\x40",
                                utf8),
              3u);
    EXPECT_EQ(utf8, "<あa");
}

} // namespace

// The conversion of texts the system keeps in UTF-16: none of the editor's own rules (on
// Windows, Cp932System holds it against the system's conversion over the whole code space).
TEST(Cp932Ansi, ConvertsAsTheSystemDoesWithoutTheEditorsRules) {
    // The bytes written back have a field of their own because this conversion loses the original
    // code. 0x87 0x9A gives U+2235, which returns as the preferred 0x81 0xE6, and an undefined
    // pair becomes U+30FB, which returns as 0x81 0x45.
    struct Case {
        const char* name;
        std::string_view bytes;
        std::u16string_view text;
        std::string_view back; // EncodeAnsi(text)
    };
    const Case cases[] = {
        {"line breaks stay as they are", "a\r\nb\rc\n", u"a\r\nb\rc\n", "a\r\nb\rc\n"},
        {"kana and kanji", "\x83\x41\x8A\xBF", u"\u30A2\u6F22", "\x83\x41\x8A\xBF"},
        {"a further code is the preferred code's character", "\x87\x9A", u"\u2235", "\x81\xE6"},
        {"an undefined pair", "\x85\x40", u"\u30FB", "\x81\x45"},
        {"a lead byte alone, then what follows it", "\x82 a\x82", u"\u30FB a\u30FB",
         "\x81\x45 a\x81\x45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(cp932::DecodeAnsi(c.bytes)), Hex(c.text));
        EXPECT_EQ(Hex(cp932::EncodeAnsi(c.text)), Hex(c.back));
    }
    // These rows cannot go through ExpectEncodes, which calls Encode and would accept the
    // counterparts and the marker. Here each surrogate is replaced by itself, so an emoji gives
    // two question marks where Encode gives one.
    const EncodeCase lacking[] = {
        {"what the editor enters as a counterpart", u"\u301C\u2014\u00A6\u00A2", "????"},
        {"e acute", u"caf\u00E9", "caf?"},
        {"paragraph separator", u"\u2029", "?"},
        {"the editor's marker of a byte", u"\uF782", "?"},
        {"each unit of a pair", u"\U0001F600", "??"},
    };
    for (const EncodeCase& c : lacking) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(cp932::EncodeAnsi(c.text)), Hex(c.bytes));
    }
}
