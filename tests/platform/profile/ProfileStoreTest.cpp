/*
 * Runs the store that keeps a hive in a file against real files: a writer killed midway, two
 * processes writing at once, things at the file's name that are no profile, links, and edits from
 * outside. A change goes through Update, which hands the hive to a callback, writes the new text
 * under the file's name plus .new and then puts it in place. Read gives the current hive, or null
 * when the file is refused. Most tests use SetText as the change and then look at the bytes on
 * disk as well as at what Read returns.
 */
#include "platform/profile/ProfileStore.h"

#include "ProfileTesting.h"
#include "platform/profile/AppProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::string_view_literals;
using profile::Hive;
using profile::ProfileStore;
using profile::REG_SZ;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

// Adds nothing to its base, which supplies Folder and HiveFile; it gives the tests below their
// group name.
class StoreFiles : public testing_support::FolderTest {};

TEST_F(StoreFiles, DefaultFileFollowsXdgConfigHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    };
    // The variable counts just when it holds an absolute path. Unset, empty and relative all fall
    // back to .config under HOME, which is fixed at /h for the whole test.
    const Case cases[] = {
        {"absolute", "/x/cfg", "/x/cfg/ranvel/user.hive"},
        {"unset", std::nullopt, "/h/.config/ranvel/user.hive"},
        {"empty", "", "/h/.config/ranvel/user.hive"},
        {"relative is ignored", "rel/cfg", "/h/.config/ranvel/user.hive"},
    };
    ScopedEnv home("HOME", "/h");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(ProfileStore::DefaultFile("ranvel"), std::filesystem::path(c.expected));
    }
}

// Always sets the same value, so a later call replaces what an earlier one wrote. The zero byte
// makes the data one byte longer than the text, which is why the tests compare with "new\0"sv.
bool SetText(Hive& hive, std::string_view text) {
    hive.Root().Create("software\\a")->SetValue("v", REG_SZ, std::string(text) + '\0');
    return true;
}

TEST_F(StoreFiles, WriterKilledBeforeTheReplaceLeavesTheFormerFileWhole) {
    ProfileStore store(HiveFile());
    ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "old"); }));
    const std::string before = ReadBytes(HiveFile());

    // The writer must be a process of its own, because the signal ends the whole process that
    // raises it.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ProfileStore writer(HiveFile());
        // SIGKILL cannot be caught, so no destructor or cleanup runs in the child. If the hook
        // were never called, the child would leave through _exit with status 0 and the check for
        // the signal would fail. _exit also keeps the child from running the parent's exit
        // handlers.
        writer.SetBeforeReplaceHook([] { ::raise(SIGKILL); });
        // Much longer than the old text but still below the 256 KiB bound, so the update gets as
        // far as the replace.
        writer.Update([](Hive& hive) { return SetText(hive, std::string(100'000, 'n')); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(ReadBytes(HiveFile()), before);
    // The writer died with its new text complete but not yet in place.
    auto unfinished = Hive::Parse(ReadBytes(HiveFile().string() + ".new")).hive;
    ASSERT_TRUE(unfinished);
    // All 100,000 characters and the final zero are there, so the text was written in full before
    // the hook ran.
    EXPECT_EQ(unfinished->Root().Open("software\\a")->FindValue("v")->data.size(), 100'001u);

    // Its lock went with it, and what it left behind is no obstacle.
    ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "new"); }));
    auto after = store.Read();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Root().Open("software\\a")->FindValue("v")->data, "new\0"sv);
    EXPECT_FALSE(std::filesystem::exists(HiveFile().string() + ".new"));
}

