// The file module on Windows, under Wine, held against the system's own functions: the sharing a
// file is read and saved with, read-only files, what a save keeps (attributes, access list), the
// identity, the system's codes and their causes, paths and names as Windows has them, the
// leftovers of writers that died, and scratch files.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "FileOutcomes.h"
#include "platform/file/TextFile.h"
#include "platform/win32/Utf16.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowsAccess.h"

namespace {

namespace fs = std::filesystem;
using file_outcomes::CauseOf;
using file_outcomes::Failed;
using file_outcomes::Load;
using file_outcomes::Outcome;
using file_outcomes::Save;
using testing_support::AccessList;
using testing_support::Names;
using testing_support::ReadBytes;
using testing_support::SetAccessList;
using testing_support::Utf8;
using testing_support::WriteBytes;
using textfile::Cause;

// A handle of another program's: closed when it goes.
class Held {
public:
    // The share mask says what this handle lets others do while it is open. OPEN_EXISTING creates
    // nothing, so a failed open leaves the folder as it was and its reason in GetLastError.
    Held(const fs::path& file, DWORD access, DWORD share)
        : m_handle(CreateFileW(file.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~Held() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    HANDLE Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// For a missing file this is INVALID_FILE_ATTRIBUTES, which has all bits set, so a test of a
// single flag means something only once the file is known to exist.
DWORD Attributes(const fs::path& file) {
    return GetFileAttributesW(file.c_str());
}

using WindowsFileTest = testing_support::TempFolderTest;

TEST_F(WindowsFileTest, AFileBeingReadMayBeReadButNotWrittenByOthers) {
    const fs::path file = dir / "memo.txt";
    WriteBytes(file, "text");
    auto opened = textfile::Reader::Open(Utf8(file));
    ASSERT_TRUE(std::holds_alternative<textfile::Reader>(opened));
    // The temporary handle is closed at the end of the statement, so it is out of the way of the
    // opens that follow.
    EXPECT_TRUE(Held(file, GENERIC_READ, FILE_SHARE_READ));
    {
        // The writer itself offers to share reading and writing, so the refusal can come only from
        // what the Reader's handle allows others.
        const Held writer(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        EXPECT_FALSE(writer);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
    }
    EXPECT_EQ(Outcome(Save(file, "new")), Failed(Cause::SharingViolation, ERROR_SHARING_VIOLATION));
    // Closed by hand while the variant still lives. The next open shares nothing and so succeeds
    // only if no handle for reading or writing is left on the file.
    std::get<textfile::Reader>(opened).Close();
    EXPECT_TRUE(Held(file, GENERIC_WRITE, 0));
    EXPECT_EQ(ReadBytes(file), "text");
    // The refused save must leave no temporary file behind.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"memo.txt"});
}

TEST_F(WindowsFileTest, AFileHeldElsewhereIsNeitherReadNorSavedBehindItsBack) {
    const fs::path file = dir / "memo.txt";
    struct Case {
        const char* name;
        DWORD access, share;
        Cause read; // Generic: it is read
    };
    // Windows checks sharing both ways: the access a new handle wants against what the old one
    // shares, and the access the old one has against what the new one shares. The third holder
    // shares everything, but it has write access and the module's reader does not share writing,
    // so reading fails all the same.
    const Case cases[] = {
        {"held without sharing", GENERIC_READ, 0, Cause::SharingViolation},
        {"held for reading, sharing reading", GENERIC_READ, FILE_SHARE_READ, Cause::Generic},
        {"held for writing, sharing everything", GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, Cause::SharingViolation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, "theirs");
        {
            const Held held(file, c.access, c.share);
            ASSERT_TRUE(held);
            EXPECT_EQ(CauseOf(Load(file)), c.read);
            // Never written under another program: it is told why instead of asked for a new
            // name.
            EXPECT_TRUE(textfile::IsWritableFile(Utf8(file)));
            EXPECT_EQ(Outcome(Save(file, "mine")),
                      Failed(Cause::SharingViolation, ERROR_SHARING_VIOLATION));
            // A save under another name in the same folder goes through, so the refusal belongs to
            // the held file and not to the folder. From the second round on, other.txt exists
            // already and is replaced.
            EXPECT_EQ(Outcome(Save(dir / "other.txt", "mine")), "saved");
        }
        EXPECT_EQ(ReadBytes(file), "theirs");
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"memo.txt", "other.txt"}));
    }
    // A part of the file another program has locked would stop the reading there
    // (ERROR_LOCK_VIOLATION), but Wine does not keep such locks from other handles.
}

TEST_F(WindowsFileTest, WhileASaveWritesNobodyElseOpensTheFile) {
    const fs::path file = dir / "memo.txt";
    // The second round gives the file a second name. Putting a new file in its place would part
    // the two names, so such a file is written in place, and that way must shut others out too.
    for (const bool twoLinks : {false, true}) {
        SCOPED_TRACE(twoLinks ? "written in place" : "replaced");
        WriteBytes(file, "old");
        if (twoLinks)
            fs::create_hard_link(file, dir / "link.txt");
        // Stays 0 if the hook is not called or the open succeeds, and either makes the comparison
        // below fail.
        DWORD refused = 0;
        textfile::SaveOptions options;
        // Answers with the string and not with a Failure, so the save goes on; no copy is made
        // here. The variant is spelled out because a bare string would give the lambda the wrong
        // return type.
        options.keepCopy = [&](std::string_view) {
            return std::variant<std::string, textfile::Failure>(std::string());
        };
        // Runs in the middle of Save. The open offers every kind of sharing, so it is the save's
        // own handle that refuses it.
        options.beforeReplace = [&] {
            const Held reader(file, GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
            refused = reader ? 0 : GetLastError();
        };
        EXPECT_EQ(Outcome(Save(file, "new", options)), "saved");
        EXPECT_EQ(refused, DWORD{ERROR_SHARING_VIOLATION});
        EXPECT_EQ(ReadBytes(file), "new");
    }
}

TEST_F(WindowsFileTest, AReadOnlyFileIsReadButNeitherSavedNorReplaced) {
    const fs::path file = dir / "memo.txt";
    WriteBytes(file, "kept");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(std::get<std::string>(Load(file)), "kept");
    // Unlike a file that is merely held by another program, which still counts as writable, a
    // read-only one does not.
    EXPECT_FALSE(textfile::IsWritableFile(Utf8(file)));
    EXPECT_EQ(Outcome(Save(file, "x")), Failed(Cause::AccessDenied, ERROR_ACCESS_DENIED));
    // The refusal comes from Begin already, before any text is handed over, so a caller learns of
    // it without writing.
    const auto begun = textfile::Replacement::Begin(Utf8(file));
    ASSERT_TRUE(std::holds_alternative<textfile::Failure>(begun));
    EXPECT_EQ(std::get<textfile::Failure>(begun).cause, Cause::AccessDenied);
    EXPECT_EQ(ReadBytes(file), "kept");
    // A refused save must not have taken the attribute off on its way.
    EXPECT_EQ(Attributes(file) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(Names(dir), std::vector<std::string>{"memo.txt"});
    // DeleteFileW refuses a file with this attribute, so it is taken off before the test ends.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileTest, ASaveKeepsTheAttributesAndTheAccessListOfTheFile) {
    // What Wine keeps of them.
    constexpr DWORD kOdd = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const fs::path file = dir / "memo.txt";
    // Saves in one of two ways, in one call or step by step through Replacement, so that both are
    // held to the same expectations.
    const auto save = [&](std::string_view how) -> std::string {
        if (how == "Save")
            return Outcome(Save(file, "new text"));
        auto begun = textfile::Replacement::Begin(Utf8(file));
        auto& replacement = std::get<textfile::Replacement>(begun);
        // Write and Commit give back a failure if there is one, so true means failed. After a
        // failed Write, Commit is not called.
        if (replacement.Write("new text") || replacement.Commit())
            return "failed";
        return "saved";
    };
    for (const char* how : {"Save", "Replacement"}) {
        SCOPED_TRACE(how);
        WriteBytes(file, "old");
        // Everyone may do everything: a list no new file of the folder has.
        ASSERT_TRUE(SetAccessList(file.native(), L"D:(A;;FA;;;WD)"));
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), kOdd));
        // Read back from the file instead of compared with the text set above, as the system may
        // word the same list differently.
        const std::string list = AccessList(file.native());
        ASSERT_EQ(save(how), "saved");
        EXPECT_EQ(ReadBytes(file), "new text");
        EXPECT_EQ(AccessList(file.native()), list);
        // Setting kOdd alone cleared the archive flag of the old file. Its return shows that the
        // file was written, while hidden and system were carried over.
        EXPECT_EQ(Attributes(file), kOdd | FILE_ATTRIBUTE_ARCHIVE);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"memo.txt"});
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        // Removed so that the next round starts from a new file and cannot pass on the list the
        // first round left.
        fs::remove(file);
    }

    // A new file is as any new file of the folder: not hidden, not the user's alone.
    WriteBytes(dir / "made elsewhere.txt", "x");
    // The yardstick is a file made without the module: both get what the folder gives its new
    // files, whatever that is on this machine.
    ASSERT_EQ(Outcome(Save(dir / "new.txt", "x")), "saved");
    EXPECT_EQ(Attributes(dir / "new.txt"), DWORD{FILE_ATTRIBUTE_ARCHIVE});
    EXPECT_EQ(AccessList((dir / "new.txt").native()),
              AccessList((dir / "made elsewhere.txt").native()));
}

