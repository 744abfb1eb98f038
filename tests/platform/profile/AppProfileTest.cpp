/*
 * Checks how application settings are read from and written to a hive file, mostly by comparing
 * the whole file with an expected hive. The fixture gives each test a profile and a file in a
 * folder of its own; tests put a file in place, call the profile, then parse the file again or
 * compare its bytes. A profile needs its registry key set before it reaches any file, and it keeps
 * what it first read, so tests that need a fresh view make another profile. Later tests put
 * obstacles in the way of writing and check the single message on stderr.
 */
#include "platform/profile/AppProfile.h"

#include "ProfileTesting.h"
#include "platform/text/Literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using profile::Hive;
using profile::Key;
using profile::REG_BINARY;
using profile::REG_DWORD;
using profile::REG_SZ;
using profile::Value;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;
using testing_support::WriteBytes;

constexpr auto kRegistryKey = "アプリケーション ウィザードで生成されたローカル アプリケーション"_sj;
constexpr auto kApp = "カウンテラ"_sj;
constexpr auto kWarn = "警告する"_sj;

// The key that holds the application's sections; a section such as "Setting" is a subkey of it.
// Tests build expected hives with this path, so it has to match where the profile stores its data.
std::string AppPath() {
    return "software\\" + std::string(kRegistryKey) + "\\" + std::string(kApp);
}