TEST_F(StoreFiles, TwoProcessesWritingAtOnceKeepAllTheirValues) {
    constexpr int kWrites = 150;
    // Each write has to read the file, change it and replace it as one step. If the other process
    // could write in between, its value would be lost with the older copy.
    auto writeAll = [this](const char* prefix) {
        AppProfile profile("App", HiveFile());
        profile.SetRegistryKey("Vendor");
        // Counted so that the child can report it as its exit status, which holds 0 to 255; at
        // most 150 writes can fail.
        int failures = 0;
        for (int i = 0; i < kWrites; ++i)
            failures += !profile.WriteProfileInt("Setting", prefix + std::to_string(i), i);
        return failures;
    };
    // The pipe is a starting gate. The child waits in read until the parent sends a byte, so
    // neither has finished its writes before the other begins.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char go;
        ::close(start[1]);
        // The child has closed its own writing end, so if the parent dies, read returns 0 and the
        // child leaves instead of waiting forever.
        if (::read(start[0], &go, 1) != 1)
            ::_exit(100);
        ::_exit(writeAll("child"));
    }
    ::close(start[0]);
    // The byte waits in the pipe if the child has not reached its read yet.
    ASSERT_EQ(::write(start[1], "g", 1), 1);
    ::close(start[1]);
    // The parent writes before it waits for the child; the other way round the two would run one
    // after the other.
    int parentFailures = writeAll("parent");
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(parentFailures, 0);

    // A new object, so that the values come from the file and not from what the writer in this
    // process remembers.
    AppProfile reader("App", HiveFile());
    reader.SetRegistryKey("Vendor");
    for (const char* prefix : {"child", "parent"}) {
        for (int i = 0; i < kWrites; ++i) {
            SCOPED_TRACE(prefix + std::to_string(i));
            // The default of -1 is none of the written numbers 0 to 149, so a lost value cannot
            // pass for a present one.
            EXPECT_EQ(reader.GetProfileInt("Setting", prefix + std::to_string(i), -1), i);
        }
    }
}

// What stands at a name, for a check that nothing touched it.
std::string Describe(const fs::path& path) {
    struct stat st {};
    // lstat looks at the name itself. stat would follow a link and describe its target, and a
    // replaced link would go unnoticed.
    if (::lstat(path.c_str(), &st) != 0)
        return "nothing";
    if (S_ISLNK(st.st_mode))
        return "link to " + fs::read_symlink(path).string();
    // The inode tells a file that was replaced by another of the same size.
    if (S_ISREG(st.st_mode))
        return "file of " + std::to_string(st.st_size) + " bytes, inode " +
               std::to_string(st.st_ino);
    return "mode " + std::to_string(st.st_mode);
}

// Takes 2 bytes for a level and 2 more: three levels give [a\a\a] and a newline, 8 bytes. So
// 100,000 levels make 200,002 bytes, which is below the bound of 262,144 and reaches the parser,
// while 500,000 are refused by size.
std::string DeepHeader(std::size_t levels) {
    std::string text = "[a";
    for (std::size_t i = 1; i < levels; ++i)
        text += "\\a";
    return text + "]\n";
}

