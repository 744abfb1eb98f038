/*
 * Checks the tree of keys and values held in memory, then the text form it is written to and read
 * back from. The first tests cover name comparison, path splitting, lookup and the bounds on depth
 * and name length, which the text tests rely on. The later ones build a tree, serialize it,
 * compare the text where it is fixed, and parse it again to compare the trees. Tests share no
 * state and may run in any order. The random ones start from constant seeds, so a failure comes
 * back when the same build is run again.
 */
#include "platform/profile/Hive.h"

#include "ProfileTesting.h"
#include "platform/text/Literal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;
using profile::Hive;
using profile::Key;
using profile::ParseResult;
using profile::REG_BINARY;
using profile::REG_DWORD;
using profile::REG_SZ;
using profile::Value;

// Held as double-byte text, in which the second byte of a character can equal an ASCII letter or a
// backslash. The text expected from Serialize is UTF-8, so these names must be converted on the
// way out.
constexpr auto kRegistryKey = "アプリケーション ウィザードで生成されたローカル アプリケーション"_sj;
constexpr auto kApp = "カウンテラ"_sj;

// Copies by the length of the view, so zero bytes stay in: "2\0"sv gives a string of two bytes. A
// plain literal would turn into a view that ends before its first zero.
std::string Sj(std::string_view bytes) {
    return std::string(bytes);
}

// The text after the comment lines at the top, which only explain the format.
std::string Body(const Hive& hive) {
    std::string text = hive.Serialize();
    std::size_t start = 0;
    // At the end of the text compare sees an empty piece, which differs from ";", so a text of
    // comments alone gives an empty body. The step to the next line needs a newline at the end of
    // each comment line.
    while (text.compare(start, 1, ";") == 0)
        start = text.find('\n', start) + 1;
    return text.substr(start);
}

TEST(Names, CompareAsciiLettersWithoutCaseAndDoubleByteCharactersExactly) {
    struct Case {
        const char* name;
        std::string a, b;
        bool equal;
    };
    // Case is ignored for single-byte ASCII letters alone. The bytes 41 and 61 are A and a by
    // themselves, but after the lead byte 83 they belong to two different characters. In the last
    // case 40 and 60 lie 20 apart, as the two cases of a letter do, and must still differ. A lead
    // byte with nothing after it must not send the comparison past the end.
    const Case cases[] = {
        {"ascii case", "Recent File List", "RECENT file list", true},
        {"different letters", "Setting", "Settings", false},
        {"trail bytes that look like letters", Sj("ア"_sj), Sj("ヂ"_sj), false}, // 83 41, 83 61
        {"same double-byte text", Sj("カウンテラ"_sj), Sj("カウンテラ"_sj), true},
        {"half-width katakana exactly", "\xB1", "\xB2", false},
        {"lone lead byte at the end", "a\x81", "A\x81", true},
        {"no folding beyond ascii", "\xE0\x40", "\xE0\x60", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profile::NamesEqual(c.a, c.b), c.equal);
    }
}

TEST(Names, PathsSplitOnlyAtBackslashesOfTheirOwn) {
    using Names = std::vector<std::string_view>;
    struct Case {
        const char* name;
        std::string path;
        std::optional<Names> names;
    };
    // The second byte, 5C, is also the code of a backslash. A split byte by byte would cut 95 5C
    // 8E A6 5C 78 into three pieces, where a split by characters gives two. The expected names are
    // views into this string, so it has to outlive the cases.
    const std::string hyouji = Sj("表示"_sj); // 95 5C 8E A6
    // An empty path is valid and has no names, while an empty name within a path makes the whole
    // path invalid. That is why an empty list and nullopt are told apart.
    const Case cases[] = {
        {"three names", "a\\b\\c", Names{"a", "b", "c"}},
        {"the empty path", "", Names{}},
        {"trail byte 5C is no separator", hyouji + "\\x", Names{hyouji, "x"}},
        {"lone lead byte at the end", "a\\\x81", Names{"a", "\x81"}},
        {"doubled backslash", "a\\\\b", std::nullopt},
        {"leading backslash", "\\a", std::nullopt},
        {"trailing backslash", "a\\", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profile::SplitKeyPath(c.path), c.names);
    }
}

