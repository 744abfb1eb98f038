// Saving a document's file on the file systems of Linux: what the file keeps, what a failed or
// killed save leaves behind, the temporary file, and changes made by other programs. What the
// Windows realisation does alike is in FileModuleTest.cpp.

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <variant>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "FileOutcomes.h"
#include "FileTesting.h"
#include "platform/file/TextFile.h"
#include "tests/support/FileSystems.h"
#include "tests/support/Files.h"

using file_outcomes::Failed;
using file_outcomes::Outcome;
using file_outcomes::Save;
using testing_support::AclEntry;
using testing_support::BecomeUser;
using testing_support::InChild;
using testing_support::InodeOf;
using testing_support::LookAt;
using testing_support::ReadBytes;
using testing_support::SetAcl;
using testing_support::WriteBytes;
using textfile::Cause;

namespace {

// Two users besides root, and groups of theirs.
constexpr uid_t kUser = 2001;
// Owns files that kUser saves. An ordinary user cannot give a file away, so a new file made by
// kUser could not take this owner.
constexpr uid_t kOtherUser = 2002;
// The only extra group given to a child that becomes kUser, and the one through which it may write
// in the setgid folder.
constexpr gid_t kSharedGroup = 3000;
// A group kUser is never put into, so kUser cannot give a new file this group.
constexpr gid_t kForeignGroup = 3001;

// ACL tags.
constexpr std::uint16_t kUserObj = 1, kNamedUser = 2, kGroupObj = 4, kMask = 0x10, kOther = 0x20;

// Looks at a link itself rather than its target, and keeps the setuid, setgid and sticky bits
// besides the permissions. A missing file gives 0, which matches no mode expected here.
unsigned ModeOf(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SaveTest : public FileTest {
protected:
    // Keeps the old bytes of a save in place in a new 0600 file of the folder copies, as the
    // editor keeps them in its state folder.
    std::function<std::variant<std::string, textfile::Failure>(std::string_view)> KeepCopies() {
        // The folder is made when the options are built, not when a copy is written. Tests build
        // them before they start a child, so the folder is made with the rights of the test
        // itself, and it then appears in a listing of dir.
        fs::create_directories(copies);
        // Children save as other users and must be able to make their copies here, hence a folder
        // open to everyone. The mode is set explicitly because the umask would have taken bits
        // away at creation.
        fs::permissions(copies, fs::perms(01777));
        return [this](std::string_view bytes) -> std::variant<std::string, textfile::Failure> {
            // A child process counts in its own memory, so the parent does not see the number go
            // up and the next child may start from the same one. That works while each copy is
            // removed after its save; a name still in use would be refused by O_EXCL.
            const std::string file = (copies / ("copy" + std::to_string(++m_copies))).string();
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            // A write that stores fewer bytes than asked counts as a failure too, since a copy cut
            // short could not bring the old file back.
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
                return textfile::Failure{Cause::DiskFull, errno, file, {}};
            ::close(fd);
            return file;
        };
    }
    textfile::SaveOptions InPlaceCopies() {
        textfile::SaveOptions options;
        options.keepCopy = KeepCopies();
        return options;
    }
    void SetUp() override {
        // The base class has to run first: it makes the folder and sets dir, from which copies is
        // built.
        FileTest::SetUp();
        copies = dir / "copies";
    }
    fs::path copies;

private:
    int m_copies = 0;
};

TEST_F(SaveTest, KeepsTheModeAndTheLinksToTheFile) {
    WriteBytes(dir / "f", "old");
    // 0640 differs from the 0644 a new file gets under the usual umask, so a save that forgot to
    // carry the mode over would show.
    fs::permissions(dir / "f", fs::perms(0640));
    ASSERT_EQ(Outcome(Save(dir / "f", "new bytes")), "saved");
    EXPECT_EQ(ReadBytes(dir / "f"), "new bytes");
    EXPECT_EQ(ModeOf(dir / "f"), 0640u);

    // The target is relative and therefore counts from the folder of the link. The save has to
    // write dir/f and leave the link a link, where renaming over the path would have replaced the
    // link with a file.
    fs::create_symlink("f", dir / "link");
    ASSERT_EQ(Outcome(Save(dir / "link", "via the link")), "saved");
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(ReadBytes(dir / "f"), "via the link");

    // A link to a file that is not there yet makes that file.
    fs::create_symlink("made", dir / "dangling");
    ASSERT_EQ(Outcome(Save(dir / "dangling", "made")), "saved");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(ReadBytes(dir / "made"), "made");

    // A new file gets the mode any new file gets.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(Outcome(Save(dir / "fresh", "x")), "saved");
    ::umask(mask);
    // With the umask set to 022 above, 0666 & ~022 gives 0644. The tighter mode of a private
    // temporary file must not remain on the finished one.
    EXPECT_EQ(ModeOf(dir / "fresh"), 0644u);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"dangling", "f", "fresh", "link", "made"}));
}