// Files at the hive's name that are refused at once: reads give nothing, changes fail, the
// thing itself stays as it is, and one line says why.
TEST_F(StoreFiles, RefusesWhatIsNoProfileWithoutHangingOrTouchingIt) {
    const fs::path file = HiveFile();
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string cause;
    };
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so the
    // kind of file has to be known before its content is read.
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, ": not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); },
         ": not a regular file"},
        {"a folder", [&] { fs::create_directory(file); }, ": not a regular file"},
        {"a sparse 5 GB file",
         [&] {
             WriteBytes(file, "");
             // Makes the file longer without writing its content. The ull suffix is needed because
             // 5 shifted by 30 does not fit an int.
             fs::resize_file(file, 5ull << 30);
         },
         ": larger than 256 KiB"},
        {"one byte past the bound",
         [&] { WriteBytes(file, std::string(ProfileStore::kMaxFileSize + 1, '\n')); },
         ": larger than 256 KiB"},
        {"a header 500,000 levels deep (1 MB)", [&] { WriteBytes(file, DeepHeader(500'000)); },
         ": larger than 256 KiB"},
        {"a header 100,000 levels deep", [&] { WriteBytes(file, DeepHeader(100'000)); },
         ":1: the profile is damaged: a key lies deeper than 512 levels"},
        {"30,000 values in one key",
         [&] {
             // A line takes 21 bytes plus the digits of its number, about 769,000 bytes in all, so
             // the size stops this file before its values are parsed.
             std::string text = "[software\\v]\n";
             for (int i = 0; i < 30'000; ++i)
                 text += "\"v" + std::to_string(i) + "\" = dword:00000000\n";
             WriteBytes(file, text);
         },
         ": larger than 256 KiB"},
        {"100,000 subkeys",
         [&] {
             // At 4 bytes plus the digits for a line, this comes to about 889,000 bytes, again
             // refused by size.
             std::string text;
             for (int i = 0; i < 100'000; ++i)
                 text += "[k" + std::to_string(i) + "]\n";
             WriteBytes(file, text);
         },
         ": larger than 256 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The former case may have left a folder, a link or a FIFO, so the whole folder is made
        // anew.
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        c.make();
        const std::string before = Describe(file);

        ProfileStore store(file);
        // Covers two reads and a change by the same store, which together may print one line: the
        // reason is given once, not at each refusal.
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.Read(), nullptr);
        EXPECT_FALSE(store.Update([](Hive& hive) { return SetText(hive, "x"); }));
        EXPECT_EQ(store.Read(), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(err.starts_with("ranvel: " + file.string() + c.cause)) << err;
        EXPECT_EQ(Describe(file), before);
        // The refusal has to come before the temporary file is made.
        EXPECT_FALSE(fs::exists(file.string() + ".new"));
    }
    fs::remove_all(file.parent_path());
}

// The largest keys a file within the bound can hold are read and changed like small ones.
TEST_F(StoreFiles, ReadsAndKeepsKeysOfManyEntries) {
    struct Case {
        const char* name;
        std::string line; // with %d for the entry's number; as the store writes it
        std::string header;
    };
    // Both forms match what Serialize writes, so the rewrite by Update does not lengthen them. The
    // text itself is replaced for %d; no printf is involved.
    const Case cases[] = {
        {"values in one key", "\"v%d\" = dword:00000000\n", "[software\\many]\n"},
        {"subkeys of one key", "\n[software\\many\\k%d]\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.header;
        int entries = 0;
        while (true) {
            std::string line = c.line;
            line.replace(line.find("%d"), 2, std::to_string(entries));
            // The 400 bytes leave room for the comment lines and the key that Update adds. What
            // remains holds more than 10,000 entries in either case.
            if (text.size() + line.size() + 400 > ProfileStore::kMaxFileSize)
                break;
            text += line;
            ++entries;
        }
        WriteBytes(HiveFile(), text);
        ProfileStore store(HiveFile());
        ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "written"); }));

        const auto hive = store.Read();
        ASSERT_NE(hive, nullptr);
        // Looked up as V though stored as v, as MANY is below: case must not matter in long lists
        // either.
        EXPECT_EQ(hive->Root().Open("software\\a")->FindValue("V")->data, "written\0"sv);
        const profile::Key* many = hive->Root().Open("software\\MANY");
        ASSERT_NE(many, nullptr);
        const std::string last = std::to_string(entries - 1);
        const bool values = c.header.empty() == false;
        const std::size_t kept = values ? many->Values().size() : many->Subkeys().size();
        // SetText writes to a sibling key, so the number of entries in many must not change.
        EXPECT_EQ(kept, static_cast<std::size_t>(entries));
        // The two lookups return pointers of different types, which a conditional expression
        // cannot join without the casts.
        EXPECT_NE(values ? static_cast<const void*>(many->FindValue("V" + last))
                         : static_cast<const void*>(many->FindSubkey("K" + last)),
                  nullptr);
        EXPECT_EQ(values ? many->Values().back().name : many->Subkeys().back().Name(),
                  (values ? "v" : "k") + last)
            << "the file's order was not kept";
    }
}

TEST_F(StoreFiles, AChangeThatWouldPassTheBoundIsNotWritten) {
    ProfileStore store(HiveFile());
    ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "small"); }));
    const std::string before = ReadBytes(HiveFile());
    testing::internal::CaptureStderr();
    // The text alone is as long as a whole file may be, so the header and quotes around it pass
    // the bound.
    EXPECT_FALSE(store.Update(
        [](Hive& hive) { return SetText(hive, std::string(ProfileStore::kMaxFileSize, 'x')); }));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("would grow past 256 KiB"), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(HiveFile()), before);
    // The refused hive must not stay in the store as its current one.
    EXPECT_EQ(store.Read()->Root().Open("software\\a")->FindValue("v")->data, "small\0"sv);
}

TEST_F(StoreFiles, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
    const fs::path victim = Folder() / "precious.txt";
    WriteBytes(victim, "precious");
    ProfileStore store(HiveFile());
    ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "old"); }));
    // Opening this name for writing would follow the link and overwrite precious.txt, so the link
    // has to go before the new text is written.
    fs::create_symlink(victim, HiveFile().string() + ".new");

    ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "new"); }));
    EXPECT_EQ(ReadBytes(victim), "precious");
    // Checks the name without following it: had the link itself been moved into place, the hive
    // would now be a link to the victim.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(HiveFile())));
    EXPECT_EQ(store.Read()->Root().Open("software\\a")->FindValue("v")->data, "new\0"sv);
    // symlink_status sees a link even when its target is gone, where exists on the path alone
    // would report nothing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(HiveFile().string() + ".new")));
}

