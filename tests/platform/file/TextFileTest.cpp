// The document's file on real file systems: what is read, what a failed write leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file/TextFile.h"
#include "tests/support/Files.h"
#include "tests/support/Tmpfs.h"

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using textfile::Cause;

namespace {

// The names in a folder, to see that nothing was left behind.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::variant<std::string, textfile::Failure> Load(const fs::path& path) {
    auto opened = textfile::Reader::Open(path.string());
    if (auto* failure = std::get_if<textfile::Failure>(&opened))
        return *failure;
    auto& reader = std::get<textfile::Reader>(opened);
    std::string bytes(reader.Length(), '\0');
    auto read = reader.Read(bytes.data(), bytes.size());
    if (auto* failure = std::get_if<textfile::Failure>(&read))
        return *failure;
    bytes.resize(std::get<std::size_t>(read));
    return bytes;
}

Cause CauseOf(const std::variant<std::string, textfile::Failure>& result) {
    const auto* failure = std::get_if<textfile::Failure>(&result);
    return failure ? failure->cause : Cause::Generic;
}

// Runs body in a child process and gives its exit status (-signal when a signal ended it).
template <class F> int InChild(F body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

bool IsRoot() {
    return ::geteuid() == 0;
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ranvel-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        tmpfs.reset();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // A tmpfs of the given size at dir/name; false (with the test skipped) where none can be
    // mounted.
    bool MountTmpfs(const std::string& name, const char* options) {
        return tmpfs->Mount(dir / name, options);
    }
    fs::path dir;
    std::optional<Tmpfs> tmpfs{std::in_place};
};

TEST_F(TextFileTest, ReadsEveryByteAsItStands) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"byte-order mark", "\xEF\xBB\xBFtext"},
        {"lone LF and CR", "a\nb\rc\r\n"},
        {"bytes that are no code page 932", "\x82\x80\xFD\xFE\xFF\x81"},
        {"a zero byte is a byte here", std::string("abcde\0fgh", 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / "f", c.bytes);
        EXPECT_EQ(std::get<std::string>(Load(dir / "f")), c.bytes);
    }
}

TEST_F(TextFileTest, ReadsTheLengthTheFileHadWhenOpened) {
    WriteBytes(dir / "f", "12345");
    auto opened = textfile::Reader::Open((dir / "f").string());
    auto& reader = std::get<textfile::Reader>(opened);
    std::ofstream(dir / "f", std::ios::app) << "678";
    std::string bytes(reader.Length(), '\0');
    EXPECT_EQ(std::get<std::size_t>(reader.Read(bytes.data(), bytes.size())), 5u);
    EXPECT_EQ(bytes, "12345");
}

TEST_F(TextFileTest, RefusesWhatIsNoRegularFileWithoutBlocking) {
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket").string();
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("/dev/zero", dir / "zero-link");
    WriteBytes(dir / "plain", "x");

    struct Case {
        const char* name;
        fs::path path;
        Cause cause;
    };
    const Case cases[] = {
        {"folder", dir / "folder", Cause::InvalidFile},
        {"FIFO without a writer", dir / "fifo", Cause::InvalidFile},
        {"socket", dir / "socket", Cause::InvalidFile},
        {"/dev/zero", "/dev/zero", Cause::InvalidFile},
        {"/dev/tty", "/dev/tty", Cause::InvalidFile},
        {"a link to /dev/zero", dir / "zero-link", Cause::InvalidFile},
        {"missing", dir / "missing", Cause::NotFound},
        {"missing folder", dir / "no" / "file", Cause::NotFound},
        {"a file taken for a folder", dir / "plain" / "x", Cause::BadPath},
        {"empty path", "", Cause::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CauseOf(Load(c.path)), c.cause);
    }
    ::close(sock);
}

TEST_F(TextFileTest, FollowsLinksToRead) {
    WriteBytes(dir / "target", "through the link");
    fs::create_symlink("target", dir / "link");
    EXPECT_EQ(std::get<std::string>(Load(dir / "link")), "through the link");
}

