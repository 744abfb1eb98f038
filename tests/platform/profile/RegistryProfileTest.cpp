// The profile on the registry itself, in a test key of Wine's HKEY_CURRENT_USER that stands for
// the current user's key; its values are held against what the system's multibyte functions
// read where the system's code page is 932.

#include "platform/profile/RegistryProfile.h"

#include "SystemRegistry.h"
#include "core/LimitSettings.h"
#include "platform/text/Literal.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace {

namespace registry = win32::registry;
using namespace std::string_literals;
using testing_support::AnsiValue;
using testing_support::SystemCodePage;

constexpr auto kApp = "カウンテラ"_sj;
// The path spelt as the system has it, not through the codec.
constexpr std::u16string_view kAppPath =
    u"software\\アプリケーション ウィザードで生成されたローカル アプリケーション\\カウンテラ";
// Parent of each test's own key. The fixture deletes only its own child, so this key itself stays,
// and a process running at the same time keeps its keys.
constexpr std::u16string_view kTests = u"Software\\ranvel tests";

// The bytes of a UTF-16 text as the registry keeps them.
std::string Utf16(std::u16string_view text) {
    std::string bytes;
    // The low byte goes first, as in the registry's data: U+30A2 becomes A2 30.
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
// A REG_SZ's data: the text and its zero.
std::string Sz(std::u16string_view text) {
    // The s suffix keeps both zero bytes; as a plain literal the text would end at the first one
    // and nothing would be appended. Sz(u"") is therefore two bytes, not none.
    return Utf16(text) + "\0\0"s;
}

// Widens char by char, which is right for ASCII only; the test names and decimal digits passed
// here are nothing else.
std::u16string Widened(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The test's own key, unique per process: the suite also runs with another code page meanwhile.
std::u16string UniqueName() {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return Widened(test + "-" + std::to_string(std::random_device()()));
}

class RegistryProfileTest : public ::testing::Test {
protected:
    // A fresh user's key: "software" and nothing else.
    RegistryProfileTest() {
        // "software" has to exist first: without it the profile reaches nothing and refuses each
        // write. SetRegistryKey is needed as well, since until it is called reads give the
        // defaults and writes fail.
        EXPECT_TRUE(registry::Key::CurrentUser().Create(m_root + u"\\software"));
        m_profile.SetRegistryKey(kRegistryKey);
    }
    // Runs after a failed ASSERT too, since that only leaves the test body, so no key of the test
    // is left for later runs.
    ~RegistryProfileTest() override {
        registry::Key::CurrentUser().Open(kTests).DeleteTree(m_name);
    }

    // A key below the test's root, opened only: empty when it does not exist.
    registry::Key At(std::u16string_view path) const {
        return registry::Key::CurrentUser().Open(m_root + u"\\" + std::u16string(path));
    }
    // The path a section gets: software, the registry key, the application, then the section's
    // name.
    std::u16string Setting() const { return std::u16string(kAppPath) + u"\\Setting"; }
    // The value as the system's multibyte functions read it, where they read code page 932.
    std::optional<std::string> Ansi(const char* name) const {
        return AnsiValue(m_root + u"\\" + Setting(), name);
    }

    // The order of these three members matters: the root is built from the name and the profile
    // from the root, and members are initialized as declared.
    const std::u16string m_name = UniqueName();
    const std::u16string m_root = std::u16string(kTests) + u"\\" + m_name;
    RegistryProfile m_profile{kApp, m_root};
};

// Each row is stored raw, around the profile, so that only reading is tested. The integer comes
// from the data in its multibyte form, low byte first, when that has at most four bytes: "100" and
// its zero are 31 30 30 00, so 0x00303031. "1000" with its zero has five bytes and gives the
// default, 50. No data at all gives 0, not the default. The text ends at the first zero byte, or
// with the data when there is none.
TEST_F(RegistryProfileTest, ReadsAsTheMultibyteFunctionsRead) {
    struct Case {
        const char* name;
        std::uint32_t type;
        std::string stored;
        std::string multibyte; // what the multibyte functions give for it
        std::int32_t integer;
        std::string text;
        // Set where the system's conversion gives another character than the profile's question
        // mark; the comparison with the system is then left out, while the profile's own results
        // are still checked.
        bool systemWritesALookAlike = false;
    };
    const Case cases[] = {
        {"dword -7", registry::kDword, "\xF9\xFF\xFF\xFF", "\xF9\xFF\xFF\xFF", -7,
         "\xF9\xFF\xFF\xFF"},
        {"sz 100 as its 4 bytes", registry::kString, Sz(u"100"), "100\0"s, 0x00303031, "100"},
        {"a kana is 2 bytes, not one unit", registry::kString, Sz(u"ア"), "\x83\x41\0"s, 0x00004183,
         std::string("ア"_sj)},
        {"sz of 5 bytes with its zero", registry::kString, Sz(u"1000"), "1000\0"s, 50, "1000"},
        {"mode text", registry::kString, Sz(u"停止する"), std::string(kModeStop) + '\0', 50,
         std::string(kModeStop)},
        {"empty sz stays empty", registry::kString, Sz(u""), "\0"s, 0, ""},
        {"zero inside", registry::kString, Sz(u"ab"s + u'\0' + u"cd"), "ab\0cd\0"s, 50, "ab"},
        {"multi-string", registry::kMultiString, Sz(u"a"s + u'\0' + u"b"s + u'\0'), "a\0b\0\0"s, 50,
         "a"},
        {"expandable string", registry::kExpandString, Sz(u"%x%"), "%x%\0"s, 0x00257825, "%x%"},
        {"8 bytes", registry::kBinary, "\x01\0\0\0\0\0\0\0"s, "\x01\0\0\0\0\0\0\0"s, 50, "\x01"},
        {"2 bytes are the low bytes", registry::kBinary, "\x34\x12", "\x34\x12", 0x1234,
         "\x34\x12"},
        {"no data", registry::kBinary, "", "", 0, ""},
        {"binary is not converted", registry::kBinary, "A\0B\0"s, "A\0B\0"s, 0x00420041, "A"},
        {"what the code page lacks", registry::kString, Sz(u"é"), "?\0"s, 0x003F, "?", true},
    };
    const unsigned codePage = SystemCodePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key exists from the second row on, and Create must succeed then too; Set replaces
        // the value of the row before, type included.
        ASSERT_TRUE(registry::Key::CurrentUser()
                        .Create(m_root + u"\\" + Setting())
                        .Set(u"v", c.type, c.stored));
        EXPECT_EQ(m_profile.GetProfileInt("Setting", "v", 50), c.integer);
        // No row expects "dflt": a value that exists never falls back to the text default, even
        // when it is empty or binary.
        EXPECT_EQ(m_profile.GetProfileString("Setting", "v", "dflt"), CString(c.text));
        // With another code page the system would convert the same UTF-16 to other bytes, while
        // the profile's results have to stay the same.
        if (codePage == 932 && !c.systemWritesALookAlike) {
            EXPECT_EQ(Ansi("v"), c.multibyte);
        }
    }
    // Once the value is gone, both reads give the caller's default.
    ASSERT_TRUE(At(Setting()).DeleteValue(u"v"));
    EXPECT_EQ(m_profile.GetProfileInt("Setting", "v", 50), 50);
    EXPECT_EQ(m_profile.GetProfileString("Setting", "v", kModeWarn), CString(kModeWarn));
}

TEST_F(RegistryProfileTest, WritesWhatTheMultibyteFunctionsWrite) {
    struct Case {
        const char* name;
        std::function<bool(RegistryProfile&)> write;
        std::uint32_t type;
        std::string stored;
        std::string multibyte;
    };
    // The row with kModeWarn has to stay last, as the read after the loop expects its text.
    const Case cases[] = {
        {"int -7", [](RegistryProfile& p) { return p.WriteProfileInt("Setting", "v", -7); },
         registry::kDword, "\xF9\xFF\xFF\xFF", "\xF9\xFF\xFF\xFF"},
        {"int min",
         [](RegistryProfile& p) {
             return p.WriteProfileInt("Setting", "v", std::numeric_limits<std::int32_t>::min());
         },
         registry::kDword, "\0\0\0\x80"s, "\0\0\0\x80"s},
        {"empty text", [](RegistryProfile& p) { return p.WriteProfileString("Setting", "v", ""); },
         registry::kString, Sz(u""), "\0"s},
        {"mode text",
         [](RegistryProfile& p) { return p.WriteProfileString("Setting", "v", kModeWarn); },
         registry::kString, Sz(u"警告する"), std::string(kModeWarn) + '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.write(m_profile));
        // Read back raw and not through the profile, so that a mistake made alike in writing and
        // reading can't cancel out.
        const auto stored = At(Setting()).Query(u"v");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->type, c.type);
        EXPECT_EQ(stored->bytes, c.stored);
        if (SystemCodePage() == 932) {
            EXPECT_EQ(Ansi("v"), c.multibyte);
        }
    }
    EXPECT_EQ(m_profile.GetProfileString("Setting", "v", "dflt"), CString(kModeWarn));
}

TEST_F(RegistryProfileTest, DeletedValueGivesTheDefaultAgain) {
    ASSERT_TRUE(m_profile.WriteProfileString("Recent File List", "File1", "C:\\a.txt"));
    ASSERT_TRUE(m_profile.WriteProfileString("Recent File List", "File2", "C:\\b.txt"));
    // Names are matched without regard to case, so "file1" removes "File1". Deleting a value that
    // isn't there, as on the next line, counts as success.
    ASSERT_TRUE(m_profile.DeleteProfileValue("Recent File List", "file1"));
    ASSERT_TRUE(m_profile.DeleteProfileValue("Recent File List", "File3"));
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File1", ""), CString(""));
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File2", ""), CString("C:\\b.txt"));
}

TEST_F(RegistryProfileTest, AListOfStringsWritesSomeAndDeletesOthers) {
    // Gives the list below something to delete.
    ASSERT_TRUE(m_profile.WriteProfileString("Recent File List", "File2", "C:\\old.txt"));
    // An entry with text is written and one with nullopt is deleted. 95 B6 is one double-byte
    // character, so the path also has to pass through the conversion.
    const RegistryProfile::Entry list[] = {{"File1", "C:\\\x95\xB6.txt"}, {"File2", std::nullopt}};
    EXPECT_TRUE(m_profile.WriteProfileStrings("Recent File List", list));
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File1", ""),
              CString("C:\\\x95\xB6.txt"));
    // The default "none" tells a deleted value from one that was left empty.
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File2", "none"), CString("none"));
}