TEST(Keys, CreateOpenAndReplaceWhateverTheCase) {
    Hive hive = Hive::NewUser();
    Key* setting = hive.Root().Create("SOFTWARE\\Vendor\\App\\Setting");
    ASSERT_NE(setting, nullptr);
    // A new user's hive already holds a software key, and Create has to find it although the path
    // spells it in capitals.
    EXPECT_EQ(hive.Root().Subkeys().size(), 1u) << "software was created a second time";
    EXPECT_EQ(hive.Root().Open("software\\vendor\\APP\\setting"), setting);
    EXPECT_EQ(hive.Root().Open("software\\vendor\\other"), nullptr);
    EXPECT_EQ(hive.Root().Create("software\\\\x"), nullptr);

    setting->SetValue("First", REG_SZ, "1\0"sv);
    setting->SetValue("Second", REG_SZ, "2\0"sv);
    setting->SetValue("FIRST", REG_DWORD, "\x01\x00\x00\x00"sv);
    // The third call replaces type and data where the entry stands, so First keeps both its place
    // before Second and the spelling it was added with.
    const std::vector<Value> expected = {{"First", REG_DWORD, Sj("\x01\x00\x00\x00"sv)},
                                         {"Second", REG_SZ, Sj("2\0"sv)}};
    EXPECT_EQ(std::vector<Value>(setting->Values().begin(), setting->Values().end()), expected);

    Key* vendor = hive.Root().Open("software\\vendor");
    // App still has Setting beneath it, so the whole branch goes, and the pointer in setting must
    // not be used after this.
    EXPECT_TRUE(vendor->DeleteSubkey("app"));
    EXPECT_TRUE(vendor->IsEmpty());
}

// A path of `levels` names, each `name`.
std::string PathOf(std::size_t levels, const std::string& name) {
    // Starting with one name puts separators between names and nowhere else: three levels of a
    // give a\a\a. Zero levels would still give one name.
    std::string path = name;
    for (std::size_t i = 1; i < levels; ++i)
        path += "\\" + name;
    return path;
}

