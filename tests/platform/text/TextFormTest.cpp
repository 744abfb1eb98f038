// A file's form from its bytes, and back: only what comes back exactly is converted.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "platform/text/TextForm.h"
#include "tests/platform/text/TestText.h"

namespace {

using namespace std::string_view_literals;
using cp932_test::Hex;
using textform::Encoding;
using textform::Form;
using textform::Kept;
using textform::LineEnds;

// Opens files given as bytes and checks the text, the form and the reason why something was left
// unconverted. Each result then goes through Save in the form that Open reported and has to give
// the file's bytes again, up to the first zero byte. Saved is the common way to that check, for
// the table as for the random files. Edited texts are saved separately, as they can hold bytes
// that the form of the file cannot express.
constexpr std::size_t kLongest = 1048575;
constexpr Form kCp932Lf{Encoding::Cp932, LineEnds::Lf};
constexpr Form kUtf8{Encoding::Utf8, LineEnds::AsTheyStand};
constexpr Form kUtf8Lf{Encoding::Utf8, LineEnds::Lf};
constexpr Form kUtf8BomLf{Encoding::Utf8WithBom, LineEnds::Lf};

// Save gives either the bytes or an Unwritable. The latter becomes a fixed text here, so that it
// shows up as a mismatch in the comparison instead of an exception from std::get.
std::string Saved(std::string_view text, Form form) {
    auto saved = textform::Save(text, form);
    return std::holds_alternative<std::string>(saved) ? std::get<std::string>(saved) : "<none>";
}

// Encoding and line ends are decided apart. A UTF-8 file with a stray CR still has its characters
// converted and keeps its line ends, while an LF file with an emoji keeps its UTF-8 bytes and
// still gets CR LF. The reason kept names the part that was left as it was.
TEST(TextForm, ConvertsOnlyWhatComesBackExactly) {
    struct Case {
        const char* name;
        std::string_view bytes;
        Form form;
        std::string_view text;
        // With these defaults a row that converts without a remainder can end after its text.
        // Lines count from 1, and 0 means that no place is given.
        Kept kept = Kept::Nothing;
        char32_t character = 0;
        std::size_t line = 0;
        // The limit applies to the text after conversion: a, LF, b, LF are 4 bytes and grow to 6
        // with CR LF. A limit of 5 therefore leaves the line ends alone, and a limit of 6 converts
        // them.
        std::size_t longest = kLongest;
    };
    // 日本 and 語 in code page 932.
    const Case cases[] = {
        {"code page 932, CR LF", "\x93\xfa\x96\x7b\r\n\x8c\xea", textform::kOwnForm,
         "\x93\xfa\x96\x7b\r\n\x8c\xea"},
        {"code page 932, LF", "\x93\xfa\x96\x7b\n\x8c\xea\n", kCp932Lf,
         "\x93\xfa\x96\x7b\r\n\x8c\xea\r\n"},
        {"UTF-8, LF", "日本\n語", kUtf8Lf, "\x93\xfa\x96\x7b\r\n\x8c\xea"},
        {"UTF-8, CR LF", "日本\r\n語", kUtf8, "\x93\xfa\x96\x7b\r\n\x8c\xea"},
        {"UTF-8 with a byte-order mark, LF", "\xEF\xBB\xBF日本\n", kUtf8BomLf,
         "\x93\xfa\x96\x7b\r\n"},
        {"a byte-order mark and ASCII",
         "\xEF\xBB\xBF"
         "a",
         {Encoding::Utf8WithBom},
         "a"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {Encoding::Utf8WithBom}, ""},
        {"a byte-order mark before code page 932", "\xEF\xBB\xBF\x82\xA0", textform::kOwnForm,
         "\xEF\xBB\xBF\x82\xA0", Kept::NotUtf8},
        {"UTF-8 with a character code page 932 lacks", "一\n二😀\n", kCp932Lf, "一\r\n二😀\r\n",
         Kept::MissingCharacter, U'\U0001F600', 2},
        {"UTF-8 with U+301C, which comes back as U+FF5E", "a\r\nb〜\r\n", textform::kOwnForm,
         "a\r\nb〜\r\n", Kept::ApproximateCharacter, U'\u301C', 2},
        {"LF with a stray CR", "a\nb\rc\n", textform::kOwnForm, "a\nb\rc\n", Kept::StrayCr, 0, 2},
        {"UTF-8 LF with a stray CR", "日\n本\r\n", kUtf8, "\x93\xfa\n\x96\x7b\r\n", Kept::StrayCr,
         0, 2},
        {"CR alone is no LF file", "a\rb", textform::kOwnForm, "a\rb"},
        {"an empty file", "", textform::kOwnForm, ""},
        {"the text ends at a zero byte", "日\n\0\xFF"sv, kUtf8Lf, "\x93\xfa\r\n"},
        {"code page 932 that reads as UTF-8 by chance", "\xC3\xBD", textform::kOwnForm, "\xC3\xBD",
         Kept::MissingCharacter, U'\u00FD', 1},
        {"CR LF would pass the longest text", "a\nb\n", textform::kOwnForm, "a\nb\n",
         Kept::TooLongWithCrLf, 0, 0, 5},
        {"CR LF just fits", "a\nb\n", kCp932Lf, "a\r\nb\r\n", Kept::Nothing, 0, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const textform::Opened opened = textform::Open(std::string(c.bytes), c.longest);
        EXPECT_EQ(opened.form, c.form);
        EXPECT_EQ(Hex(opened.text), Hex(c.text));
        EXPECT_EQ(opened.kept, c.kept);
        EXPECT_EQ(opened.character, c.character);
        EXPECT_EQ(opened.line, c.line);
        // Saved unchanged, the file comes back as it was up to its zero byte.
        EXPECT_EQ(Hex(Saved(opened.text, opened.form)), Hex(c.bytes.substr(0, c.bytes.find('\0'))));
    }
}

TEST(TextForm, SavesAnEditedTextInTheDocumentsForm) {
    // 追記 typed at the end of each.
    EXPECT_EQ(Saved("\x93\xfa\r\n\x92\xc7\x8b\x4c", kUtf8BomLf), "\xEF\xBB\xBF日\n追記");
    // Only the line ends change here: each CR LF returns to a single LF, and the double-byte codes
    // pass through as they are.
    EXPECT_EQ(Saved("a\r\n\x92\xc7\x8b\x4c\r\n", kCp932Lf), "a\n\x92\xc7\x8b\x4c\n");
    EXPECT_EQ(Saved("a\r\n\x92\xc7\x8b\x4c", kUtf8), "a\r\n追記");
    // A marker of a lone lead byte, pasted, is no character UTF-8 can hold.
    const auto unwritable = textform::Save("a\r\nb\r\nc\x82", kUtf8Lf);
    // This has to stop the test, since std::get on the other alternative would throw.
    ASSERT_TRUE(std::holds_alternative<textform::Unwritable>(unwritable));
    // The line is that of the byte which cannot be written: two line breaks come before it, so it
    // is the third.
    EXPECT_EQ(std::get<textform::Unwritable>(unwritable).line, 3u);
    // The same lone lead byte can be saved in the own form, which writes the text byte for byte
    // and leaves the bare LF too.
    EXPECT_EQ(Saved("c\x82\n", textform::kOwnForm), "c\x82\n");
}

TEST(TextForm, RandomFilesComeBackExactly) {
    // Pieces that make every form and break it: UTF-8 of both kinds, code page 932, CR, LF.
    static constexpr std::string_view kPieces[] = {
        "a",        "\n",   "\r",       "\r\n",     "日本", "〜",   "😀",   "\xEF\xBB\xBF",
        "\x82\xA0", "\x82", "\xC3\xBD", "\x87\x90", "ｶ",    "\xB6", "\0"sv};
    std::mt19937 random(17);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    for (int n = 0; n < 20000; ++n) {
        std::string bytes;
        for (int k = length(random); k > 0; --k)
            bytes += kPieces[piece(random)];
        // A limit of 24 bytes is small enough for random files to fall on both sides of it.
        const textform::Opened opened = textform::Open(bytes, 24);
        // The limit only stops growth. A file that is longer from the start keeps its length, so
        // the larger of the two values is the bound.
        ASSERT_LE(opened.text.size(), std::max<std::size_t>(24, bytes.size())) << Hex(bytes);
        // Without a zero byte find gives npos, and substr then takes the whole file.
        ASSERT_EQ(Hex(Saved(opened.text, opened.form)), Hex(bytes.substr(0, bytes.find('\0'))));
    }
}

} // namespace