TEST_F(SaveTest, KeepsWhatTheFileWasForEveryOwnerAndFolder) {
    if (!IsRoot())
        GTEST_SKIP() << "files of other users need root to make";
    fs::path root = dir;
    if (!testing_support::TakesAttributesAndAcls(root)) {
        if (!MountTmpfs("acl", "size=1m"))
            GTEST_SKIP() << "no file system with ACLs here";
        root = dir / "acl";
    }
    // With a mask entry the group bits of the file mode show the mask and not the group entry:
    // these entries read as 0660, although the group may only read. A save that carried over only
    // the mode bits would therefore give the group the right to write.
    const std::vector<AclEntry> userMayWrite = {
        {kUserObj, 6}, {kNamedUser, 6, kUser}, {kGroupObj, 4}, {kMask, 6}, {kOther, 0}};
    struct Case {
        const char* name;
        uid_t saver; // 0: root
        // Makes folder (which exists, root's, 0755) hold "file" with "old"; may add a second
        // link "other".
        std::function<void(const fs::path& folder)> make;
    };
    // The mode is set last and with chmod, so neither the umask nor the bits that a change of
    // owner can clear affect what the case asks for.
    const auto file = [](const fs::path& folder, uid_t owner, gid_t group, unsigned mode) {
        WriteBytes(folder / "file", "old");
        ::chown((folder / "file").c_str(), owner, group);
        ::chmod((folder / "file").c_str(), mode);
    };
    const Case cases[] = {
        {"an ACL and attributes of the user's own", 0,
         [&](const fs::path& folder) {
             // Root could make a new file with this owner and mode, so what is tested is that the
             // ACL and the attribute come along. The size 10 given for the attribute is
             // "text/plain" without a closing zero.
             file(folder, 0, 0, 0640);
             SetAcl(folder / "file", userMayWrite);
             ::setxattr((folder / "file").c_str(), "user.mime_type", "text/plain", 10, 0);
         }},
        {"no ACL in a folder whose default ACL new files get", 0,
         [&](const fs::path& folder) {
             file(folder, 0, 0, 0644);
             // The default ACL is put on the folder after the file was made, so the file has none.
             // A temporary file made in the folder now inherits one, and the save must not let it
             // stay on the result.
             SetAcl(
                 folder,
                 {{kUserObj, 7}, {kNamedUser, 7, kUser}, {kGroupObj, 5}, {kMask, 7}, {kOther, 5}},
                 true);
         }},
        {"a second link", 0,
         [&](const fs::path& folder) {
             file(folder, 0, 0, 0644);
             fs::create_hard_link(folder / "file", folder / "other");
         }},
        {"another user's file that an ACL lets this user write", kUser,
         [&](const fs::path& folder) {
             // kUser may write the bytes and nothing more: the folder is root's 0755, so no new
             // file can be made in it, and a new file could not be given to root.
             file(folder, 0, 0, 0640);
             SetAcl(folder / "file", userMayWrite);
         }},
        {"another user's file in a shared group's setgid folder", kUser,
         [&](const fs::path& folder) {
             ::chown(folder.c_str(), 0, kSharedGroup);
             ::chmod(folder.c_str(), 02775);
             // The folder admits kUser through group 3000, and a new file would even get that
             // group, but it would belong to 2001 instead of 2002.
             file(folder, kOtherUser, kSharedGroup, 0664);
         }},
        {"the user's file in a folder they may not write", kUser,
         [&](const fs::path& folder) { file(folder, kUser, kUser, 0644); }},
        {"the user's file of a group they are not in", kUser,
         [&](const fs::path& folder) {
             ::chown(folder.c_str(), kUser, kUser);
             // Owner and folder are no obstacle here, only the group: a user may give a file only
             // to groups they are in, so a new file could not get 3001.
             file(folder, kUser, kForeignGroup, 0664);
         }},
        {"another user's 0666 file in a sticky folder", kUser,
         [&](const fs::path& folder) {
             ::chmod(folder.c_str(), 01777);
             // Anybody may make files in this folder, but the sticky bit forbids kUser to rename
             // over a file of another user. The old file itself has to be written.
             file(folder, kOtherUser, kOtherUser, 0666);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root / ("case" + std::to_string(++n));
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0755);
        c.make(folder);
        // Taken after make and before the save, so that the comparison below covers whatever the
        // case has set up without naming it again.
        const auto before = LookAt(folder / "file");
        const auto names = Names(folder);
        const textfile::SaveOptions options = InPlaceCopies();
        // A process that has given up root cannot take it back, so the change of user happens in a
        // child. The status tells the two failures apart: 99 means that the user could not be
        // changed, 1 that the save had another outcome.
        const int status = InChild([&] {
            if (c.saver != 0 && !BecomeUser(c.saver, c.saver, {kSharedGroup}))
                return 99;
            return Outcome(Save(folder / "file", "new text", options)) == "saved" ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadBytes(folder / "file"), "new text");
        EXPECT_EQ(LookAt(folder / "file"), before);
        // Only the case with a second link makes "other". Reading the new text through it shows
        // that the two names were not torn apart.
        if (fs::exists(folder / "other")) {
            EXPECT_EQ(ReadBytes(folder / "other"), "new text");
        }
        EXPECT_EQ(Names(folder), names);
        EXPECT_TRUE(fs::is_empty(copies));
    }
}

TEST_F(SaveTest, OnAFileSystemThatRefusesChmodAndHasNoUnnamedFiles) {
    // The same files can be reached in two ways: through fuse, where chmod is refused, and
    // directly in under, where it works. The test saves through the first and prepares and checks
    // through the second.
    testing_support::ChmodDenyingMount fuse(dir / "under", dir / "fuse");
    if (!fuse.Failure().empty())
        GTEST_SKIP() << fuse.Failure();
    const fs::path at = dir / "fuse";
    // Where the temporary file has a name, it takes room beside the file's own.
    const std::string longName = std::string(250, 'n');
    for (const unsigned mode : {0600u, 0644u}) {
        // A temporary name in the form .memo.txt.1.0.tmp adds at least 9 bytes to the name of the
        // file. For 250 bytes that makes 259, past the limit of 255, so the long name works only
        // if the save shortens it.
        for (const std::string& name : {std::string("memo.txt"), longName}) {
            SCOPED_TRACE(std::to_string(mode) + " " + name.substr(0, 10));
            WriteBytes(at / name, "old");
            ASSERT_EQ(::chmod((dir / "under" / name).c_str(), mode), 0);
            EXPECT_EQ(Outcome(Save(at / name, "new", InPlaceCopies())), "saved");
            EXPECT_EQ(ReadBytes(at / name), "new");
            // As chmod is refused, the mode cannot be put right after the file is made. Two
            // different modes are tried so that a fixed one cannot pass for both.
            EXPECT_EQ(ModeOf(at / name), mode);
            EXPECT_EQ(Names(dir / "under"), std::vector<std::string>{name});
            fs::remove(at / name);
        }
    }
}

TEST_F(SaveTest, TheTemporaryNameFitsWhereverTheNameFits) {
    struct Case {
        const char* name;
        fs::path file;
    };
    // 85 kanji: the longest name there is.
    std::string kanji;
    // Each of these characters takes 3 bytes in UTF-8, and 85 × 3 = 255 is the limit for a name on
    // the usual Linux file systems. It counts bytes, not characters.
    for (int i = 0; i < 85; ++i)
        kanji += "漢";
    fs::path deep = dir;
    while (deep.string().size() < 3800)
        deep /= std::string(200, 'd');
    // The 1 is the slash before the name. If dir has 23 bytes, the loop adds 19 parts of 201 bytes
    // and stops at 3842; then last gets 4095 - 3842 - 1 = 252 bytes, and the path has 3842 + 1 +
    // 252 = 4095. With its closing zero that fills the 4096 Linux allows.
    const std::string last(4095 - deep.string().size() - 1, 'f');
    const Case cases[] = {
        {"a name of 255 bytes", dir / "names" / kanji},
        {"a path of 4095 bytes", deep / last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(c.file.parent_path());
        WriteBytes(c.file, "old");
        // Makes sure that the file system takes such a name at all, so that a failure below is one
        // of the save.
        ASSERT_EQ(ReadBytes(c.file), "old");
        // The second save starts from a file that the first one has put there, and must manage the
        // same name again.
        for (const char* text : {"new", "newer"}) {
            EXPECT_EQ(Outcome(Save(c.file, text)), "saved");
            EXPECT_EQ(ReadBytes(c.file), text);
        }
        EXPECT_EQ(Names(c.file.parent_path()),
                  std::vector<std::string>{c.file.filename().string()});
    }
}

// Makes linkat of a descriptor (AT_EMPTY_PATH) fail in this process, as kernels before 6.10 refuse
// it to users without CAP_DAC_READ_SEARCH.
bool RefuseLinkingDescriptors() {
    // Jumps count from the next instruction. A call other than linkat skips 3 and lands on ALLOW.
    // For linkat, args[4] holds the flags: with AT_EMPTY_PATH set the filter falls through to the
    // error, otherwise it skips 1 and again reaches ALLOW. Adding an instruction means counting
    // these distances anew.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[4])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, AT_EMPTY_PATH, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOENT),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // The first prctl must come before the second: a process without CAP_SYS_ADMIN may install a
    // filter only after it has renounced new privileges. Neither can be undone, so this belongs in
    // a child.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST_F(SaveTest, WithoutProcTheNewFileTakesANameOfItsOwn) {
    if (!IsRoot())
        GTEST_SKIP() << "hiding /proc needs root";
    struct Case {
        const char* name;
        uid_t saver; // 0: root
        bool descriptorsUnlinkable;
    };
    // An unnamed file usually gets its name by linking /proc/self/fd/N, which is hidden here. Root
    // can link the descriptor directly instead; for a user that depends on the kernel, so the last
    // case refuses it whatever kernel runs the test. With both ways closed, the save still has to
    // succeed.
    const Case cases[] = {
        {"root", 0, false},
        {"a user", kUser, false},
        {"a user whom the kernel refuses to link a descriptor", kUser, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        WriteBytes(folder / "memo.txt", "old");
        ::chown(folder.c_str(), c.saver, c.saver);
        ::chown((folder / "memo.txt").c_str(), c.saver, c.saver);
        // The order matters. Unsharing and mounting need root and so come before the change of
        // user, and the mounts are made private first so that the tmpfs over /proc does not reach
        // the rest of the system. The codes 97 to 99 say which preparation failed.
        const int status = InChild([&] {
            // /proc hidden for this process alone, as in a chroot without it.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") != 0)
                return 98;
            if (c.saver != 0 && !BecomeUser(c.saver, c.saver))
                return 99;
            if (c.descriptorsUnlinkable && !RefuseLinkingDescriptors())
                return 97;
            return Outcome(Save(folder / "memo.txt", "new")) == "saved" ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadBytes(folder / "memo.txt"), "new");
        EXPECT_EQ(Names(folder), std::vector<std::string>{"memo.txt"});
    }
}

TEST_F(SaveTest, RefusesToSaveOverWhatIsNoRegularFile) {
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The code is 0 because no system call failed: the file was found and turned down for its
    // kind. A missing folder, in contrast, comes with the system's ENOENT.
    EXPECT_EQ(Outcome(Save(dir / "folder", "x")), Failed(Cause::InvalidFile, 0));
    // Opening a fifo for writing normally waits for a reader. None ever comes here, so a save that
    // opened it that way would hang instead of failing.
    EXPECT_EQ(Outcome(Save(dir / "fifo", "x")), Failed(Cause::InvalidFile, 0));
    EXPECT_EQ(Outcome(Save(dir / "gone" / "f", "x")), Failed(Cause::NotFound, ENOENT));
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"fifo", "folder"}));
}

TEST_F(SaveTest, AWriteInPlaceThatFailsPutsTheOldBytesBack) {
    if (!IsRoot() || !MountTmpfs("disk", "size=64k"))
        GTEST_SKIP() << "a 64 KiB tmpfs needs root";
    const fs::path disk = dir / "disk";
    const std::string old = "the old text";
    // The file and its link are made before the filler, which leaves no room for them.
    WriteBytes(disk / "memo.txt", old);
    fs::create_hard_link(disk / "memo.txt", disk / "link.txt");
    const ino_t inode = InodeOf(disk / "memo.txt");
    {
        // Writes blocks until one fails, which is how the loop ends. The inner scope closes the
        // filler, so the disk is full before the first save begins.
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }
    const textfile::SaveOptions options = InPlaceCopies();
    struct Case {
        const char* name;
        std::function<std::string()> save; // in a child
        std::string outcome;
    };
    // A full disk alone is in FileModuleTest.cpp.
    const Case cases[] = {
        {"a file size limit",
         [&] {
             // By default this signal ends the process at the limit. When it is ignored, the write
             // fails with EFBIG, which is the code expected below.
             std::signal(SIGXFSZ, SIG_IGN);
             // Of the 4096 new bytes, the first 1024 fit under the limit and can be written over
             // the 12 old ones before the write fails. Putting the old bytes back stays possible,
             // since both they and their copy are far below the limit.
             rlimit limit{1024, 1024};
             ::setrlimit(RLIMIT_FSIZE, &limit);
             return Outcome(Save(disk / "memo.txt", std::string(4096, 'n'), options));
         },
         Failed(Cause::DiskFull, EFBIG)},
        {"no room for the copy of the old bytes",
         [&] {
             textfile::SaveOptions noRoom;
             // The copy fails before anything is overwritten. The save has to stop there and hand
             // on this failure with its own cause and code, because without a copy it could not
             // undo a write that breaks off.
             noRoom.keepCopy = [](std::string_view) {
                 return textfile::Failure{Cause::DiskFull, ENOSPC, "/state/copy", {}};
             };
             return Outcome(Save(disk / "memo.txt", "new", noRoom));
         },
         Failed(Cause::DiskFull, ENOSPC)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a child, as the hard file size limit it sets could not be raised again
        // without privileges and would hit the cases and tests that follow.
        const int status = InChild([&] { return c.save() == c.outcome ? 0 : 1; });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadBytes(disk / "memo.txt"), old);
        EXPECT_EQ(InodeOf(disk / "link.txt"), inode);
        EXPECT_EQ(Names(disk), (std::vector<std::string>{"filler", "link.txt", "memo.txt"}));
        EXPECT_TRUE(fs::is_empty(copies));
    }
}

TEST_F(SaveTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
    WriteBytes(dir / "memo.txt", "the old text");
    const int status = InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN); // as the editor does
        // In contrast to the test before, this file has one link and no keepCopy is given. The
        // 4096 bytes fail on the way into a new file, so the old one needs no restoring.
        rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return Outcome(Save(dir / "memo.txt", std::string(4096, 'n'))) ==
                       Failed(Cause::DiskFull, EFBIG)
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(dir / "memo.txt"), "the old text");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"memo.txt"}));
}