// Even a read creates the application's and the section's keys, so their presence doesn't show
// that anything was written.
TEST_F(RegistryProfileTest, AReadLeavesTheEmptyKeysBehind) {
    EXPECT_EQ(m_profile.GetProfileInt("Setting", "LimitChar", 50), 50);
    const registry::Key setting = At(Setting());
    ASSERT_TRUE(setting);
    EXPECT_TRUE(setting.IsEmpty());
}

TEST_F(RegistryProfileTest, WithoutSoftwareNothingIsReachedAndNothingMade) {
    ASSERT_TRUE(registry::Key::CurrentUser().Open(m_root).DeleteTree(u"software"));
    EXPECT_EQ(m_profile.GetProfileInt("Setting", "LimitChar", 50), 50);
    EXPECT_EQ(m_profile.GetProfileString("Setting", "LimitMode", kModeWarn), CString(kModeWarn));
    EXPECT_FALSE(m_profile.WriteProfileInt("Setting", "LimitChar", 1));
    EXPECT_FALSE(m_profile.WriteProfileString("Setting", "LimitMode", "x"));
    EXPECT_FALSE(m_profile.DeleteProfileValue("Setting", "LimitMode"));
    EXPECT_FALSE(m_profile.Unregister());
    // None of the calls above may bring "software" back, the reads included.
    EXPECT_TRUE(registry::Key::CurrentUser().Open(m_root).IsEmpty());
}

