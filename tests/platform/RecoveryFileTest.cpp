// Recovery files: where they go, what they hold, who may read them, and a write that fails.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/RecoveryFile.h"
#include "tests/support/Files.h"
#include "tests/support/LocalTime.h"

namespace {

namespace fs = std::filesystem;

// Exercises the recovery-file functions on a real temporary folder: which folders the environment
// leads to, the bytes and permission bits of a written file, and what happens when a place or a
// write fails. SetUp makes a new root for each test, but the folder below it does not exist yet,
// so the writer has to create it with its parents. The time is fixed, so file names can be
// compared letter by letter. The umask and the file-size limit belong to the whole process and are
// set back as soon as the writes under test return.
class RecoveryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ranvel-recovery-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer; root is taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folder = root / "state" / "ranvel";
    }
    void TearDown() override { fs::remove_all(root); }

    static unsigned Mode(const fs::path& file) {
        struct stat st {};
        // The mask drops the file type and keeps the permission bits. A file that cannot be
        // examined gives 0, which matches none of the expected modes.
        return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    fs::path root;
    fs::path folder;
    std::time_t when = testing_support::LocalTime(2026, 1, 2, 3, 4, 5);
};

TEST_F(RecoveryFileTest, FolderFollowsTheStateHomeConvention) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    // The text behind getenv's pointer may change with the next setenv, so it is copied first. The
    // pointer itself then only tells whether the variable was set.
    const std::string state = savedState ? savedState : "";
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    setenv("HOME", "/home/someone", 1);
    const struct {
        const char* name;
        const char* xdg; // null: unset
        fs::path expected;
    } cases[] = {
        {"absolute", "/var/state", "/var/state/ranvel"},
        {"unset", nullptr, "/home/someone/.local/state/ranvel"},
        {"empty", "", "/home/someone/.local/state/ranvel"},
        {"relative, ignored", "state", "/home/someone/.local/state/ranvel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Unset and empty are different states of the environment, and both must lead to the
        // folder below HOME.
        if (c.xdg)
            setenv("XDG_STATE_HOME", c.xdg, 1);
        else
            unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(platform::RecoveryFolder("ranvel"), c.expected);
    }
    setenv("HOME", home.c_str(), 1);
    if (savedState)
        setenv("XDG_STATE_HOME", state.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

TEST_F(RecoveryFileTest, HoldsTheBytesForTheUserAloneUnderANameOfItsOwn) {
    // With no umask in force, the modes 0600 and 0700 checked below can only come from the writer
    // itself.
    const mode_t umask = ::umask(0);
    // The length is given so that the bytes are counted, not measured as text. CR LF and the bytes
    // above 0x7F would show a conversion of line ends or of characters.
    const std::string bytes("abc\x82\xA0\r\n\x80\xFF", 9);
    const auto first = platform::WriteRecoveryFile(folder, "memo.txt", when, bytes);
    const auto second = platform::WriteRecoveryFile(folder, "memo.txt", when, "2");
    // The slash becomes an underscore, and a leading dot gets one put before it: ".a/b" turns into
    // "_.a_b".
    const auto odd = platform::WriteRecoveryFile(folder, ".a/b", when, "3");
    ::umask(umask);

    ASSERT_EQ(first.error, "");
    EXPECT_EQ(first.file, folder / "memo.txt.20260102-030405.recovered");
    EXPECT_EQ(testing_support::ReadBytes(first.file), bytes);
    EXPECT_EQ(Mode(first.file), 0600u);
    EXPECT_EQ(Mode(folder), 0700u);
    // The same name at the same second: a file of its own, the first one untouched.
    EXPECT_EQ(second.file, folder / "memo.txt.20260102-030405-2.recovered");
    EXPECT_EQ(testing_support::ReadBytes(first.file), bytes);
    // No folder separator and no hidden file.
    EXPECT_EQ(odd.file, folder / "_.a_b.20260102-030405.recovered");
    EXPECT_EQ(platform::CountRecoveryFiles(folder), 3u);

    std::ofstream(folder / "notes.txt") << "not ours";
    // Only files with a recovery file's name count, and a folder that does not exist counts as
    // zero instead of failing.
    EXPECT_EQ(platform::CountRecoveryFiles(folder), 3u);
    EXPECT_EQ(platform::CountRecoveryFiles(root / "nowhere"), 0u);
}

TEST_F(RecoveryFileTest, AFileThatCannotBeWrittenWholeIsNotLeftBehind) {
    // A file-size limit stands in for a full disk: the write stops short with EFBIG.
    ASSERT_TRUE(fs::create_directories(folder));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default the signal sent at the size limit ends the process. Ignored, it lets the write
    // return with an error that the writer can handle.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without privileges. Of the 10000 bytes at most 4096 fit, so the file has been begun when the
    // write fails.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto written = platform::WriteRecoveryFile(folder, "big", when, std::string(10000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(written.file.empty());
    EXPECT_NE(written.error.find("big.20260102-030405.recovered"), std::string::npos)
        << written.error;
    EXPECT_EQ(platform::CountRecoveryFiles(folder), 0u);
}

TEST_F(RecoveryFileTest, APlaceThatCannotTakeTheFileGivesWayToTheNext) {
    const char* saved[] = {std::getenv("XDG_STATE_HOME"), std::getenv("XDG_RUNTIME_DIR"),
                           std::getenv("HOME")};
    const std::string state = saved[0] ? saved[0] : "", runtime = saved[1] ? saved[1] : "",
                      home = saved[2] ? saved[2] : "";
    setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    // The environment is read during the call, so both lists are taken before the variables are
    // put back, and the checks come after that.
    const auto folders = platform::RecoveryFolders("ranvel");
    setenv("HOME", "/home/someone", 1);
    unsetenv("XDG_RUNTIME_DIR");
    // Without a runtime folder, and with the state folder in the home folder.
    unsetenv("XDG_STATE_HOME");
    const auto fewer = platform::RecoveryFolders("ranvel");
    for (const auto& [name, value] :
         {std::pair{"XDG_STATE_HOME", &state}, {"XDG_RUNTIME_DIR", &runtime}, {"HOME", &home}})
        if (!value->empty())
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    EXPECT_EQ(folders, (std::vector<fs::path>{root / "state" / "ranvel", root / "run" / "ranvel",
                                              root / "home" / "ranvel-recovered"}));
    // An unset runtime folder leaves no empty entry: the list simply has two places.
    EXPECT_EQ(fewer, (std::vector<fs::path>{"/home/someone/.local/state/ranvel",
                                            "/home/someone/ranvel-recovered"}));

    // The state folder's place taken by a file, the runtime folder another user's.
    testing_support::WriteBytes(folders[0], "not a folder");
    fs::create_directories(folders[1]);
    // Only root can give the folder to another user. Run by an ordinary user, the folder stays the
    // user's own, and the second place is the one that takes the file.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot)
        ::chown(folders[1].c_str(), 2002, 2002);
    const auto written = platform::WriteRecoveryFile(folders, "memo.txt", when, "text");
    ASSERT_FALSE(written.file.empty()) << written.error;
    // Root could write into the folder whatever its mode, so it is the foreign owner that must
    // make the writer go on to the third place.
    EXPECT_EQ(written.file.parent_path(), asRoot ? folders[2] : folders[1]);
    EXPECT_EQ(testing_support::ReadBytes(written.file), "text");
    // For an ordinary user this folder was made above by create_directories with the usual mode,
    // so the writer must also narrow a folder that it finds already there.
    EXPECT_EQ(Mode(written.file.parent_path()), 0700u);

    // Nowhere at all: every place and its cause, the first one's errno.
    fs::remove_all(folders[2].parent_path());
    testing_support::WriteBytes(folders[2].parent_path(), "home is a file");
    fs::remove_all(folders[1]);
    testing_support::WriteBytes(folders[1], "");
    const auto none = platform::WriteRecoveryFile(folders, "memo.txt", when, "text");
    EXPECT_TRUE(none.file.empty());
    EXPECT_EQ(none.failed, folders[0]);
    // folders[0] is still the plain file written above, hence ENOTDIR. The later places fail too,
    // but they add only their text to the message and do not replace the first code.
    EXPECT_EQ(none.osError, ENOTDIR);
    for (const auto& folder : folders)
        EXPECT_NE(none.error.find(folder.string()), std::string::npos) << none.error;
}

} // namespace