TEST_F(WindowsFileTest, TheIdentityTakesTheWriteTimeToItsTickAndIsReadWhileTheFileIsHeld) {
    const fs::path file = dir / "memo.txt";
    WriteBytes(file, "mine");
    const auto read = textfile::IdentityOf(Utf8(file));
    ASSERT_TRUE(read);
    {
        // Shares nothing, so any open for reading or writing would fail. Windows leaves an open
        // that asks only for attributes out of the sharing check, which is how the identity can
        // still be read.
        const Held held(file, GENERIC_READ, 0);
        EXPECT_EQ(textfile::IdentityOf(Utf8(file)), read);
        EXPECT_TRUE(textfile::SameFile(Utf8(file), Utf8(dir / "." / "memo.txt")));
    }
    // Another program's change that kept the size and the file: only the time tells.
    {
        // CreateFileW adds the right to read attributes by itself, so GetFileTime works on this
        // handle as well.
        const Held writer(file, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE);
        FILETIME created{}, accessed{}, written{};
        ASSERT_TRUE(GetFileTime(writer.Get(), &created, &accessed, &written));
        // A FILETIME is a count of 100 ns ticks split into two halves of 32 bits. Joined, they
        // carry: a low half of 0xFFFFFFFF plus one becomes 0 and the high half grows by one.
        ULARGE_INTEGER ticks{{written.dwLowDateTime, written.dwHighDateTime}};
        ++ticks.QuadPart;
        written = {ticks.LowPart, ticks.HighPart};
        // The null pointers leave the times of creation and last access as they are.
        ASSERT_TRUE(SetFileTime(writer.Get(), nullptr, nullptr, &written));
    }
    const auto now = textfile::IdentityOf(Utf8(file));
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->IsSameFile(*read));
    EXPECT_EQ(now->size, read->size);
    textfile::SaveOptions options;
    // Only one tick separates this identity from the file's present one, and Save must answer
    // "changed" and write nothing. The option is a pointer, so the identity has to outlive the
    // call.
    options.expected = &*read;
    EXPECT_EQ(Outcome(Save(file, "the editor's", options)), "changed");
    options.expected = &*now;
    // With the present identity the same save goes through. It returns the identity of what it
    // wrote, which the caller needs as the expected one for its next save.
    const auto saved = Save(file, "the editor's", options);
    ASSERT_EQ(Outcome(saved), "saved");
    // A new file took the name.
    EXPECT_FALSE(std::get<textfile::Identity>(saved).IsSameFile(*now));
}