TEST_F(StoreFiles, AHiveThatIsALinkIsWrittenThroughToItsTarget) {
    const fs::path target = Folder() / "dotfiles" / "user.hive";
    struct Case {
        const char* name;
        std::function<void()> link;
    };
    // A relative link is resolved from the folder that holds it, not from the working directory;
    // that folder lies two levels below Folder. A replace at the link's own name would turn the
    // link into a plain file, so the chain has to be followed to its end first.
    const Case cases[] = {
        {"absolute link", [&] { fs::create_symlink(target, HiveFile()); }},
        {"relative link", [&] { fs::create_symlink("../../dotfiles/user.hive", HiveFile()); }},
        {"link to a link",
         [&] {
             fs::create_symlink(target, Folder() / "middle");
             fs::create_symlink(Folder() / "middle", HiveFile());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& p :
             {HiveFile().parent_path(), target.parent_path(), Folder() / "middle"})
            fs::remove_all(p);
        fs::create_directories(HiveFile().parent_path());
        fs::create_directories(target.parent_path());
        // With no target the link leads nowhere, and the update must create the file it points to.
        for (bool targetExists : {false, true}) {
            SCOPED_TRACE(targetExists ? "target exists" : "target is made");
            fs::remove(target);
            if (targetExists)
                WriteBytes(target, "[software\\b]\n");
            fs::remove(HiveFile());
            fs::remove(Folder() / "middle");
            c.link();
            const std::string link = Describe(HiveFile());

            ProfileStore store(HiveFile());
            ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "through"); }));
            EXPECT_EQ(Describe(HiveFile()), link);
            auto written = Hive::Parse(ReadBytes(target)).hive;
            ASSERT_TRUE(written);
            EXPECT_EQ(written->Root().Open("software\\a")->FindValue("v")->data, "through\0"sv);
            // When the target had content, its key must survive, which shows that the update read
            // through the link before writing.
            EXPECT_EQ(written->Root().Open("software\\b") != nullptr, targetExists);
            EXPECT_FALSE(fs::exists(target.string() + ".new"));
            EXPECT_FALSE(fs::exists(HiveFile().string() + ".new"));
        }
    }
}

TEST_F(StoreFiles, CommentsOfAHandEditedFileGiveWayToANoteThatItIsRewritten) {
    WriteBytes(HiveFile(), "; my own note\n\n[software\\a]\n\"v\" = sz:\"hand\"\n");
    ProfileStore store(HiveFile());
    // The tree has no place for comments, so they are lost when the text is written from it.
    ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "program"); }));
    const std::string text = ReadBytes(HiveFile());
    EXPECT_EQ(text.find("my own note"), std::string::npos);
    // Searches just the part before the first header, where the comment lines stand.
    EXPECT_NE(text.substr(0, text.find('[')).find("rewrites this file at every change"),
              std::string::npos)
        << text;
}

// A store parses a file again only when its bytes are new; whatever changed them, and however
// little, a read sees it.
TEST_F(StoreFiles, ReadsSeeEveryChangeOfTheFile) {
    ProfileStore store(HiveFile());
    ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "aaa"); }));
    // Makes the store read and parse the file now, so that the reads below would show an old hive
    // if it were reused wrongly.
    ASSERT_EQ(store.Read()->Root().Open("software\\a")->FindValue("v")->data, "aaa\0"sv);

    ProfileStore other(HiveFile());
    ASSERT_TRUE(other.Update([](Hive& hive) { return SetText(hive, "bbb"); }));
    EXPECT_EQ(store.Read()->Root().Open("software\\a")->FindValue("v")->data, "bbb\0"sv);

    // Edited in place: same file, same size.
    std::string text = ReadBytes(HiveFile());
    // Three letters for three keep the length, so a check of the size alone would miss this edit.
    text.replace(text.find("bbb"), 3, "ccc");
    WriteBytes(HiveFile(), text);
    EXPECT_EQ(store.Read()->Root().Open("software\\a")->FindValue("v")->data, "ccc\0"sv);

    // A change of a hive a reader still holds leaves the reader's hive alone.
    const auto held = store.Read();
    ASSERT_TRUE(store.Update([](Hive& hive) { return SetText(hive, "ddd"); }));
    // Update has to change a hive other than the one a reader holds, or this pointer would show
    // ddd too.
    EXPECT_EQ(held->Root().Open("software\\a")->FindValue("v")->data, "ccc\0"sv);
    EXPECT_EQ(store.Read()->Root().Open("software\\a")->FindValue("v")->data, "ddd\0"sv);
}

} // namespace