// Tells whether a file was replaced: a new file moved into its place has another inode even when
// the bytes are equal. Gives 0 if the file cannot be examined.
ino_t Inode(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

class AppProfileTest : public testing_support::FolderTest {
protected:
    // Setting the key here reads nothing yet, so a test can still put its own file in place before
    // the first read.
    AppProfileTest() { m_profile.SetRegistryKey(kRegistryKey); }

    // Writes the file behind the profile's back, as another program would. A profile that has
    // already read keeps its old values until it writes.
    void Store(const Hive& hive) { WriteBytes(HiveFile(), hive.Serialize()); }
    // A new user's hive with the one value given in section "Setting".
    void StoreSetting(const Value& value) {
        Hive hive = Hive::NewUser();
        // Create makes the missing keys along the whole path, so the value does not need its
        // parents made first.
        hive.Root().Create(AppPath() + "\\Setting")->SetValue(value.name, value.type, value.data);
        Store(hive);
    }
    Hive Stored() {
        auto parsed = Hive::Parse(ReadBytes(HiveFile()));
        // Records a failure without leaving, since ASSERT cannot be used in a function that
        // returns a value. The empty hive returned then makes the caller's comparison fail as
        // well.
        EXPECT_TRUE(parsed.hive) << parsed.error.reason;
        return parsed.hive ? *parsed.hive : Hive();
    }

    AppProfile m_profile{kApp, HiveFile()};
};

TEST_F(AppProfileTest, ReadingRules) {
    struct Case {
        const char* name;
        // Without a value the case runs with no file at all.
        std::optional<Value> stored;
        std::int32_t integer;
        std::string text;
    };
    const std::string dflt = "dflt";
    // The stored type does not matter to either read. An integer takes up to four bytes, lowest
    // first, with missing ones as zero, so 34 12 gives 0x1234 and "100" with its end zero gives
    // 0x00303031; five bytes or more give the default. A text runs to the first zero byte or the
    // end of the data, so the number 50, bytes 32 00 00 00, reads as "2". Present but empty data
    // gives 0 and "", not the default.
    const Case cases[] = {
        {"missing", std::nullopt, 50, dflt},
        {"dword 50", Value{"v", REG_DWORD, "\x32\0\0\0"s}, 50, "2"},
        {"dword -7", Value{"v", REG_DWORD, "\xF9\xFF\xFF\xFF"}, -7, "\xF9\xFF\xFF\xFF"},
        {"8 bytes", Value{"v", REG_BINARY, "\x01\0\0\0\0\0\0\0"s}, 50, "\x01"},
        {"sz 100 as its 4 bytes", Value{"v", REG_SZ, "100\0"s}, 0x00303031, "100"},
        {"2 bytes are the low bytes", Value{"v", REG_BINARY, "\x34\x12"}, 0x1234, "\x34\x12"},
        {"longer sz", Value{"v", REG_SZ, std::string(kWarn) + '\0'}, 50, std::string(kWarn)},
        {"empty sz stays empty", Value{"v", REG_SZ, "\0"s}, 0, ""},
        {"no data", Value{"v", REG_BINARY, ""}, 0, ""},
        {"zero inside", Value{"v", REG_SZ, "ab\0cd\0"s}, 50, "ab"},
        {"binary read as text", Value{"v", REG_BINARY, "xyz"}, 0x7A7978, "xyz"},
        {"other type, name in another case", Value{"V", 0x1234, "\0\0\0\x80"s}, INT32_MIN, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            StoreSetting(*c.stored);
        else
            std::filesystem::remove(HiveFile());
        // Each case a run of its own: a run reads the file once.
        AppProfile profile{kApp, HiveFile()};
        // The key has to be set again, as this profile is not the fixture's one.
        profile.SetRegistryKey(kRegistryKey);
        EXPECT_EQ(profile.GetProfileInt("Setting", "v", 50), c.integer);
        EXPECT_EQ(profile.GetProfileString("Setting", "v", dflt), CString(c.text));
    }
}

TEST_F(AppProfileTest, ReadsLeaveTheEmptyKeysBehindWrittenOnceAtTheEnd) {
    // Three reads touch two sections, neither of which exists. The profile only notes the missing
    // keys; a default is handed back and not stored as a value.
    EXPECT_EQ(m_profile.GetProfileInt("Setting", "LimitChar", 50), 50);
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File1", ""), CString(""));
    EXPECT_EQ(m_profile.GetProfileString("Setting", "LimitMode", kWarn), CString(kWarn));
    EXPECT_FALSE(std::filesystem::exists(HiveFile())) << "a read wrote the file";

    ASSERT_TRUE(m_profile.Flush());
    // Two empty keys are all the file may hold, each once, although "Setting" was asked for twice.
    Hive expected = Hive::NewUser();
    expected.Root().Create(AppPath() + "\\Setting");
    expected.Root().Create(AppPath() + "\\Recent File List");
    EXPECT_EQ(Stored(), expected);

    // Now that the keys exist, the same read leaves nothing to write. The inode shows that Flush
    // did not even put an identical file in place.
    const ino_t inode = Inode(HiveFile());
    const std::string bytes = ReadBytes(HiveFile());
    EXPECT_EQ(m_profile.GetProfileInt("Setting", "LimitChar", 50), 50);
    ASSERT_TRUE(m_profile.Flush());
    EXPECT_EQ(Inode(HiveFile()), inode);
    EXPECT_EQ(ReadBytes(HiveFile()), bytes);
}

// The file is read at the first read only; a write reads it afresh and keeps what another copy
// wrote meanwhile, and takes the keys reads found missing with it.
TEST_F(AppProfileTest, ReadsGiveTheFileAsFirstReadAndWritesKeepWhatOthersWrote) {
    StoreSetting(Value{"LimitChar", REG_DWORD, "\x0A\0\0\0"s});
    EXPECT_EQ(m_profile.GetProfileInt("Setting", "LimitChar", 50), 10);
    // This section is not in the file. Its empty key stays pending and turns up in the expected
    // hive below, carried along by the write of another value.
    EXPECT_EQ(m_profile.GetProfileInt("Settings", "PreviewPages", 0), 0);

    // A second object on the same file stands for another running copy of the program, with its
    // own view of the contents.
    AppProfile other{kApp, HiveFile()};
    other.SetRegistryKey(kRegistryKey);
    ASSERT_TRUE(other.WriteProfileString("Setting", "LimitMode", kWarn));
    // The value is in the file by now, but this profile still answers from what it read earlier.
    EXPECT_EQ(m_profile.GetProfileString("Setting", "LimitMode", "none"), CString("none"));

    ASSERT_TRUE(m_profile.WriteProfileInt("Setting", "LimitChar", 20));
    // The write took the other copy's value in with the fresh file, so from here on the profile
    // sees it too.
    EXPECT_EQ(m_profile.GetProfileString("Setting", "LimitMode", "none"), CString(kWarn));
    Hive expected = Hive::NewUser();
    Key& setting = *expected.Root().Create(AppPath() + "\\Setting");
    // 0x14 is the 20 just written, in place of the 10 stored at the start.
    setting.SetValue("LimitChar", REG_DWORD, "\x14\0\0\0"s);
    setting.SetValue("LimitMode", REG_SZ, std::string(kWarn) + '\0');
    expected.Root().Create(AppPath() + "\\Settings");
    EXPECT_EQ(Stored(), expected);
}

TEST_F(AppProfileTest, FindsKeysAndValuesWhateverTheirCase) {
    // Written by hand as text, to get spellings the profile itself would not choose: the first key
    // in capitals, the section and value in small letters. The dword is hexadecimal, so 64 is 100.
    WriteBytes(HiveFile(), "[SOFTWARE\\アプリケーション ウィザードで生成されたローカル "
                           "アプリケーション\\カウンテラ\\setting]\n"
                           "\"limitchar\" = dword:00000064\n");
    const ino_t inode = Inode(HiveFile());
    EXPECT_EQ(m_profile.GetProfileInt("Setting", "LimitChar", 50), 100);
    EXPECT_EQ(Inode(HiveFile()), inode) << "a read with nothing missing wrote the file";

    ASSERT_TRUE(m_profile.WriteProfileInt("Setting", "LimitChar", 7));
    Hive stored = Stored();
    // A lookup that minded case would have added a second "software" beside "SOFTWARE".
    ASSERT_EQ(stored.Root().Subkeys().size(), 1u);
    const Key* setting = stored.Root().Open(AppPath() + "\\Setting");
    ASSERT_NE(setting, nullptr);
    ASSERT_EQ(setting->Values().size(), 1u);
    // The write replaces the data but keeps the name as the file spells it, not as the caller
    // does.
    EXPECT_EQ(setting->Values()[0], (Value{"limitchar", REG_DWORD, "\x07\0\0\0"s}));
}

TEST_F(AppProfileTest, WritesStoreTheExactBytes) {
    struct Case {
        const char* name;
        std::function<bool(AppProfile&)> write;
        Value stored;
    };
    // An integer becomes a REG_DWORD of four bytes, lowest first: -7 is F9 FF FF FF. A text
    // becomes a REG_SZ with one zero byte at its end, so the empty text is stored as a single zero
    // byte and not as no data.
    const Case cases[] = {
        {"int 50",
         [](AppProfile& p) { return p.WriteProfileInt("Setting", "v", 50); },
         {"v", REG_DWORD, "\x32\0\0\0"s}},
        {"int -7",
         [](AppProfile& p) { return p.WriteProfileInt("Setting", "v", -7); },
         {"v", REG_DWORD, "\xF9\xFF\xFF\xFF"}},
        {"int min",
         [](AppProfile& p) {
             return p.WriteProfileInt("Setting", "v", std::numeric_limits<std::int32_t>::min());
         },
         {"v", REG_DWORD, "\0\0\0\x80"s}},
        {"empty text",
         [](AppProfile& p) { return p.WriteProfileString("Setting", "v", ""); },
         {"v", REG_SZ, "\0"s}},
        {"mode text",
         [](AppProfile& p) { return p.WriteProfileString("Setting", "v", kWarn); },
         {"v", REG_SZ, std::string(kWarn) + '\0'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old value has the same name but another type and length, so a write has to replace
        // all of it. The shared profile sees the new file in each round because a write reads it
        // afresh.
        StoreSetting({"v", REG_BINARY, "old"});
        ASSERT_TRUE(c.write(m_profile));
        const Hive stored = Stored();
        const Key* setting = stored.Root().Open(AppPath() + "\\Setting");
        ASSERT_NE(setting, nullptr);
        ASSERT_EQ(setting->Values().size(), 1u);
        EXPECT_EQ(setting->Values()[0], c.stored);
    }
    // The last case wrote this text, and the profile that wrote it must read it back.
    EXPECT_EQ(m_profile.GetProfileString("Setting", "v", "dflt"), CString(kWarn));
}

TEST_F(AppProfileTest, DeletedValueGivesTheDefaultAgain) {
    ASSERT_TRUE(m_profile.WriteProfileString("Recent File List", "File1", "/a.txt"));
    ASSERT_TRUE(m_profile.WriteProfileString("Recent File List", "File2", "/b.txt"));
    // The name is given in another case than it was written in, and must still be found. Only this
    // entry goes; File2 keeps its name and is not moved up.
    ASSERT_TRUE(m_profile.DeleteProfileValue("Recent File List", "file1"));
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File1", ""), CString(""));
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File2", ""), CString("/b.txt"));
}

TEST_F(AppProfileTest, StringsWrittenTogetherAreNeverMixedWithAnotherWritersOnes) {
    // Copies of the program ending at once, each writing its own list: the list left is one of
    // them, whole, round after round.
    constexpr int kWriters = 20;
    constexpr int kRounds = 5;
    // Round and writer are part of every text, so a list shows who wrote it and a leftover of an
    // earlier round matches nobody. In round 2, writer 4 gives /2/w4/1 to /2/w4/4.
    const auto listOf = [](int round, int writer) {
        std::vector<AppProfile::Entry> entries;
        for (int i = 1; i <= 4; ++i)
            entries.push_back({"File" + std::to_string(i), "/" + std::to_string(round) + "/w" +
                                                               std::to_string(writer) + "/" +
                                                               std::to_string(i)});
        // An entry without text must remove the value stored under its name. Otherwise File4 of an
        // earlier, longer list would stay behind a shorter one and the two would be mixed.
        if (writer % 2)
            entries.back().text.reset(); // a shorter list
        return entries;
    };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // The pipe is a starting gate. Nothing is ever written to it; each child waits in read
        // until the last write end is closed.
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int w = 0; w < kWriters; ++w) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(start[1]);
                char go;
                // A result of 0 is the end of the pipe, which comes once the parent and all
                // children have closed their write ends. That is why a child closes its own copy
                // before waiting: it would otherwise hold the gate shut for everyone.
                if (::read(start[0], &go, 1) != 0)
                    ::_exit(100);
                // Made in the child after the gate, so the profile shares no state with the
                // parent. The child leaves by _exit, which skips the parent's exit handlers and
                // buffered output that fork copied.
                AppProfile profile(kApp, HiveFile());
                profile.SetRegistryKey(kRegistryKey);
                ::_exit(profile.WriteProfileStrings("Recent File List", listOf(round, w)) ? 0 : 1);
            }
            children.push_back(pid);
        }
        ::close(start[0]);
        ::close(start[1]); // all start at once
        // Collects each child before the file is read, so no write is still under way. Exit code 1
        // means a failed write, 100 a broken gate.
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        // Read as the next run reads it: a run reads the file once.
        AppProfile next(kApp, HiveFile());
        next.SetRegistryKey(kRegistryKey);
        std::vector<std::string> left;
        for (int i = 1; i <= 4; ++i)
            left.emplace_back(
                next.GetProfileString("Recent File List", "File" + std::to_string(i), "").View());
        bool one = false;
        for (int w = 0; w < kWriters; ++w) {
            std::vector<std::string> expected;
            // A removed entry counts as "", the same default the reads above use, so shorter lists
            // can be compared too.
            for (const auto& e : listOf(round, w))
                expected.push_back(e.text.value_or(""));
            one = one || left == expected;
        }
        EXPECT_TRUE(one) << testing::PrintToString(left);
    }
}