TEST_F(RegistryProfileTest, BeforeSetRegistryKeyGivesDefaultsAndWritesNothing) {
    // A second profile is needed, because the fixture has already called SetRegistryKey on its
    // own.
    RegistryProfile profile(kApp, m_root);
    EXPECT_EQ(profile.GetProfileInt("Setting", "LimitChar", 50), 50);
    EXPECT_EQ(profile.GetProfileString("Setting", "LimitMode", kModeWarn), CString(kModeWarn));
    EXPECT_FALSE(profile.WriteProfileInt("Setting", "LimitChar", 1));
    EXPECT_FALSE(profile.Unregister());
    EXPECT_TRUE(At(u"software").IsEmpty());
}

TEST_F(RegistryProfileTest, UnregisterRemovesTheAppKeyAndAnEmptiedRegistryKey) {
    struct Case {
        const char* name;
        // Puts something next to the application's key, inside the registry key, before Unregister
        // runs.
        std::function<void(const registry::Key& registryKey)> beside;
        bool registryKeyKept;
    };
    const Case cases[] = {
        {"nothing beside", [](const registry::Key&) {}, false},
        {"another application", [](const registry::Key& k) { k.Create(u"Other"); }, true},
        {"a value", [](const registry::Key& k) { k.Set(u"x", registry::kString, Sz(u"")); }, true},
    };
    // Cutting at the last backslash drops the application's name and leaves the registry key's
    // path.
    const std::u16string registryPath = std::u16string(kAppPath).substr(0, kAppPath.rfind(u'\\'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_profile.WriteProfileInt("Setting", "LimitChar", 7));
        ASSERT_TRUE(m_profile.WriteProfileString("Recent File List", "File1", "C:\\a.txt"));
        // A section of its own despite the similar name; Unregister has to remove all three
        // sections.
        ASSERT_TRUE(m_profile.WriteProfileInt("Settings", "PreviewPages", 2));
        // A neighbour of the registry key, which must survive in each case.
        ASSERT_TRUE(registry::Key::CurrentUser().Create(m_root + u"\\software\\Elsewhere"));
        // The writes above have created the registry key, so it can be opened here.
        c.beside(At(registryPath));

        ASSERT_TRUE(m_profile.Unregister());
        EXPECT_FALSE(At(kAppPath));
        // The registry key goes only when neither a subkey nor a value is left in it.
        EXPECT_EQ(static_cast<bool>(At(registryPath)), c.registryKeyKept);
        EXPECT_TRUE(At(u"software\\Elsewhere"));
        // Clears a kept registry key, or "Other" would still be there for the next case and decide
        // its result. In the first case the key is already gone, and DeleteTree must report
        // success for that too. The path loses its "software" part because the call starts from
        // that key.
        ASSERT_TRUE(At(u"software").DeleteTree(registryPath.substr(registryPath.find(u'\\') + 1)));
    }
}

