// Reading a document's file on the file systems of Linux, the causes of failures, and what names a
// file. What the Windows realisation does alike is in FileModuleTest.cpp.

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

#include "FileOutcomes.h"
#include "FileTesting.h"
#include "platform/file/TextFile.h"
#include "tests/support/Files.h"

using file_outcomes::CauseOf;
using file_outcomes::Load;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using textfile::Cause;

namespace {

using TextFileTest = FileTest;

// Reader fixes its length when it opens the file. Three bytes are added behind its back, yet
// Length() stays 5 and Read stops there, so a caller that sizes its buffer by Length() gets a full
// and consistent one.
TEST_F(TextFileTest, ReadsTheLengthTheFileHadWhenOpened) {
    WriteBytes(dir / "f", "12345");
    auto opened = textfile::Reader::Open((dir / "f").string());
    auto& reader = std::get<textfile::Reader>(opened);
    // The stream is a temporary, so it is flushed and closed at the end of this statement: the
    // file already holds 8 bytes when Read runs.
    std::ofstream(dir / "f", std::ios::app) << "678";
    std::string bytes(reader.Length(), '\0');
    EXPECT_EQ(std::get<std::size_t>(reader.Read(bytes.data(), bytes.size())), 5u);
    EXPECT_EQ(bytes, "12345");
}

// Opening a FIFO to read normally waits for a writer, and none comes here, so an open that could
// block would hang the test instead of failing it.
TEST_F(TextFileTest, RefusesWhatIsNoRegularFileWithoutBlocking) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket").string();
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is what puts the socket's name into the folder. Without it the row would meet a
    // missing file and get NotFound.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // /dev/zero has no end, so a reader that followed the link and read on until the end would not
    // return.
    fs::create_symlink("/dev/zero", dir / "zero-link");

    struct Case {
        const char* name;
        fs::path path;
        Cause cause;
    };
    // A process without a controlling terminal cannot open /dev/tty and gets ENXIO, which also
    // maps to InvalidFile, so that row holds with and without a terminal. In the last row Linux
    // reports ENOENT for the missing folder just as for a missing file, hence NotFound.
    const Case cases[] = {
        {"FIFO without a writer", dir / "fifo", Cause::InvalidFile},
        {"socket", dir / "socket", Cause::InvalidFile},
        {"/dev/zero", "/dev/zero", Cause::InvalidFile},
        {"/dev/tty", "/dev/tty", Cause::InvalidFile},
        {"a link to /dev/zero", dir / "zero-link", Cause::InvalidFile},
        {"missing folder", dir / "no" / "file", Cause::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CauseOf(Load(c.path)), c.cause);
    }
    ::close(sock);
}

TEST_F(TextFileTest, FollowsLinksToRead) {
    WriteBytes(dir / "target", "through the link");
    // The target is relative, so it is resolved from the link's own folder and not from the
    // current one.
    fs::create_symlink("target", dir / "link");
    EXPECT_EQ(std::get<std::string>(Load(dir / "link")), "through the link");
}

TEST_F(TextFileTest, ReadsKernelFilesToTheirEnd) {
    // They say 0 bytes, or a page, whatever they hold.
    struct Case {
        const char* name;
        fs::path file;
    };
    const Case cases[] = {
        {"a file that says 0 bytes", "/proc/version"},
        {"a file that says a page", "/sys/devices/system/cpu/online"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not every system or container shows these files; a missing one is passed over.
        if (!fs::exists(c.file))
            continue;
        const auto read = Load(c.file);
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        // Checked apart, because the comparison below would also hold if both readings came out
        // empty.
        EXPECT_FALSE(std::get<std::string>(read).empty());
        EXPECT_EQ(std::get<std::string>(read), ReadBytes(c.file));
    }
}

TEST(TextFileErrors, EveryErrnoHasItsCause) {
    struct Case {
        int err;
        Cause cause;
    };
    // ENOMEM, EINTR and 0 pin the fallback to Generic. On Linux EWOULDBLOCK is the same number as
    // EAGAIN.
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
        EXPECT_EQ(textfile::CauseOfSystemError(c.err), c.cause);
    }
}

// Needs a file system that tells case apart: on another the second write would land in the first
// file. The last pair exists under neither name, so there is no inode to compare and the differing
// spelling decides.
TEST_F(TextFileTest, SameFileIsTheSameInodeNotTheSameSpelling) {
    WriteBytes(dir / "memo", "a");
    WriteBytes(dir / "Memo", "b");
    fs::create_symlink("memo", dir / "link");
    struct Case {
        const char* name;
        fs::path a, b;
        bool same;
    };
    const Case cases[] = {
        {"through a link", dir / "link", dir / "memo", true},
        {"a name differing only in case", dir / "Memo", dir / "memo", false},
        {"a file that is gone, by a name differing in case", dir / "gone", dir / "Gone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textfile::SameFile(c.a.string(), c.b.string()), c.same);
    }
}

TEST(TextFileNames, FullPathsLeaveDotDotToTheKernel) {
    const std::string here = fs::current_path().string();
    struct Case {
        const char* path;
        std::string full;
    };
    // Single dots and doubled slashes go, but ".." stays. If /dir/link led to /x/y, the kernel
    // would take /dir/link/../f.txt as /x/f.txt, while striking out "link/.." as text would name
    // /dir/f.txt, another file.
    const Case cases[] = {
        {"/a/b.txt", "/a/b.txt"},
        {"b.txt", here + "/b.txt"},
        {"./a//./b.txt", here + "/a/b.txt"},
        {"/dir/link/../f.txt", "/dir/link/../f.txt"},
        {"../f.txt", here + "/../f.txt"},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(textfile::FullPath(c.path), c.full);
    }
}

} // namespace
