/*
 * Checks that the counters fed text in chunks give one result however the text is cut. Splits
 * produces the cuts, and apart from one test of the zero byte, a fresh object gets the chunks of
 * each cut in order. Code page 932 counts are held against CountHalfWidth on the whole text, the
 * UTF-8 results and the lookalike verdicts against tables. The two UTF-8 classes need Finish after
 * the last chunk and before their result is read; Cp932Counter is read without it.
 */
#include "cli/Counters.h"

#include "core/CountRules.h"
#include "platform/text/Literal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

// The ways a text can arrive: whole, cut in two at every position, and byte by byte.
std::vector<std::vector<std::string_view>> Splits(std::string_view text) {
    // The chunks are views into text, so the caller's text must outlive the returned list.
    std::vector<std::vector<std::string_view>> splits;
    splits.push_back({text});
    // The end position is included, so the outer cuts pair the text with an empty chunk: "abc"
    // gives 0+3, 1+2, 2+1 and 3+0.
    for (std::size_t at = 0; at <= text.size(); ++at)
        splits.push_back({text.substr(0, at), text.substr(at)});
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes.push_back(text.substr(i, 1));
    // For an empty text this list is empty, so the object is also tried without a single call to
    // Feed.
    splits.push_back(bytes);
    return splits;
}

// Names the cut in a failure trace: "abc" cut after its first byte gives "chunks of 1 2".
std::string Describe(const std::vector<std::string_view>& chunks) {
    std::string sizes = "chunks of";
    for (std::string_view chunk : chunks)
        sizes.append(" ").append(std::to_string(chunk.size()));
    return sizes;
}

TEST(Cp932Counter, CountsUpToTheFirstZeroByteHoweverTheInputIsCut) {
    // The texts with zero bytes are built from string views, whose length keeps the bytes behind
    // the zero; a plain literal would end there.
    const std::string texts[] = {
        "",
        "abc",
        std::string("あいう\r\nｱ"_sj.View()),
        std::string("ab\0cd\0e"sv),
        std::string("\0abc"sv),
        std::string("abc\0"sv),
    };
    for (const std::string& text : texts) {
        for (const auto& chunks : Splits(text)) {
            SCOPED_TRACE(text.size());
            SCOPED_TRACE(Describe(chunks));
            Cp932Counter counter;
            for (std::string_view chunk : chunks)
                counter.Feed(chunk);
            // A second zero changes nothing: "ab\0cd\0e" counts 2, whichever chunk each zero falls
            // into.
            EXPECT_EQ(counter.Count(), CountHalfWidth(text));
        }
    }
}

TEST(Cp932Counter, IsDoneAtTheZeroByte) {
    Cp932Counter counter;
    counter.Feed("ab");
    EXPECT_FALSE(counter.Done());
    // The d behind the zero and the later "efg" must add nothing, so the count stays at 2 + 1 = 3.
    counter.Feed("c\0d"sv);
    EXPECT_TRUE(counter.Done());
    counter.Feed("efg");
    EXPECT_EQ(counter.Count(), 3);
}

struct Utf8Result {
    std::int64_t count;
    std::optional<std::uint64_t> errorOffset;
    friend bool operator==(const Utf8Result&, const Utf8Result&) = default;
};

// GoogleTest prints a mismatch through this operator, so a failure shows the count and offset in
// words.
std::ostream& operator<<(std::ostream& out, const Utf8Result& r) {
    out << "count " << r.count;
    if (r.errorOffset)
        out << ", invalid at " << *r.errorOffset;
    return out;
}

// Feeds every split of the text and expects the same result from each.
void ExpectUtf8(std::string_view text, Utf8Result expected) {
    for (const auto& chunks : Splits(text)) {
        SCOPED_TRACE(Describe(chunks));
        Utf8Counter counter;
        for (std::string_view chunk : chunks)
            counter.Feed(chunk);
        // A sequence cut by the end, as in "ab\xE3\x81", is still open after the last chunk; only
        // the end of input makes it an error at offset 2.
        counter.Finish();
        Utf8Result got{counter.Count(), counter.ErrorOffset()};
        if (got.errorOffset)
            got.count = 0; // the count of a failed input means nothing
        // A mismatch leaves only this function, so the remaining cases of the calling test still
        // run.
        ASSERT_EQ(got, expected);
    }
}