TEST(WindowsFileCauses, EveryCodeOfTheSystemHasItsCause) {
    struct Case {
        DWORD code;
        Cause cause;
    };
    // Only the missing file itself is NotFound. A missing folder has its own code here and is
    // BadPath, where Linux reports ENOENT for both. The last two rows pin the fallback to Generic,
    // which success gets too.
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, Cause::NotFound},
        {ERROR_PATH_NOT_FOUND, Cause::BadPath},
        {ERROR_INVALID_DRIVE, Cause::BadPath},
        {ERROR_BAD_NETPATH, Cause::BadPath},
        {ERROR_INVALID_NAME, Cause::BadPath},
        {ERROR_FILENAME_EXCED_RANGE, Cause::BadPath},
        {ERROR_TOO_MANY_OPEN_FILES, Cause::TooManyOpenFiles},
        {ERROR_ACCESS_DENIED, Cause::AccessDenied},
        {ERROR_WRITE_PROTECT, Cause::AccessDenied},
        {ERROR_FILE_EXISTS, Cause::AccessDenied},
        {ERROR_UNABLE_TO_REMOVE_REPLACED, Cause::AccessDenied},
        {ERROR_INVALID_HANDLE, Cause::InvalidFile},
        {ERROR_CURRENT_DIRECTORY, Cause::RemoveCurrentDir},
        {ERROR_CANNOT_MAKE, Cause::DirectoryFull},
        {ERROR_NEGATIVE_SEEK, Cause::BadSeek},
        {ERROR_CRC, Cause::HardIO},
        {ERROR_NOT_READY, Cause::HardIO},
        {ERROR_SHARING_VIOLATION, Cause::SharingViolation},
        {ERROR_LOCK_VIOLATION, Cause::LockViolation},
        {ERROR_DISK_FULL, Cause::DiskFull},
        {ERROR_HANDLE_DISK_FULL, Cause::DiskFull},
        {1295 /* ERROR_DISK_QUOTA_EXCEEDED */, Cause::DiskFull},
        {ERROR_HANDLE_EOF, Cause::EndOfFile},
        {ERROR_NOT_ENOUGH_MEMORY, Cause::Generic},
        {ERROR_SUCCESS, Cause::Generic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The function takes an int, as errno is one; the codes in the table are small enough for
        // the cast to keep them.
        EXPECT_EQ(textfile::CauseOfSystemError(static_cast<int>(c.code)), c.cause);
    }
}