TEST_F(AppProfileTest, UnregisterRemovesTheAppKeyAndAnEmptiedRegistryKey) {
    struct Case {
        const char* name;
        // Puts something next to the application's key, under the same registry key. Whatever it
        // is, a subkey or a value, must keep the registry key from being removed.
        std::function<void(Key& registryKey)> beside;
        bool registryKeyKept;
    };
    const Case cases[] = {
        {"nothing beside", [](Key&) {}, false},
        {"another application", [](Key& k) { k.CreateSubkey("Other"); }, true},
        {"a value", [](Key& k) { k.SetValue("x", REG_SZ, "\0"s); }, true},
    };
    const std::string registryPath = "software\\" + std::string(kRegistryKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hive hive = Hive::NewUser();
        // A neighbour outside the registry key, which Unregister must leave alone in every case.
        hive.Root().Create("software\\Elsewhere");
        hive.Root()
            .Create(AppPath() + "\\Setting")
            ->SetValue("LimitChar", REG_DWORD, "\x32\0\0\0"s);
        hive.Root().Create(AppPath() + "\\Recent File List");
        c.beside(*hive.Root().Open(registryPath));
        Store(hive);

        // A key a read found missing is not made after all.
        EXPECT_EQ(m_profile.GetProfileInt("Settings", "PreviewPages", 0), 0);
        ASSERT_TRUE(m_profile.Unregister());
        // Gives the pending key its chance to be written: Unregister has to drop it, or this would
        // bring the removed application key back.
        ASSERT_TRUE(m_profile.Flush());

        Hive expected = hive;
        // The expected hive is the stored one with the application's key taken out, and the
        // registry key too where nothing else was in it.
        Key* registryKey = expected.Root().Open(registryPath);
        registryKey->DeleteSubkey(kApp);
        if (!c.registryKeyKept)
            expected.Root().Open("software")->DeleteSubkey(kRegistryKey);
        EXPECT_EQ(Stored(), expected);
    }
}