TEST_F(SaveTest, AWriterKilledAtTheWorstMomentLeavesTheOldFileAndNothingForOthers) {
    // The mount is optional in this test: without it the two cases on the ordinary file system
    // still run, so there is no skip.
    testing_support::ChmodDenyingMount fuse(dir / "under", dir / "fuse");
    struct Case {
        const char* name;
        fs::path folder;
        fs::path under; // the same folder where chmod works
        bool twoLinks;
    };
    std::vector<Case> cases = {
        {"a new file, unnamed until complete", dir / "one", dir / "one", false},
        {"a file written in place", dir / "two", dir / "two", true}};
    if (fuse.Failure().empty())
        cases.push_back(
            {"a new file named from the start (FUSE)", dir / "fuse", dir / "under", false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = c.folder / "memo.txt";
        WriteBytes(file, "the old text");
        ASSERT_EQ(::chmod((c.under / "memo.txt").c_str(), 0600), 0);
        if (c.twoLinks)
            fs::create_hard_link(file, c.folder / "link.txt");
        textfile::SaveOptions options = InPlaceCopies();
        // SIGKILL cannot be caught, so no destructor or other cleanup runs. The hook places it
        // after the new bytes, or the copy of the old ones, are complete and before the file
        // itself changes.
        options.beforeReplace = [] { ::raise(SIGKILL); };
        // A negative status stands for the signal that ended the child. If the save never called
        // the hook, the child would return 0 and this check would fail.
        EXPECT_EQ(InChild([&] {
                      Save(file, "the new text", options);
                      return 0;
                  }),
                  -SIGKILL);
        EXPECT_EQ(ReadBytes(file), "the old text");
        if (c.twoLinks) {
            // The copy of the old bytes stays, the user's alone, for the next start to mention.
            ASSERT_EQ(Names(copies).size(), 1u);
            EXPECT_EQ(ReadBytes(copies / Names(copies)[0]), "the old text");
            EXPECT_EQ(ModeOf(copies / Names(copies)[0]), 0600u);
            continue;
        }
        // The dead writer's temporary file, as private as the file, goes at the next save; a
        // living writer's stays.
        const std::vector<std::string> left = Names(c.folder);
        // One name is memo.txt and the other the temporary file. The latter is left[0], because
        // names are listed in order and its leading dot sorts before the "m".
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(ModeOf(c.folder / left[0]), 0600u);
        EXPECT_EQ(ReadBytes(c.folder / left[0]), "the new text");
        // The 1 in this name is a process number. Process 1 is always running, so the file counts
        // as that of a living writer, while the number in the killed child's file belongs to
        // nobody any more.
        WriteBytes(c.folder / ".memo.txt.1.0.tmp", "init's");
        EXPECT_EQ(Outcome(Save(file, "saved")), "saved");
        EXPECT_EQ(Names(c.folder), (std::vector<std::string>{".memo.txt.1.0.tmp", "memo.txt"}));
    }
}

TEST_F(SaveTest, AFileOrFolderThisUserMayNotWriteStaysAsItWas) {
    fs::create_directory(dir / "open");
    fs::create_directory(dir / "closed");
    WriteBytes(dir / "open" / "read-only.txt", "kept");
    WriteBytes(dir / "closed" / "memo.txt", "kept too");
    // The files are written first and the rights taken away afterwards, as a folder with 0555
    // would no longer let an ordinary user put a file in it.
    fs::permissions(dir / "open" / "read-only.txt", fs::perms(0444));
    fs::permissions(dir / "open", fs::perms(0777));
    fs::permissions(dir / "closed", fs::perms(0555));
    const int status = InChild([&] {
        // Root writes everywhere: the check runs as somebody else, as a user would.
        if (IsRoot() && !BecomeUser(65534, 65534))
            return 2;
        // The first save is the telling one: the folder is open to all, so a new file could be
        // renamed over read-only.txt without any error. The refusal has to come from looking at
        // the rights of the file itself.
        const std::string denied = Failed(Cause::AccessDenied, EACCES);
        const bool all = Outcome(Save(dir / "open" / "read-only.txt", "x")) == denied &&
                         Outcome(Save(dir / "closed" / "memo.txt", "x")) == denied &&
                         Outcome(Save(dir / "closed" / "new.txt", "x")) == denied;
        return all && !textfile::IsWritableFile((dir / "open" / "read-only.txt").string()) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(dir / "open" / "read-only.txt"), "kept");
    EXPECT_EQ(ReadBytes(dir / "closed" / "memo.txt"), "kept too");
    EXPECT_EQ(Names(dir / "open"), (std::vector<std::string>{"read-only.txt"}));
    EXPECT_EQ(Names(dir / "closed"), (std::vector<std::string>{"memo.txt"}));
}

TEST_F(SaveTest, AReadOnlyFileSystemIsNoPlaceToWrite) {
    if (!IsRoot() || !MountTmpfs("ro", "size=64k"))
        GTEST_SKIP() << "mounting needs root";
    const fs::path ro = dir / "ro";
    // The file has to be there before the file system turns read-only.
    WriteBytes(ro / "memo.txt", "kept");
    ASSERT_TRUE(Tmpfs::MakeReadOnly(ro));
    EXPECT_FALSE(textfile::IsWritableFile((ro / "memo.txt").string()));
    // The test runs as root, whom file modes do not stop, so the refusal comes from the file
    // system. It has the same cause as missing rights but keeps its own code, EROFS instead of
    // EACCES.
    EXPECT_EQ(Outcome(Save(ro / "memo.txt", "x")), Failed(Cause::AccessDenied, EROFS));
    EXPECT_EQ(ReadBytes(ro / "memo.txt"), "kept");
}

TEST_F(SaveTest, AScratchFileReadsBackWhatWasWrittenAndHasNoName) {
    std::string written;
    {
        auto created = textfile::ScratchFile::Create(dir.string());
        auto& scratch = std::get<textfile::ScratchFile>(created);
        // Writes 40 × 5000 = 200,000 bytes. Neighbouring pieces consist of different letters, so
        // one that is lost, doubled or out of place changes the result.
        for (int i = 0; i < 40; ++i) {
            const std::string piece(5000, static_cast<char>('a' + i % 26));
            EXPECT_EQ(scratch.Write(piece), std::nullopt);
            written += piece;
        }
        // Checked while the scratch file is still open and holds data: it must have no name even
        // then, so that nothing remains if the program is killed.
        EXPECT_TRUE(Names(dir).empty());
        std::string read;
        // The pieces are simply joined, so the test does not depend on ReadBack cutting them where
        // Write did.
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

} // namespace