// The runs with another code page say which they ask for, so that none passes unnoticed with 932.
TEST(RegistryProfileCodePage, IsTheOneTheRunAsksFor) {
    // A value that isn't a number becomes 0 through atoi and so fails the comparison.
    if (const char* asked = std::getenv("RANVEL_EXPECTED_CODE_PAGE"))
        EXPECT_EQ(SystemCodePage(), static_cast<unsigned>(std::atoi(asked)));
    else
        EXPECT_EQ(SystemCodePage(), 932u);
}

// The one test on the real key of the current user, in the build's own Wine prefix; it runs
// with one code page only, so that no other test touches that key meanwhile.
TEST(RegistryProfileOfTheUser, LivesUnderTheCurrentUsersSoftwareKey) {
    // Without a root argument the profile works directly below the current user's key.
    RegistryProfile profile(kApp);
    profile.SetRegistryKey(kRegistryKey);
    ASSERT_TRUE(profile.WriteProfileInt("Setting", "LimitChar", 77));
    const auto stored = registry::Key::CurrentUser()
                            .Open(std::u16string(kAppPath) + u"\\Setting")
                            .Query(u"LimitChar");
    ASSERT_TRUE(stored);
    // 77 is 0x4D, stored as a four-byte number with its low byte first.
    EXPECT_EQ(stored->bytes, "\x4D\0\0\0"s);
    EXPECT_EQ(profile.GetProfileInt("Setting", "LimitChar", 50), 77);
    ASSERT_TRUE(profile.Unregister());
    // The registry key has to be gone as well, which holds only if nothing else is stored in it.
    EXPECT_FALSE(registry::Key::CurrentUser().Open(kAppPath.substr(0, kAppPath.rfind(u'\\'))));
}

} // namespace