TEST_F(TextFileTest, ReplacesKeepingModeAndLinks) {
    WriteBytes(dir / "f", "old");
    fs::permissions(dir / "f", fs::perms(0640));
    ASSERT_EQ(textfile::Replace((dir / "f").string(), "new bytes"), std::nullopt);
    EXPECT_EQ(ReadBytes(dir / "f"), "new bytes");
    EXPECT_EQ(fs::status(dir / "f").permissions(), fs::perms(0640));

    fs::create_symlink("f", dir / "link");
    ASSERT_EQ(textfile::Replace((dir / "link").string(), "via the link"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(ReadBytes(dir / "f"), "via the link");

    // A link to a file that is not there yet makes that file.
    fs::create_symlink("made", dir / "dangling");
    ASSERT_EQ(textfile::Replace((dir / "dangling").string(), "made"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(ReadBytes(dir / "made"), "made");

    // A new file gets the mode any new file gets.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(textfile::Replace((dir / "fresh").string(), "x"), std::nullopt);
    ::umask(mask);
    EXPECT_EQ(fs::status(dir / "fresh").permissions(), fs::perms(0644));
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"dangling", "f", "fresh", "link", "made"}));
}

TEST_F(TextFileTest, RefusesToReplaceWhatIsNoRegularFile) {
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(textfile::Replace((dir / "folder").string(), "x")->cause, Cause::InvalidFile);
    EXPECT_EQ(textfile::Replace((dir / "fifo").string(), "x")->cause, Cause::InvalidFile);
    EXPECT_EQ(textfile::Replace((dir / "gone" / "f").string(), "x")->cause, Cause::NotFound);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"fifo", "folder"}));
}

TEST_F(TextFileTest, AFullDiskLeavesTheOldFileWhole) {
    if (!IsRoot() || !MountTmpfs("disk", "size=64k"))
        GTEST_SKIP() << "a 64 KiB tmpfs needs root";
    const fs::path disk = dir / "disk";
    WriteBytes(disk / "memo.txt", "the old text");
    // Fill what is left.
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a short text", "hello world"},
        {"16 KB", std::string(16384, 'a')},
        {"a text larger than the disk", std::string(100000, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = textfile::Replace((disk / "memo.txt").string(), c.bytes);
        ASSERT_NE(failure, std::nullopt);
        EXPECT_EQ(failure->cause, Cause::DiskFull);
        EXPECT_EQ(ReadBytes(disk / "memo.txt"), "the old text");
        EXPECT_EQ(Names(disk), (std::vector<std::string>{"filler", "memo.txt"}));
    }
    // With room again, the same save goes through.
    fs::remove(disk / "filler");
    EXPECT_EQ(textfile::Replace((disk / "memo.txt").string(), "hello world"), std::nullopt);
    EXPECT_EQ(ReadBytes(disk / "memo.txt"), "hello world");
}

TEST_F(TextFileTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
    WriteBytes(dir / "memo.txt", "the old text");
    const int status = InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN); // as the editor does
        rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto failure = textfile::Replace((dir / "memo.txt").string(), std::string(4096, 'n'));
        return failure && failure->cause == Cause::DiskFull && failure->osError == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(dir / "memo.txt"), "the old text");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"memo.txt"}));
}

TEST_F(TextFileTest, AWriterKilledBeforeTheRenameLeavesTheOldFileAndNoLitter) {
    WriteBytes(dir / "memo.txt", "the old text");
    const int status = InChild([&] {
        textfile::Replace((dir / "memo.txt").string(), "the new text", [] { ::raise(SIGKILL); });
        return 0;
    });
    EXPECT_EQ(status, -SIGKILL);
    EXPECT_EQ(ReadBytes(dir / "memo.txt"), "the old text");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"memo.txt"}));
}