TEST_F(AppProfileTest, WithoutSoftwareNothingIsReachedAndNothingWritten) {
    struct Case {
        const char* name;
        std::string file;
    };
    // A missing file is treated as a new user's and gets its keys, but a file that exists without
    // "software" is left as it is. "Software2" checks that a key whose name merely begins the same
    // is not taken for it.
    const Case cases[] = {{"empty file", ""},
                          {"other keys only", "[Software2\\x]\n\"v\" = sz:\"\"\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(HiveFile(), c.file);
        AppProfile profile(kApp, HiveFile());
        profile.SetRegistryKey(kRegistryKey);
        // Reads and writes are captured apart, so that a message from a read cannot pass for the
        // one expected from the writes.
        testing::internal::CaptureStderr();
        EXPECT_EQ(profile.GetProfileInt("Setting", "LimitChar", 50), 50);
        EXPECT_EQ(profile.GetProfileString("Setting", "LimitMode", kWarn), CString(kWarn));
        const std::string afterReads = testing::internal::GetCapturedStderr();
        EXPECT_EQ(afterReads, "") << "reads that find nothing are not failures";

        testing::internal::CaptureStderr();
        EXPECT_FALSE(profile.WriteProfileInt("Setting", "LimitChar", 1));
        EXPECT_FALSE(profile.WriteProfileString("Setting", "LimitMode", "x"));
        EXPECT_FALSE(profile.DeleteProfileValue("Setting", "LimitMode"));
        EXPECT_FALSE(profile.Unregister());
        const std::string err = testing::internal::GetCapturedStderr();
        // Four calls fail, yet the reason is told once per profile.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(HiveFile().string() + ": settings are not saved"), std::string::npos)
            << err;
        EXPECT_NE(err.find("\"software\""), std::string::npos) << err;
        EXPECT_EQ(ReadBytes(HiveFile()), c.file);
    }
}

TEST_F(AppProfileTest, UnreadableFileStaysAsItIsAndIsReportedOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string where; // in the one line on stderr
    };
    const Case cases[] = {
        {"damaged on line 3",
         [](const std::filesystem::path& file) {
             WriteBytes(file, "[software\\a]\n\"v\" = sz:\"x\"\n\"w\" = sz:\"unclosed\n");
         },
         ":3: "},
        {"a folder",
         [](const std::filesystem::path& file) { std::filesystem::create_directories(file); },
         ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a file or a folder at this path; remove_all clears either.
        std::filesystem::remove_all(HiveFile());
        c.make(HiveFile());
        // A folder has no bytes to compare, so it is marked by an empty string and the comparison
        // below is left out.
        const std::string before =
            std::filesystem::is_regular_file(HiveFile()) ? ReadBytes(HiveFile()) : "";
        AppProfile profile(kApp, HiveFile());
        profile.SetRegistryKey(kRegistryKey);

        testing::internal::CaptureStderr();
        // Six reads and nine attempts to change something share one message, whichever call comes
        // first.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(profile.GetProfileInt("Setting", "LimitChar", 50), 50);
            EXPECT_EQ(profile.GetProfileString("Setting", "LimitMode", kWarn), CString(kWarn));
            EXPECT_FALSE(profile.WriteProfileInt("Setting", "LimitChar", 1));
            EXPECT_FALSE(profile.WriteProfileString("Setting", "LimitMode", "x"));
            EXPECT_FALSE(profile.Unregister());
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(HiveFile().string() + c.where), std::string::npos) << err;
        if (!before.empty()) {
            EXPECT_EQ(ReadBytes(HiveFile()), before);
        }
        // No temporary file may be left beside the hive, since a file that cannot be read must not
        // be rewritten.
        EXPECT_FALSE(std::filesystem::exists(HiveFile().string() + ".new"));
    }
}