TEST_F(WindowsFileTest, WhatNamesNoFileIsRefusedByItsCause) {
    WriteBytes(dir / "plain", "x");
    // The pipe has to exist: the row is about a name that leads to something which is no file, not
    // about one that leads nowhere.
    const HANDLE pipe = CreateNamedPipeW(LR"(\\.\pipe\ranvel-file-test)", PIPE_ACCESS_DUPLEX, 0, 1,
                                         64, 64, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    struct Case {
        const char* name;
        std::string path;
        Cause cause;
        int code; // for the save; 0 where it is no system's code
    };
    const std::string at = Utf8(dir) + "\\";
    // Code 0 marks names the module turns down itself, with no failed system call to report.
    // Windows takes reserved names for devices even inside a folder or with an extension, so
    // con.txt is no ordinary file. Bytes that are no UTF-8 cannot be turned into a Windows name
    // and are reported as an invalid name.
    const Case cases[] = {
        {"a missing folder", at + "no\\memo.txt", Cause::BadPath, ERROR_PATH_NOT_FOUND},
        {"a file taken for a folder", at + "plain\\memo.txt", Cause::BadPath, ERROR_PATH_NOT_FOUND},
        {"a character no name holds", at + "a?b.txt", Cause::BadPath, ERROR_INVALID_NAME},
        {"another", at + "a|b.txt", Cause::BadPath, ERROR_INVALID_NAME},
        {"bytes that are no UTF-8", at + "\xFF\xFE.txt", Cause::BadPath, ERROR_INVALID_NAME},
        {"a device in a folder", at + "NUL", Cause::InvalidFile, 0},
        {"a device's name with an extension", at + "con.txt", Cause::InvalidFile, 0},
        {"a serial port", "COM1", Cause::InvalidFile, 0},
        {"a pipe", R"(\\.\pipe\ranvel-file-test)", Cause::InvalidFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CauseOf(Load(c.path)), c.cause);
        EXPECT_EQ(Outcome(textfile::Save(c.path, "x")), Failed(c.cause, c.code));
        EXPECT_FALSE(textfile::IsWritableFile(c.path));
    }
    CloseHandle(pipe);
    // No row may leave a temporary file or create anything under its odd name.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"plain"});
}

TEST_F(WindowsFileTest, PathsAreAsWindowsNamesThem) {
    const std::string here = Utf8(dir);
    // The current folder belongs to the whole process, and the relative rows below are resolved
    // against it.
    ASSERT_TRUE(SetCurrentDirectoryW(dir.c_str()));
    struct Case {
        std::string path, full;
    };
    // Unlike on Linux, ".." is struck out as text: a\..\b.txt becomes b.txt although no folder a
    // exists. Forward slashes turn into backslashes, and dots and spaces at the end of a name are
    // dropped.
    const Case cases[] = {
        {"b.txt", here + "\\b.txt"},
        {"a\\..\\b.txt", here + "\\b.txt"},
        {"a/./b.txt", here + "\\a\\b.txt"},
        {"memo.txt. ", here + "\\memo.txt"},
        {"C:\\x\\y\\..\\z.txt", "C:\\x\\z.txt"},
        {"\\\\server\\share\\a\\..\\b.txt", "\\\\server\\share\\b.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(textfile::FullPath(c.path), c.full);
    }
    // Windows does not remove a folder that is some process's current one, so the process leaves
    // it before the test ends.
    SetCurrentDirectoryW(fs::temp_directory_path().c_str());

    const struct {
        const char* path;
        const char* name;
    } names[] = {
        {"C:\\a\\b.txt", "b.txt"},
        {"C:/a/b.txt", "b.txt"},
        {"C:b.txt", "b.txt"},
        {"b.txt", "b.txt"},
        {"\\\\server\\share\\b.txt", "b.txt"},
    };
    for (const auto& n : names)
        EXPECT_EQ(textfile::FileNameOf(n.path), n.name) << n.path;

    // A file that is gone is still the same by another spelling and another case.
    EXPECT_TRUE(textfile::SameFile(here + "\\gone.txt", here + "/GONE.TXT"));
}

TEST_F(WindowsFileTest, APathLongerThanTheOldLimitOfTheSystemWorks) {
    // The prefix lifts the limit of MAX_PATH, 260 characters, for the wide functions of the system
    // that the test calls itself.
    std::wstring folder = LR"(\\?\)" + dir.native();
    // Each round adds a backslash and 100 letters, 404 characters in all. The folders are made one
    // at a time because CreateDirectoryW makes only the last part of a path.
    for (int i = 0; i < 4; ++i) {
        folder += L"\\" + std::wstring(100, L'd');
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    // The four characters of the prefix are cut off again: the module gets an ordinary long path
    // and has to cope with its length by itself.
    const std::string file = win32::Utf8(folder.substr(4)) + "\\memo.txt";
    ASSERT_GT(file.size(), std::size_t{MAX_PATH});
    // The first save creates the file and the second replaces it, and both have to manage the long
    // path.
    for (const char* text : {"new", "newer"}) {
        EXPECT_EQ(Outcome(textfile::Save(file, text)), "saved");
        EXPECT_EQ(std::get<std::string>(Load(file)), text);
    }
    EXPECT_TRUE(textfile::IdentityOf(file));
    EXPECT_TRUE(textfile::IsWritableFile(file));
    // The C++ library lists no folder this long: the system's own listing.
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE found = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    ASSERT_NE(found, INVALID_HANDLE_VALUE);
    // The first entry comes with the handle, hence the test at the end of the loop. The views make
    // the comparison one of characters and not of pointers.
    do
        if (entry.cFileName != std::wstring_view(L".") &&
            entry.cFileName != std::wstring_view(L".."))
            names.push_back(win32::Utf8(entry.cFileName));
    while (FindNextFileW(found, &entry));
    FindClose(found);
    EXPECT_EQ(names, std::vector<std::string>{"memo.txt"});
}

TEST(WindowsNames, Utf16AndBackKeepsEveryNameTheSystemHas) {
    // Windows takes names as 16-bit units and does not ask for proper pairs, so a surrogate may
    // stand alone. In the sixth name the first unit is alone and the next two form a pair; a
    // converter that paired from the wrong end would change it.
    const std::wstring names[] = {
        L"memo.txt",         L"\u6F22\u5B57.txt", L"\U00020BB7\U0001F600",
        L"lone \xD800 high", L"lone \xDC00 low",  L"\xD800\xD800\xDC00 then a pair",
        L"\xDBFF",
    };
    for (const std::wstring& name : names) {
        const std::string utf8 = win32::Utf8(name);
        EXPECT_EQ(win32::Wide(utf8), name) << utf8;
    }
    // U+20BB7 is the pair D842 DFB7 in UTF-16 and must become one sequence of four bytes, not
    // three bytes for each half. Of the refused inputs, FF occurs in no UTF-8, C0 80 is an
    // overlong zero, E6 BC breaks off early, and the last is a pair written as two halves. Taking
    // that one would give a single name two spellings.
    EXPECT_EQ(win32::Utf8(L"\U00020BB7"), "\xF0\xA0\xAE\xB7");
    // No name has these.
    for (const char* bytes : {"\xFF", "\xC0\x80", "\xE6\xBC", "\xED\xA0\x80\xED\xB0\x80"})
        EXPECT_EQ(win32::Wide(bytes), std::nullopt) << bytes;
}

TEST_F(WindowsFileTest, ANameWithALoneSurrogateIsOpenedAndSaved) {
    const std::wstring name = L"memo\xD800.txt";
    const fs::path file = dir / name;
    {
        // Made by the system directly, so that the name does not depend on the conversion under
        // test. The handle shares nothing and must be closed before the module reads.
        const HANDLE made =
            CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        // Some file systems refuse a name that is not proper UTF-16; there is nothing to test
        // there.
        if (made == INVALID_HANDLE_VALUE)
            GTEST_SKIP() << "this file system holds no such name: " << GetLastError();
        DWORD written = 0;
        WriteFile(made, "old", 3, &written, nullptr);
        CloseHandle(made);
    }
    const std::string utf8 = win32::Utf8(file.native());
    EXPECT_EQ(std::get<std::string>(Load(utf8)), "old");
    EXPECT_EQ(Outcome(textfile::Save(utf8, "new")), "saved");
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(textfile::FileNameOf(utf8), win32::Utf8(name));
}

TEST_F(WindowsFileTest, WhatWritersThatDiedLeftGoesAtTheNextSaveOfTheFile) {
    WriteBytes(dir / "memo.txt", "old");
    // The number after the file's name is the id of the writing process. This one is alive, so a
    // leftover with its id may still be in use and has to stay.
    const std::string own = ".memo.txt." + std::to_string(GetCurrentProcessId()) + ".0.tmp";
    // No process has so high an id.
    const std::string dead = ".memo.txt.4294967292.0.tmp";
    for (const std::string& name : {own, dead, std::string(".memo.txt.other.tmp")})
        WriteBytes(dir / name, "left");
    EXPECT_EQ(Outcome(Save(dir / "memo.txt", "new")), "saved");
    EXPECT_EQ(ReadBytes(dir / "memo.txt"), "new");
    // The name with "other" stays as well: where the id should be it has no number, so nothing
    // says that its writer died. The list stands in byte order, digits before letters.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{own, ".memo.txt.other.tmp", "memo.txt"}));
}

TEST_F(WindowsFileTest, AScratchFileIsTheProgramsAloneAndGoneOnceClosed) {
    std::string written;
    {
        auto created = textfile::ScratchFile::Create(Utf8(dir));
        auto& scratch = std::get<textfile::ScratchFile>(created);
        // All of it; or only its first piece, which leaves the next write where it belongs.
        const auto readBack = [&](bool all) {
            std::string read;
            EXPECT_EQ(scratch.ReadBack([&](std::string_view piece) {
                read += piece;
                return all;
            }),
                      std::nullopt);
            return read;
        };
        for (int i = 0; i < 40; ++i) {
            // The letter changes with every piece, so one written to the wrong place or left out
            // shows in the comparison.
            const std::string piece(5000, static_cast<char>('a' + i % 26));
            EXPECT_EQ(scratch.Write(piece), std::nullopt);
            written += piece;
            // By now 21 pieces, 105000 bytes, are written, and the reading stops after the first
            // 65536. The next write must still go to the end at 105000; if it went where the
            // reading stopped, the last comparison would fail.
            if (i == 20) {
                EXPECT_EQ(readBack(false), written.substr(0, 65536));
            }
        }
        // 40 pieces of 5000 make 200000 bytes, so the reading needs several pieces and has to join
        // them in order.
        EXPECT_EQ(readBack(true), written);
        const std::vector<std::string> names = Names(dir);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(Attributes(dir / names[0]) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});
        // Refused although it offers every kind of sharing, so the scratch file's own handle keeps
        // others out.
        EXPECT_FALSE(Held(dir / names[0], GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE));
    }
    // The file goes with the object at the end of the block above; nobody deletes it by name.
    EXPECT_TRUE(Names(dir).empty());
}

} // namespace