TEST_F(TextFileTest, AReplacementInPiecesTakesThePlaceOnlyAtCommit) {
    WriteBytes(dir / "out.pdf", "the old file");
    {
        auto begun = textfile::Replacement::Begin((dir / "out.pdf").string());
        auto& replacement = std::get<textfile::Replacement>(begun);
        EXPECT_EQ(replacement.Write("one, "), std::nullopt);
        EXPECT_EQ(replacement.Write("two"), std::nullopt);
        EXPECT_EQ(ReadBytes(dir / "out.pdf"), "the old file");
        // Given up: nothing changes.
    }
    EXPECT_EQ(ReadBytes(dir / "out.pdf"), "the old file");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"out.pdf"}));

    auto begun = textfile::Replacement::Begin((dir / "new.pdf").string());
    auto& replacement = std::get<textfile::Replacement>(begun);
    EXPECT_EQ(replacement.Write("one, "), std::nullopt);
    EXPECT_EQ(replacement.Write("two"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir / "new.pdf"));
    EXPECT_EQ(replacement.Commit(), std::nullopt);
    EXPECT_EQ(ReadBytes(dir / "new.pdf"), "one, two");
}

TEST_F(TextFileTest, AFullDiskFailsEveryPieceAfterItAndTheCommit) {
    if (!IsRoot() || !MountTmpfs("disk", "size=16k"))
        GTEST_SKIP() << "a 16 KiB tmpfs needs root";
    const fs::path disk = dir / "disk";
    auto begun = textfile::Replacement::Begin((disk / "out.pdf").string());
    auto& replacement = std::get<textfile::Replacement>(begun);
    std::optional<textfile::Failure> failure;
    for (int i = 0; i < 16 && !failure; ++i)
        failure = replacement.Write(std::string(4096, 'p'));
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(failure->cause, Cause::DiskFull);
    // Room again does not mend a file with a hole in it.
    EXPECT_EQ(replacement.Write("x")->cause, Cause::DiskFull);
    EXPECT_EQ(replacement.Commit()->cause, Cause::DiskFull);
    EXPECT_TRUE(Names(disk).empty());
}

TEST_F(TextFileTest, AScratchFileReadsBackWhatWasWrittenAndHasNoName) {
    std::string written;
    {
        auto created = textfile::ScratchFile::Create(dir.string());
        auto& scratch = std::get<textfile::ScratchFile>(created);
        for (int i = 0; i < 40; ++i) {
            const std::string piece(5000, static_cast<char>('a' + i % 26));
            EXPECT_EQ(scratch.Write(piece), std::nullopt);
            written += piece;
        }
        EXPECT_TRUE(Names(dir).empty());
        std::string read;
        EXPECT_EQ(scratch.ReadBack([&](std::string_view piece) {
            read += piece;
            return true;
        }),
                  std::nullopt);
        EXPECT_EQ(read, written);
    }
    EXPECT_TRUE(Names(dir).empty());
    EXPECT_EQ(
        std::get<textfile::Failure>(textfile::ScratchFile::Create((dir / "gone").string())).cause,
        Cause::NotFound);
}

