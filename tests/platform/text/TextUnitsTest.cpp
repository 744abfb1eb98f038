// The text-unit rules: what one character is, what of a text fits a number of bytes, and the codes
// a text entered whole types.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/text/Cp932.h"
#include "platform/text/TextUnits.h"

namespace {

// A duplicate code: the NEC row 13 "∵", which decodes as the preferred one's with a selector.
const std::u16string kDuplicate = cp932::Decode("\x87\x9A");

TEST(TextUnits, ACharacterKeepsItsSurrogatePairAndItsVariationSelector) {
    // The size is checked first because the next line reads the second unit.
    ASSERT_EQ(kDuplicate.size(), 2u);
    ASSERT_TRUE(cp932::IsVariantSelector(kDuplicate[1]));
    const std::u16string text = u"a\U00020BB7" + kDuplicate + u"\xD800";
    // a, the pair, the character with its selector, a lone high surrogate at the end.
    const std::size_t expected[] = {1, 2, 2, 1};
    std::size_t i = 0;
    // The offset moves on by the expected units, so the characters are asked for at 0, 1, 3 and 5,
    // and the sum must end at the text's 6 units.
    for (const std::size_t units : expected) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cp932::CharacterUnits(text, i), units);
        i += units;
    }
    EXPECT_EQ(i, text.size());
    // A selector on its own is a character of one unit.
    EXPECT_EQ(cp932::CharacterUnits(u"\uFE00a", 0), 1u);
}

// The room counts bytes, the result counts UTF-16 units. For a and two kana with room for 4, the
// letter and the first kana take 3 bytes and the second would need 5, so the result is 2 units.
// The emoji shows the opposite relation: two units fit into one byte, that of its question mark.
TEST(TextUnits, FittingPrefixTakesWholeCharactersWithinTheRoom) {
    struct Case {
        const char* name;
        std::u16string text;
        std::size_t room;
        std::size_t units;
    };
    const Case cases[] = {
        {"no room", u"ab", 0, 0},
        {"all of it", u"ab", 5, 2},
        {"a double-byte character whole or not at all", u"aあい", 4, 2},
        {"a line break is two bytes", u"a\nb", 2, 1},
        {"a pair beyond the code page is one \"?\"", u"\U0001F600b", 1, 2},
        {"a duplicate code keeps its selector", kDuplicate + u"x", 2, 2},
        {"nor is it cut from its character", kDuplicate + u"x", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::FittingPrefix(c.text, c.room), c.units);
    }
}

// Exactly 5000 signs are still within the limit, and one more exceeds it. A space ends a run, so
// two runs of 5000 do not add up, and characters outside ASCII do not count however many there
// are.
TEST(TextUnits, OnlyARunOfMoreThan5000AsciiSignsWrapsAnywhere) {
    const std::u16string run(5000, u'x');
    EXPECT_FALSE(cp932::HasRunTooLongToWrapAtWords(run));
    EXPECT_TRUE(cp932::HasRunTooLongToWrapAtWords(u"a " + run + u"x"));
    EXPECT_FALSE(cp932::HasRunTooLongToWrapAtWords(run + u" " + run));
    EXPECT_FALSE(cp932::HasRunTooLongToWrapAtWords(std::u16string(6000, u'あ')));
    static_assert(cp932::UpToZero(std::string_view("ab\0cd", 5)) == "ab");
}

// The flag separates a question mark that replaces a character from one that was typed, and a
// counterpart is not marked as replaced. CR LF gives one Enter, not two. A double-byte code has
// its lead byte in the upper half, as in 0x82A0.
TEST(TextUnits, TextEnteredWholeTypesOneCodePerCharacter) {
    using Entered = std::vector<cp932::EnteredChar>;
    struct Case {
        const char* name;
        std::u16string text;
        Entered codes;
    };
    const Case cases[] = {
        {"single and double bytes", u"aあ", {{'a', false}, {0x82A0, false}}},
        {"every line break is Enter",
         u"1\r\n2\n3\r4\u2029",
         {{'1', false},
          {'\r', false},
          {'2', false},
          {'\r', false},
          {'3', false},
          {'\r', false},
          {'4', false},
          {'\r', false}}},
        {"what the code page lacks is a replaced \"?\"",
         u"€\U0001F600?",
         {{'?', true}, {'?', true}, {'?', false}}},
        {"a duplicate code is its own code", kDuplicate, {{0x879A, false}}},
        {"a sign of another mapping is its counterpart", u"\u301C", {{0x8160, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::CharCodesOf(c.text), c.codes);
    }
    EXPECT_EQ(cp932::CharCode(U'\U0001F600'), '?');
    EXPECT_EQ(cp932::CharCode(U'ア'), 0x8341u);
}

TEST(TextUnits, AnEditControlsLinesAndTheCharacterDeleteTakes) {
    // Each lone LF gains a CR, while the CR LF already in the text is not doubled.
    EXPECT_EQ(cp932::WithCrLf(u"\na\r\nb\n\n"), u"\r\na\r\nb\r\n\r\n");
    struct Case {
        // Positions and ends are offsets in units. At a CR the end depends on the next unit: with
        // an LF after it both go, otherwise the CR goes alone. A position past the end gives the
        // size of the text, 2 for position 5, so the result can lie before the position.
        const char* name;
        std::u16string units;
        std::size_t position, end;
    };
    const Case cases[] = {
        {"a line break whole", u"a\r\nb", 1, 3},
        {"a lone CR alone", u"\r\r\n", 0, 1},
        {"a surrogate pair whole", u"\U00020BB7x", 0, 2},
        {"a lone high surrogate alone", u"\xD800x", 0, 1},
        {"with its combining marks", u"e\u0301\u0302x", 0, 3},
        {"a kana with its voicing mark", u"\u304B\u3099", 0, 2},
        {"a duplicate code with its selector", kDuplicate + u"x", 0, 2},
        {"at the end", u"ab", 2, 2},
        {"past the end", u"ab", 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::NextCharacterEnd(c.units, c.position), c.end);
    }
}

} // namespace