TEST(Keys, KeepTheRegistrysBoundsOnDepthAndNameLength) {
    const std::string a = "a";
    const std::string longest(profile::kMaxKeyNameLength, 'n');
    const std::string kana = Sj("あ"_sj);
    // This name takes 510 bytes where longest takes 255, yet both have 255 characters. The bound
    // counts characters, so both must be accepted.
    std::string longestKana;
    for (std::size_t i = 0; i < profile::kMaxKeyNameLength; ++i)
        longestKana += kana;
    struct Case {
        const char* name;
        std::string path;
        bool made;
    };
    // In the last case the first name is fine and the second is not. Create has to check the whole
    // path before it makes a key, or the a above the bad name would stay behind.
    const Case cases[] = {
        {"512 levels", PathOf(profile::kMaxDepth, a), true},
        {"513 levels", PathOf(profile::kMaxDepth + 1, a), false},
        {"255 characters", longest, true},
        {"255 double-byte characters", longestKana, true},
        {"256 characters", longest + "n", false},
        {"too long below a valid level", "a\\" + longest + "n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hive hive;
        EXPECT_EQ(hive.Root().Create(c.path) != nullptr, c.made);
        EXPECT_EQ(hive.Root().IsEmpty(), !c.made) << "a refused path left keys behind";
    }

    Hive hive;
    Key* deepest = hive.Root().Create(PathOf(profile::kMaxDepth, a));
    ASSERT_NE(deepest, nullptr);
    // A key 512 names down reports depth 512, so the root does not count as a level. The bound
    // must also stop a key added one level at a time, without a path.
    EXPECT_EQ(deepest->Depth(), profile::kMaxDepth);
    EXPECT_EQ(deepest->CreateSubkey("b"), nullptr);
}

// Lookups by name whatever the size of the list, checked against a search in order, through
// adds, replacements and deletes that cross the size at which the index takes over.
TEST(Keys, FindEveryEntryByNameInListsOfAnySize) {
    std::mt19937 rng(512);
    std::uniform_int_distribution<int> pick(0, 99), slot(0, 299);
    // Neighbours differ in a trail byte that looks like a letter's case (83 41, 83 61).
    auto nameOf = [&](int n, bool shout) {
        // Each number serves two slots that differ in the ending: 6 gives Entry3ヂ and 7 gives
        // Entry3ア. The 300 slots thus give 300 distinct names.
        std::string name = "Entry" + std::to_string(n / 2) + Sj(n % 2 ? "ア"_sj : "ヂ"_sj);
        // This raises bytes, not characters, so the trail byte 61 becomes 41 as well, and slot 6
        // in capitals is the same name as slot 7 in capitals. The lists stay a valid reference
        // because position asks NamesEqual which names match.
        if (shout)
            for (char& c : name)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return name;
    };
    Key key;
    std::vector<std::string> subkeys, values; // what a search in order would find, in order
    auto position = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find_if(names.begin(), names.end(),
                            [&](const std::string& n) { return profile::NamesEqual(n, name); });
    };
    for (int step = 0; step < 20'000; ++step) {
        const std::string name = nameOf(slot(rng), pick(rng) < 50);
        const int what = pick(rng);
        // Of 100 draws, 30 add a subkey, 30 set a value, 10 delete a subkey, 10 delete a value and
        // 20 look up both. Adds outnumber deletes three to one, so the lists grow long while
        // deletes keep shifting the entries behind them.
        if (what < 30) {
            key.CreateSubkey(name);
            // A name already listed in another case is not added again, so the list keeps the
            // first spelling and place, and the key must do the same.
            if (position(subkeys, name) == subkeys.end())
                subkeys.push_back(name);
        } else if (what < 60) {
            key.SetValue(name, REG_SZ, name);
            if (position(values, name) == values.end())
                values.push_back(name);
        } else if (what < 70) {
            // Searched before the delete, because the result must tell whether the name was there
            // beforehand.
            auto it = position(subkeys, name);
            EXPECT_EQ(key.DeleteSubkey(name), it != subkeys.end());
            if (it != subkeys.end())
                subkeys.erase(it);
        } else if (what < 80) {
            auto it = position(values, name);
            EXPECT_EQ(key.DeleteValue(name), it != values.end());
            if (it != values.end())
                values.erase(it);
        } else {
            const Key* sub = key.FindSubkey(name);
            auto it = position(subkeys, name);
            // An assertion that ends the test, since the comparison below dereferences the
            // iterator, which must not be the end.
            ASSERT_EQ(sub != nullptr, it != subkeys.end()) << name;
            if (sub) {
                // An exact comparison, unlike the lookup: the name must still be spelled as it was
                // when first added.
                EXPECT_EQ(sub->Name(), *it);
            }
            const Value* value = key.FindValue(name);
            auto vt = position(values, name);
            ASSERT_EQ(value != nullptr, vt != values.end()) << name;
            if (value) {
                EXPECT_EQ(value->name, *vt);
            }
        }
    }
    // Equal sizes are required first, so that the loop index is valid in both lists.
    ASSERT_EQ(key.Subkeys().size(), subkeys.size());
    for (std::size_t i = 0; i < subkeys.size(); ++i)
        EXPECT_EQ(key.Subkeys()[i].Name(), subkeys[i]);
    ASSERT_EQ(key.Values().size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(key.Values()[i].name, values[i]);
    EXPECT_GT(subkeys.size(), 100u) << "the lists never grew past a search in order";
}

TEST(HiveText, NormalValuesReadAsTheyMean) {
    Hive hive = Hive::NewUser();
    const std::string app = "software\\" + Sj(kRegistryKey) + "\\" + Sj(kApp);
    Key* setting = hive.Root().Create(app + "\\Setting");
    // The bytes of a dword stand lowest first, so 32 00 00 00 is written as dword:00000032.
    setting->SetValue("LimitChar", REG_DWORD, "\x32\x00\x00\x00"sv);
    // Text data ends in a zero byte, which the sz form leaves out and the parser puts back.
    setting->SetValue("LimitMode", REG_SZ, Sj("警告する"_sj) + '\0');
    hive.Root().Create(app + "\\Recent File List")->SetValue("File1", REG_SZ, "/home/u/a.txt\0"sv);
    hive.Root().Create("software\\Empty");

    // Keys that have subkeys but no values get no header, because the longer paths below already
    // imply them. Empty has neither, so without a header of its own it would be lost.
    EXPECT_EQ(Body(hive), "\n"
                          "[software\\アプリケーション ウィザードで生成されたローカル "
                          "アプリケーション\\カウンテラ\\Setting]\n"
                          "\"LimitChar\" = dword:00000032\n"
                          "\"LimitMode\" = sz:\"警告する\"\n"
                          "\n"
                          "[software\\アプリケーション ウィザードで生成されたローカル "
                          "アプリケーション\\カウンテラ\\Recent File List]\n"
                          "\"File1\" = sz:\"/home/u/a.txt\"\n"
                          "\n"
                          "[software\\Empty]\n");
}

TEST(HiveText, ShowsWhatIsNotReadableTextAsBytes) {
    struct Case {
        const char* name;
        Value value;
        std::string line;
    };
    // The readable forms are used when the exact bytes can be rebuilt from them. Text needs its
    // final zero, else it falls back to hex(1), and a dword needs four bytes, else hex(4). Within
    // text, bytes that form no character become \x escapes. So does a second code for the same
    // character: 81 E0 and 87 90 both mean ≒, and reading ≒ back can give just one of them. F9 FF
    // FF FF read lowest byte first gives fffffff9.
    const Case cases[] = {
        {"quote and backslash", {"a\"b", REG_SZ, Sj("c\\d\0"sv)}, R"("a\"b" = sz:"c\\d")"},
        {"lone lead byte", {"v", REG_SZ, Sj("ab\x81\0"sv)}, R"("v" = sz:"ab\x81")"},
        {"lead byte before a non-trail", {"v", REG_SZ, Sj("\x81 x\0"sv)}, R"("v" = sz:"\x81 x")"},
        {"undefined pair", {"v", REG_SZ, Sj("\x85\x40\0"sv)}, R"("v" = sz:"\x85\x40")"},
        {"duplicate code", {"v", REG_SZ, Sj("\x81\xE0\x87\x90\0"sv)}, R"("v" = sz:"≒\x87\x90")"},
        {"user-defined area", {"v", REG_SZ, Sj("\xF0\x40\0"sv)}, R"("v" = sz:"\xf0\x40")"},
        {"controls", {"v", REG_SZ, Sj("a\tb\r\n\0"sv)}, R"("v" = sz:"a\x09b\x0d\x0a")"},
        {"half-width katakana and 5C trail",
         {Sj("表示"_sj), REG_SZ, Sj("ｱｿ\0"_sj.View())},
         R"("表示" = sz:"ｱｿ")"},
        {"empty name and text", {"", REG_SZ, Sj("\0"sv)}, R"("" = sz:"")"},
        {"zero inside text", {"v", REG_SZ, Sj("a\0b\0"sv)}, R"("v" = sz:"a\x00b")"},
        {"sz without its zero", {"v", REG_SZ, "ab"}, R"("v" = hex(1):61 62)"},
        {"sz without data", {"v", REG_SZ, ""}, R"("v" = hex(1):)"},
        {"negative dword", {"v", REG_DWORD, Sj("\xF9\xFF\xFF\xFF"sv)}, R"("v" = dword:fffffff9)"},
        {"dword of 3 bytes", {"v", REG_DWORD, Sj("\x01\x02\x03"sv)}, R"("v" = hex(4):01 02 03)"},
        {"binary", {"v", REG_BINARY, Sj("\xDE\xAD\0"sv)}, R"("v" = hex(3):de ad 00)"},
        {"largest type", {"v", 0xFFFFFFFF, "\xFF"}, R"("v" = hex(4294967295):ff)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hive hive;
        // Values of the root stand before any header, so the body is this single line.
        hive.Root().SetValue(c.value.name, c.value.type, c.value.data);
        EXPECT_EQ(Body(hive), c.line + "\n");
        // The parser returns an optional, and an empty one equals no hive, so this also fails when
        // the text is refused.
        EXPECT_EQ(Hive::Parse(hive.Serialize()).hive, hive);
    }
}

TEST(HiveText, QuotesKeyNamesThatCannotStandBare) {
    struct Case {
        const char* name;
        std::string key;
        std::string shown;
    };
    // Spaces and even a closing bracket may stand bare. A control character, a quote or a byte
    // that forms no character puts the name in quotes, where escapes can be read.
    const Case cases[] = {
        {"double-byte with 5C trail", Sj("ソフト"_sj), "ソフト"},
        {"spaces and brackets", " a]b ", " a]b "},
        {"control", "a\tb", R"("a\x09b")"},
        {"quote", "a\"b", R"("a\"b")"},
        {"lone lead byte", "x\x81", R"("x\x81")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hive hive;
        // The subkey puts a separator behind the name under test, so the end of a quoted name is
        // checked in the middle of a path.
        hive.Root().CreateSubkey(c.key)->CreateSubkey("sub");
        EXPECT_EQ(Body(hive), "\n[" + c.shown + "\\sub]\n");
        EXPECT_EQ(Hive::Parse(hive.Serialize()).hive, hive);
    }
}

// Bytes that stress the text form: zero, backslash, quote, lead and trail bytes of every kind.
std::string RandomBytes(std::mt19937& rng, std::size_t maxLength) {
    // The sv suffix keeps the leading zero byte, which would otherwise end the view at once.
    static constexpr std::string_view kSpecial =
        "\x00\\\"\x81\x83\x87\x9F\xE0\xED\xF0\xFA\xFC"
        "\x40\x5C\x7E\x7F\x80\xA0\xA1\xDF\xFD\xFF\t\r\n x"sv;
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> pick(0, 3), byte(0, 255);
    std::uniform_int_distribution<std::size_t> special(0, kSpecial.size() - 1);
    const std::string kana = Sj("警告する"_sj);
    std::string out;
    // A step may add two bytes, so the result can be one byte longer than drawn: at 11 of 12 bytes
    // a double-byte character brings it to 13.
    for (std::size_t n = length(rng); out.size() < n;) {
        switch (pick(rng)) {
        case 0:
            out += static_cast<char>(byte(rng));
            break;
        case 1:
            out += kSpecial[special(rng)];
            break;
        case 2:
            // The text is four characters of two bytes, so the offset is 0, 2, 4 or 6 and a whole
            // character is taken.
            out += kana.substr(special(rng) % 4 * 2, 2);
            break;
        default:
            out += static_cast<char>('a' + byte(rng) % 26);
        }
    }
    return out;
}

void FillRandomKey(std::mt19937& rng, Key& key, int depth) {
    std::uniform_int_distribution<int> count(0, 4);
    // REG_SZ is listed twice to be drawn in two of seven cases.
    static constexpr std::uint32_t kTypes[] = {REG_SZ, REG_SZ, REG_DWORD, REG_BINARY,
                                               0,      7,      0xFFFFFFFF};
    std::uniform_int_distribution<std::size_t> type(0, std::size(kTypes) - 1);
    for (int n = count(rng); n > 0; --n) {
        std::string data = RandomBytes(rng, 12);
        if (n % 2 == 0)
            data += '\0'; // so that the sz form is taken often
        key.SetValue(RandomBytes(rng, 8), kTypes[type(rng)], data);
    }
    if (depth == 0)
        return;
    for (int n = count(rng); n > 0; --n) {
        std::string name;
        // A value may have any bytes as its name, but a key may not, so names are drawn until one
        // is valid. That makes the dereference below hold, with the depth far from its bound.
        do
            name = RandomBytes(rng, 8);
        while (!Key::IsValidName(name));
        FillRandomKey(rng, *key.CreateSubkey(name), depth - 1);
    }
}

TEST(HiveText, RoundTripsEveryByte) {
    std::mt19937 rng(932);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        Hive hive;
        // Three levels of keys below the root, the last without subkeys.
        FillRandomKey(rng, hive.Root(), 3);
        std::string text = hive.Serialize();
        ParseResult parsed = Hive::Parse(text);
        ASSERT_TRUE(parsed.hive) << "line " << parsed.error.line << ": " << parsed.error.reason
                                 << "\n"
                                 << text;
        ASSERT_EQ(*parsed.hive, hive) << text;
    }
}

TEST(HiveText, RoundTripsTheDeepestHiveOfTheLongestNames) {
    Hive hive;
    const std::string name(profile::kMaxKeyNameLength, 'n');
    Key* deepest = hive.Root().Create(PathOf(profile::kMaxDepth, name));
    ASSERT_NE(deepest, nullptr);
    deepest->SetValue("v", REG_SZ, "x\0"sv);
    // This path is the upper half of the one above, so it adds a value midway and no new keys.
    hive.Root().Create(PathOf(profile::kMaxDepth / 2, name))->SetValue("half", REG_SZ, "y\0"sv);

    // With 256 bytes to a level, the two headers take about 131,000 and 65,500 bytes, well below
    // the limit of 393,216. A header for each of the 512 levels would take over 33 million.
    const std::string text = hive.Serialize();
    // Two headers, each written once with its path.
    EXPECT_LT(text.size(), 3 * profile::kMaxDepth * (name.size() + 1));
    ParseResult parsed = Hive::Parse(text);
    ASSERT_TRUE(parsed.hive) << parsed.error.line << ": " << parsed.error.reason;
    EXPECT_EQ(*parsed.hive, hive);
}

TEST(HiveText, TakesHandEdits) {
    // Accepted here are a byte order mark, both kinds of line end, capital hex digits, commas or
    // spaces between bytes, loose spacing and a last line without a newline. The second header
    // names a key that the first merely implied, so it does not count as given twice.
    const std::string text = "\xEF\xBB\xBF; edited by hand\r\n"
                             "\"top\" = hex(3):DE,AD, BE EF\r\n"
                             "\n"
                             "   [software\\Vendor\\App]   \n"
                             "\t\"n\"=dword:0000002A\n"
                             "[SOFTWARE\\vendor]\n"
                             "\"later\"   =   sz:\"x\"";
    Hive expected;
    expected.Root().SetValue("top", REG_BINARY, "\xDE\xAD\xBE\xEF");
    Key* vendor = expected.Root().Create("software\\Vendor");
    vendor->Create("App")->SetValue("n", REG_DWORD, "\x2A\0\0\0"sv);
    vendor->SetValue("later", REG_SZ, "x\0"sv);

    ParseResult parsed = Hive::Parse(text);
    ASSERT_TRUE(parsed.hive) << parsed.error.line << ": " << parsed.error.reason;
    EXPECT_EQ(*parsed.hive, expected);
}

TEST(HiveText, RefusesWhatItDoesNotUnderstand) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
    };
    // Lines count from 1, and the expected one is where the mistake shows: for a repeated value or
    // header that is the second occurrence. The quoted name "a\\b" unescapes to a\b, whose
    // backslash would read as a separator. The type 4294967296 is one more than 32 bits hold. The
    // last two cases pass the bounds of 512 levels and 255 characters by one.
    const Case cases[] = {
        {"stray line", "[a]\nLimitChar = 5\n", 2},
        {"header without ]", "[a\n", 1},
        {"empty key name", "[a\\\\b]\n", 1},
        {"backslash of its own in a quoted key name", "[\"a\\\\b\"]\n", 1},
        {"something after a quoted key name", "[\"a\"b]\n", 1},
        {"dword of 2 digits", "[a]\n\"v\" = dword:32\n", 2},
        {"dword with a non-digit", "[a]\n\"v\" = dword:0000003g\n", 2},
        {"unknown type", "[a]\n\"v\" = string:\"x\"\n", 2},
        {"unknown escape", "[a]\n\"v\" = sz:\"\\n\"\n", 2},
        {"short \\x", "[a]\n\"v\" = sz:\"\\x4\"\n", 2},
        {"no closing quote", "[a]\n\"v\" = sz:\"abc\n", 2},
        {"raw control in a text", "[a]\n\"v\" = sz:\"a\tb\"\n", 2},
        {"not utf-8", "[a]\n\"v\" = sz:\"\xFF\"\n", 2},
        {"character outside the code page", "[a]\n\"v\" = sz:\"\xF0\x9F\x98\x80\"\n", 2},
        {"odd hex digits", "[a]\n\"v\" = hex(3):0a b\n", 2},
        {"type number too large", "[a]\n\"v\" = hex(4294967296):\n", 2},
        {"something after the value", "[a]\n\"v\" = sz:\"x\" y\n", 2},
        {"value given twice", "[a]\n\"V\" = sz:\"x\"\n\"v\" = sz:\"y\"\n", 3},
        {"header given twice", "[a\\b]\n[A\\B]\n", 2},
        {"header given again after its subkey's", "[a]\n[a\\b]\n[A]\n", 3},
        {"513 levels", "[" + PathOf(profile::kMaxDepth + 1, "a") + "]\n", 1},
        {"a key name of 256 characters", "[x\\" + std::string(256, 'n') + "]\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseResult parsed = Hive::Parse(c.text);
        EXPECT_FALSE(parsed.hive);
        // The line is checked exactly, the wording just for being there, so messages may be
        // reworded freely.
        EXPECT_EQ(parsed.error.line, c.line);
        EXPECT_FALSE(parsed.error.reason.empty());
    }
}

} // namespace