// A write that fails: false, the file as it was, and one line on stderr for the whole run that
// names the file and the cause.
class FailedWriteTest : public AppProfileTest {
protected:
    // Stores LimitChar 30, lets `block` stand in the way, and tries two writes.
    void ExpectFailedWrites(const std::function<void()>& block, std::string_view cause) {
        // Each call works with its own profile, because the message comes once per profile and
        // would be missing from a second case otherwise.
        AppProfile profile(kApp, HiveFile());
        profile.SetRegistryKey(kRegistryKey);
        // Runs before anything is blocked, so the folder and the file exist and the profile has a
        // last good value, 30, to fall back on.
        ASSERT_TRUE(profile.WriteProfileInt("Setting", "LimitChar", 30));
        block();
        // The block may have taken the file away with its folder; then there is nothing to compare
        // afterwards.
        const bool hadFile = std::filesystem::is_regular_file(HiveFile());
        const std::string before = hadFile ? ReadBytes(HiveFile()) : "";

        testing::internal::CaptureStderr();
        EXPECT_FALSE(profile.WriteProfileInt("Setting", "LimitChar", 40));
        EXPECT_FALSE(profile.WriteProfileString("Setting", "Fresh", std::string(20'000, 'x')));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(err.starts_with("ranvel: " + HiveFile().string() + ": settings are not saved"))
            << err;
        EXPECT_NE(err.find(cause), std::string::npos) << err;

        // The run reads what it last wrote, whatever became of the file since.
        EXPECT_EQ(profile.GetProfileInt("Setting", "LimitChar", 50), 30);
        // The failed write must not leave its text in the profile's memory either, so the name
        // still gives the default.
        EXPECT_EQ(profile.GetProfileString("Setting", "Fresh", "dflt"), CString("dflt"));
        if (hadFile) {
            EXPECT_EQ(ReadBytes(HiveFile()), before);
        }
    }
};

TEST_F(FailedWriteTest, IsSaidOnceAndChangesNothing) {
    const std::filesystem::path folder = HiveFile().parent_path();
    // The target of the link in the last case. It does not exist, so a write that followed the
    // link would create it and be noticed.
    const std::filesystem::path elsewhere = Folder() / "elsewhere";
    struct Case {
        const char* name;
        std::function<void()> block;
        std::string cause;
    };
    const Case cases[] = {
        {"a file in the folder's place",
         [&] {
             // The path of the folder now names a plain file, so no folder can be made there and
             // the hive has no place to go.
             std::filesystem::remove_all(folder);
             WriteBytes(folder, "a file where the folder goes");
         },
         "cannot make the folder " + folder.string() + ": Not a directory"},
        {"a folder at the temporary file's name",
         [&] { std::filesystem::create_directories(HiveFile().string() + ".new"); },
         "cannot create " + HiveFile().string() + ".new: File exists"},
        {"a link at the lock's name",
         [&] {
             // The successful first write may have left a real lock file, and a link cannot be
             // created over an existing name. The error expected is the one the system gives when
             // a file is opened with links refused.
             std::filesystem::remove(HiveFile().string() + ".lock");
             std::filesystem::create_symlink(elsewhere, HiveFile().string() + ".lock");
         },
         ".lock: Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The obstacle of one case must not reach the next. remove_all also works when a plain
        // file stands in the folder's place.
        std::filesystem::remove_all(folder);
        ExpectFailedWrites(c.block, c.cause);
        EXPECT_FALSE(std::filesystem::exists(elsewhere)) << "a write left the folder";
        std::filesystem::remove_all(folder);
    }
}

TEST_F(FailedWriteTest, OnAReadOnlyOrFullFileSystem) {
    const std::filesystem::path folder = HiveFile().parent_path();
    struct Case {
        const char* name;
        std::function<void(const testing_support::ScopedTmpfs&)> block;
        std::string cause;
    };
    const Case cases[] = {
        {"read-only",
         [](const testing_support::ScopedTmpfs& fs) { ASSERT_TRUE(fs.MakeReadOnly()); },
         "Read-only file system"},
        {"full",
         [&](const testing_support::ScopedTmpfs&) {
             std::ofstream filler(folder / "filler", std::ios::binary);
             const std::string block(4096, 'f');
             // Flushing after each 4096 bytes brings the error out at once; otherwise the data
             // could wait in the stream's buffer and the loop would run past the point where space
             // ended.
             while (filler.write(block.data(), block.size()) && filler.flush()) {
             }
         },
         "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A small file system of its own over the hive's folder, 64 KB, so that filling it is
        // quick and does not touch the machine's disk. Where it cannot be set up the test is
        // skipped.
        testing_support::ScopedTmpfs fs(folder, "size=64k");
        if (!fs.Failure().empty())
            GTEST_SKIP() << fs.Failure();
        ExpectFailedWrites([&] { c.block(fs); }, c.cause);
    }
}

TEST_F(FailedWriteTest, InAFolderThatCannotBeWritten) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    const std::filesystem::path folder = HiveFile().parent_path();
    ExpectFailedWrites(
        [&] {
            // Read and execute let the profile enter the folder and read the hive, but creating a
            // file in it needs the write permission that is missing.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
        },
        "Permission denied");
    // Gives the rights back, since nothing inside the folder can be deleted without write
    // permission on it.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

TEST_F(AppProfileTest, BeforeSetRegistryKeyGivesDefaultsAndWritesNothing) {
    AppProfile fixed(kApp, HiveFile());
    AppProfile atDefaultPlace(kApp);
    // One profile was given its file, the other is to find a default place. Neither may use it
    // before the key is set, so reads give defaults and changes are refused.
    for (AppProfile* profile : {&fixed, &atDefaultPlace}) {
        EXPECT_EQ(profile->GetProfileInt("Setting", "LimitChar", 50), 50);
        EXPECT_EQ(profile->GetProfileString("Setting", "LimitMode", kWarn), CString(kWarn));
        EXPECT_FALSE(profile->WriteProfileInt("Setting", "LimitChar", 1));
        EXPECT_FALSE(profile->Unregister());
    }
    // Not even the folder may be made.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "config"));
}

TEST_F(AppProfileTest, DefaultPlaceIsLookedUpWhenTheKeyIsSet) {
    // The application object exists before a test points XDG_CONFIG_HOME at its own folder.
    AppProfile profile(kApp, std::string_view("ranvel"));
    // The variable changes between making the profile and setting the key. The file must turn up
    // under the new folder, which shows that the constructor only kept the name "ranvel" and did
    // not settle the path.
    ScopedEnv xdg("XDG_CONFIG_HOME", (Folder() / "later").string());
    profile.SetRegistryKey(kRegistryKey);
    ASSERT_TRUE(profile.WriteProfileInt("Setting", "LimitChar", 20));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "later" / "ranvel" / "user.hive"));
    EXPECT_EQ(profile.GetProfileInt("Setting", "LimitChar", 50), 20);
}

} // namespace