TEST_F(TextFileTest, AFileOrFolderThisUserMayNotWriteStaysAsItWas) {
    fs::create_directory(dir / "open");
    fs::create_directory(dir / "closed");
    WriteBytes(dir / "open" / "read-only.txt", "kept");
    WriteBytes(dir / "closed" / "memo.txt", "kept too");
    fs::permissions(dir / "open" / "read-only.txt", fs::perms(0444));
    fs::permissions(dir / "open", fs::perms(0777));
    fs::permissions(dir / "closed", fs::perms(0555));
    fs::permissions(dir, fs::perms(0755));
    const int status = InChild([&] {
        // Root writes everywhere: the check runs as somebody else, as a user would.
        if (IsRoot() && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 2;
        const auto file = textfile::Replace((dir / "open" / "read-only.txt").string(), "x");
        const auto folder = textfile::Replace((dir / "closed" / "memo.txt").string(), "x");
        const auto newFile = textfile::Replace((dir / "closed" / "new.txt").string(), "x");
        const bool denied = file && file->cause == Cause::AccessDenied && folder &&
                            folder->cause == Cause::AccessDenied && newFile &&
                            newFile->cause == Cause::AccessDenied;
        return denied && !textfile::IsWritableFile((dir / "open" / "read-only.txt").string()) ? 0
                                                                                              : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(dir / "open" / "read-only.txt"), "kept");
    EXPECT_EQ(ReadBytes(dir / "closed" / "memo.txt"), "kept too");
    EXPECT_EQ(Names(dir / "open"), (std::vector<std::string>{"read-only.txt"}));
    EXPECT_EQ(Names(dir / "closed"), (std::vector<std::string>{"memo.txt"}));
}

TEST_F(TextFileTest, AReadOnlyFileSystemIsNoPlaceToWrite) {
    if (!IsRoot() || !MountTmpfs("ro", "size=64k"))
        GTEST_SKIP() << "mounting needs root";
    const fs::path ro = dir / "ro";
    WriteBytes(ro / "memo.txt", "kept");
    ASSERT_TRUE(Tmpfs::MakeReadOnly(ro));
    EXPECT_FALSE(textfile::IsWritableFile((ro / "memo.txt").string()));
    EXPECT_EQ(textfile::Replace((ro / "memo.txt").string(), "x")->cause, Cause::AccessDenied);
    EXPECT_EQ(ReadBytes(ro / "memo.txt"), "kept");
}

TEST(TextFileErrors, EveryErrnoHasItsCause) {
    struct Case {
        int err;
        Cause cause;
    };
    const Case cases[] = {
        {ENOENT, Cause::NotFound},
        {ENOTDIR, Cause::BadPath},
        {ENAMETOOLONG, Cause::BadPath},
        {ELOOP, Cause::BadPath},
        {EACCES, Cause::AccessDenied},
        {EPERM, Cause::AccessDenied},
        {EROFS, Cause::AccessDenied},
        {EISDIR, Cause::InvalidFile},
        {ENXIO, Cause::InvalidFile},
        {EMFILE, Cause::TooManyOpenFiles},
        {ENFILE, Cause::TooManyOpenFiles},
        {EMLINK, Cause::DirectoryFull},
        {ESPIPE, Cause::BadSeek},
        {EIO, Cause::HardIO},
        {EBUSY, Cause::SharingViolation},
        {ETXTBSY, Cause::SharingViolation},
        {EWOULDBLOCK, Cause::SharingViolation},
        {ENOLCK, Cause::LockViolation},
        {ENOSPC, Cause::DiskFull},
        {EDQUOT, Cause::DiskFull},
        {EFBIG, Cause::DiskFull},
        {ENOMEM, Cause::Generic},
        {EINTR, Cause::Generic},
        {0, Cause::Generic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(textfile::CauseOfErrno(c.err), c.cause);
    }
}

TEST_F(TextFileTest, SameFileIsTheSameInodeNotTheSameSpelling) {
    WriteBytes(dir / "memo", "a");
    WriteBytes(dir / "Memo", "b");
    fs::create_symlink("memo", dir / "link");
    fs::create_hard_link(dir / "memo", dir / "hard");
    struct Case {
        const char* name;
        fs::path a, b;
        bool same;
    };
    const Case cases[] = {
        {"itself", dir / "memo", dir / "memo", true},
        {"through a link", dir / "link", dir / "memo", true},
        {"a hard link", dir / "hard", dir / "memo", true},
        {"another spelling of the path", dir / "." / "memo", dir / "memo", true},
        {"a name differing only in case", dir / "Memo", dir / "memo", false},
        {"a file that is gone, by its path", dir / "gone", dir / "." / "gone", true},
        {"two files that are gone", dir / "gone", dir / "gone2", false},
        {"one there, one gone", dir / "memo", dir / "gone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textfile::SameFile(c.a.string(), c.b.string()), c.same);
    }
}

} // namespace