TEST(Utf8Counter, CountsTextAsItEntersTheEditor) {
    struct Case {
        const char* name;
        std::string_view text;
        std::int64_t count;
    };
    // Counts are half-width units after conversion. Any single line end weighs 2, so "a\nb" is 1 +
    // 2 + 1 = 4 and "\n\r", being two breaks, is also 4. A selector that fits its character adds
    // nothing, another one adds 1.
    const Case cases[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"hiragana", "あいう", 6},
        {"half-width katakana", "ｱｲｳ", 3},
        {"LF", "a\nb", 4},
        {"CR LF", "a\r\nb", 4},
        {"lone CR", "a\rb", 4},
        {"CR then CR LF", "\r\r\n", 4},
        {"LF then CR", "\n\r", 4},
        {"paragraph separator", "a\u2029", 3},
        {"wave dash enters as its counterpart", "\u301C", 2},
        {"character the code page lacks", "é", 1},
        {"character beyond the BMP: one ?", "a😀b", 3},
        {"first variant of a duplicate", "∵\uFE00", 2},
        {"second variant of a duplicate", "∵\uFE01", 2},
        {"selector the character lacks", "≒\uFE01", 3},
        {"selector after no character", "a\uFE00", 2},
        {"two selectors", "∵\uFE00\uFE01", 3},
        {"byte marker", "\uF782", 1},
        {"byte order mark at the start", "\uFEFFab", 2},
        {"byte order mark later", "a\uFEFF", 2},
        {"zero ends the text", "ab\0\xFF!"sv, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No error may be reported either, even for the case with \xFF behind the zero byte.
        ExpectUtf8(c.text, {c.count, std::nullopt});
    }
}

TEST(Utf8Counter, NamesTheOffsetOfTheFirstIllFormedSequence) {
    struct Case {
        const char* name;
        std::string_view text;
        std::uint64_t offset;
    };
    // The offset is where the broken sequence starts, not where it breaks: "a\xE3 b" fails at the
    // space, byte 2, but reports 1.
    const Case cases[] = {
        {"stray continuation byte", "ab\x80", 2},
        {"never a lead byte", "\xC0\xAF", 0},
        {"0xFF", "あ\xFF", 3},
        {"lead byte then ascii", "a\xE3 b", 1},
        {"sequence cut by the end", "ab\xE3\x81", 2},
        {"overlong", "\xE0\x80\x80", 0},
        {"surrogate", "x\xED\xA0\x80", 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"first of two", "\x80\x80", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectUtf8(c.text, {0, c.offset});
    }
}

TEST(Utf8Lookalike, FindsUtf8ThatIsNoCodePage932HoweverTheInputIsCut) {
    struct Case {
        const char* name;
        std::string text;
        bool utf8;
    };
    // True needs both halves: well-formed UTF-8 and bytes that fail as code page 932. C3 A9 is a
    // valid UTF-8 character but also two half-width katakana, so it gives false.
    const Case cases[] = {
        {"Japanese in UTF-8", "文字数テスト\n", true},
        // E3 81 82: a pair, then a lead byte that the end leaves without its trail.
        {"broken only by its last byte", "あ", true},
        {"Japanese in code page 932", std::string("文字数テスト"_sj.View()), false},
        {"ASCII, which is both", "plain text\r\n", false},
        {"UTF-8 that reads as code page 932 too", "\xC3\xA9", false},
        {"ill-formed UTF-8", "あ\xFF", false},
        {"UTF-8 only after the zero byte", std::string("abc\0あ"sv), false},
    };
    for (const Case& c : cases) {
        for (const auto& chunks : Splits(c.text)) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(Describe(chunks));
            Utf8Lookalike lookalike;
            for (std::string_view chunk : chunks)
                lookalike.Feed(chunk);
            lookalike.Finish();
            EXPECT_EQ(lookalike.Holds(), c.utf8);
        }
    }
}

} // namespace
