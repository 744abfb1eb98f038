// What both realisations of the file module do alike, on POSIX and on Windows (under Wine):
// every byte as it stands, lengths past 4 GiB, what is refused, names with any character, files
// with two links, changes by other programs, files written in pieces, and a full disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "FileOutcomes.h"
#include "platform/file/TextFile.h"
#include "tests/support/Files.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using file_outcomes::CauseOf;
using file_outcomes::Failed;
using file_outcomes::Load;
using file_outcomes::Outcome;
using file_outcomes::Save;
using testing_support::Names;
using testing_support::ReadBytes;
using testing_support::Utf8;
using testing_support::Utf8Path;
using testing_support::WriteBytes;
using textfile::Cause;

// Saves, loads and changes real files below dir, then compares three things with what it expects:
// the outcome as a word, the bytes on disk and the whole list of names in the folder. The exact
// lists matter as much as the bytes, since a temporary file left behind shows up only there. Saves
// to a file with one name go through a new file that takes its place; for a file with a second
// link the fixture supplies keepCopy, which holds the old bytes while they are overwritten. The
// last three tests run on a small disk and follow both ways, and writing in pieces, into the lack
// of room.
class FileModuleTest : public testing_support::TempFolderTest {
protected:
    // Keeps the old bytes of a save in place in a new file of the folder copies, as the editor
    // keeps them among its recovered texts.
    textfile::SaveOptions InPlaceCopies() {
        // This makes the folder in dir, so a test that uses these options and lists dir has to
        // expect "copies" there. Calling it again for each case of a loop is harmless, as an
        // existing folder is no error.
        fs::create_directories(copies());
        textfile::SaveOptions options;
        // The function captures this, so the options may not outlive the fixture. It returns the
        // path of the copy, by which the save can remove it when it is no longer needed.
        options.keepCopy = [this](std::string_view bytes) {
            const fs::path file = copies() / ("copy" + std::to_string(++m_copies));
            WriteBytes(file, bytes);
            return std::variant<std::string, textfile::Failure>(Utf8(file));
        };
        return options;
    }
    fs::path copies() const { return dir / "copies"; }

private:
    // Counts for the whole fixture and not for one SaveOptions, so options made anew in a loop
    // still write copy1, copy2 and so on without overwriting each other.
    int m_copies = 0;
};

TEST_F(FileModuleTest, ReadsAndSavesEveryByteAsItStands) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Two literals need care. The one with a zero byte states its length, 5 + 1 + 3 = 9, since
    // without it the string would end after "abcde". The one with Ctrl+Z is cut in two because a
    // hex escape takes every hex digit after it, and "ef" would become part of the number.
    const Case cases[] = {
        {"empty", ""},
        {"byte-order mark", "\xEF\xBB\xBFtext"},
        {"lone LF and CR", "a\nb\rc\r\n"},
        {"bytes that are no code page 932", "\x82\x80\xFD\xFE\xFF\x81"},
        {"a zero byte is a byte here", std::string("abcde\0fgh", 9)},
        {"Ctrl+Z, which ends a file read as text on Windows", "ab\r\ncd\r\n\x1a"
                                                              "ef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are reused by every case: the first save makes "saved" as an empty file, and
        // the later ones replace what the case before left. Bytes of an earlier, longer case must
        // not remain behind a shorter one.
        WriteBytes(dir / "read", c.bytes);
        EXPECT_EQ(std::get<std::string>(Load(dir / "read")), c.bytes);
        EXPECT_EQ(Outcome(Save(dir / "saved", c.bytes)), "saved");
        EXPECT_EQ(ReadBytes(dir / "saved"), c.bytes);
    }
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"read", "saved"}));
}

TEST_F(FileModuleTest, TellsTheWholeLengthOfAFileLargerThan4GiB) {
    // Sparse: it takes no room.
    const std::uint64_t length = (std::uint64_t{5} << 30) + 1;
    { std::ofstream(dir / "large") << "x"; }
    // Growing the file by its length alone leaves a hole after the one byte written, so the test
    // needs no 5 GiB of disk.
    fs::resize_file(dir / "large", length);
    auto opened = textfile::Reader::Open(Utf8(dir / "large"));
    ASSERT_TRUE(std::holds_alternative<textfile::Reader>(opened));
    // The length is 5 × 1,073,741,824 + 1 = 5,368,709,121. Cut to 32 bits it would read
    // 1,073,741,825, which looks like a plausible length, so the exact number is compared.
    EXPECT_EQ(std::get<textfile::Reader>(opened).Length(), length);
}

TEST_F(FileModuleTest, RefusesWhatIsNoFileToRead) {
    fs::create_directory(dir / "folder");
    WriteBytes(dir / "plain", "x");
    struct Case {
        const char* name;
        fs::path path;
        Cause cause;
    };
    const Case cases[] = {
        {"folder", dir / "folder", Cause::InvalidFile},
        {"missing", dir / "missing", Cause::NotFound},
        {"a file taken for a folder", dir / "plain" / "x", Cause::BadPath},
        {"empty path", "", Cause::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CauseOf answers Generic for a load that succeeded. No case expects Generic, so a path
        // that is read after all fails the comparison too.
        EXPECT_EQ(CauseOf(Load(c.path)), c.cause);
    }
}

TEST_F(FileModuleTest, NamesHoldAnyCharacter) {
    // Beyond code page 932, and in more than the basic plane.
    const char* names[] = {"𠮷野家の献立.txt", "한국어 메모.txt", "émoji 😀 ü.txt",
                           "ＭＥＭＯ～.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The name goes through Utf8Path because a path built from a plain char string is taken in
        // the active code page on Windows, where these characters would be lost.
        const fs::path file = dir / Utf8Path(name);
        EXPECT_EQ(Outcome(Save(file, "saved")), "saved");
        EXPECT_EQ(ReadBytes(file), "saved");
        EXPECT_EQ(std::get<std::string>(Load(file)), "saved");
        // The name has to come back byte for byte, so one that was converted or normalised on its
        // way through the module would be noticed here.
        EXPECT_EQ(textfile::FileNameOf(Utf8(file)), name);
        EXPECT_TRUE(textfile::IsWritableFile(Utf8(file)));
        EXPECT_TRUE(textfile::SameFile(Utf8(file), Utf8(dir / "." / Utf8Path(name))));
        EXPECT_EQ(Names(dir), std::vector<std::string>{name});
        // Each pass expects its own name to be the only one in the folder, so the file has to go
        // before the next.
        fs::remove(file);
    }
}

TEST_F(FileModuleTest, SameFileIsTheSameFileNotTheSameSpelling) {
    WriteBytes(dir / "memo", "a");
    WriteBytes(dir / "other", "b");
    fs::create_hard_link(dir / "memo", dir / "hard");
    struct Case {
        const char* name;
        fs::path a, b;
        bool same;
    };
    // While a file exists, the file itself decides: "hard" and "memo" share no spelling and are
    // still the same. Where nothing exists there is only the path to compare, and dir/./gone has
    // to equal dir/gone while gone2 does not.
    const Case cases[] = {
        {"itself", dir / "memo", dir / "memo", true},
        {"a hard link", dir / "hard", dir / "memo", true},
        {"another spelling of the path", dir / "." / "memo", dir / "memo", true},
        {"another file", dir / "other", dir / "memo", false},
        {"a file that is gone, by its path", dir / "gone", dir / "." / "gone", true},
        {"two files that are gone", dir / "gone", dir / "gone2", false},
        {"one there, one gone", dir / "memo", dir / "gone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textfile::SameFile(Utf8(c.a), Utf8(c.b)), c.same);
    }
}

TEST_F(FileModuleTest, AFileWithTwoLinksIsWrittenInPlace) {
    WriteBytes(dir / "memo.txt", "the old text");
    fs::create_hard_link(dir / "memo.txt", dir / "link.txt");
    // Taken before the save, to show afterwards that memo.txt is still the same file although its
    // bytes are new. A new file renamed over it would have another identity, and link.txt would
    // keep the old text.
    const auto before = textfile::IdentityOf(Utf8(dir / "memo.txt"));
    ASSERT_EQ(Outcome(Save(dir / "memo.txt", "the new text", InPlaceCopies())), "saved");
    EXPECT_EQ(ReadBytes(dir / "memo.txt"), "the new text");
    EXPECT_EQ(ReadBytes(dir / "link.txt"), "the new text");
    EXPECT_TRUE(textfile::IdentityOf(Utf8(dir / "memo.txt"))->IsSameFile(*before));
    // The copy of the old bytes is gone once the save is done.
    EXPECT_TRUE(fs::is_empty(copies()));
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"copies", "link.txt", "memo.txt"}));
}

TEST_F(FileModuleTest, AChangeByAnotherProgramIsNeverOverwrittenUnasked) {
    using Kept = std::vector<std::pair<fs::path, std::string>>;
    struct Case {
        const char* name;
        // Changes folder/d/memo.txt as another program would; gives what must stay as it left
        // them: each file's path and bytes.
        std::function<Kept(const fs::path& folder)> change;
    };
    const Case cases[] = {
        {"appended a line",
         [](const fs::path& folder) {
             std::ofstream(folder / "d" / "memo.txt", std::ios::app) << "more\n";
             return Kept{{folder / "d" / "memo.txt", "mine\nmore\n"}};
         }},
        {"renamed a new file over it",
         [](const fs::path& folder) {
             // The path stays the same but names a different file afterwards, so comparing paths
             // could not reveal this change.
             WriteBytes(folder / "d" / "new", "theirs");
             fs::rename(folder / "d" / "new", folder / "d" / "memo.txt");
             return Kept{{folder / "d" / "memo.txt", "theirs"}};
         }},
        {"saved it from another editor",
         [](const fs::path& folder) {
             Save(folder / "d" / "memo.txt", "the other editor's");
             return Kept{{folder / "d" / "memo.txt", "the other editor's"}};
         }},
        {"appended to a file with two links",
         [](const fs::path& folder) {
             // The change comes in through the second name. It must be noticed at memo.txt, which
             // is the same file and was never touched by that name.
             fs::create_hard_link(folder / "d" / "memo.txt", folder / "link.txt");
             std::ofstream(folder / "link.txt", std::ios::app) << "more\n";
             return Kept{{folder / "d" / "memo.txt", "mine\nmore\n"}};
         }},
#ifndef _WIN32
        // Symbolic links, which Windows gives only to programs with a privilege.
        {"put a link to another file in its place",
         [](const fs::path& folder) {
             WriteBytes(folder / "other.txt", "another file");
             fs::remove(folder / "d" / "memo.txt");
             fs::create_symlink(folder / "other.txt", folder / "d" / "memo.txt");
             return Kept{{folder / "other.txt", "another file"}};
         }},
        {"put a link to another folder in its folder's place",
         [](const fs::path& folder) {
             WriteBytes(folder / "e" / "memo.txt", "elsewhere");
             fs::rename(folder / "d", folder / "d-old");
             fs::create_directory_symlink(folder / "e", folder / "d");
             // Both places are checked because a save could go wrong in either: by following the
             // path it would reach e/memo.txt, and by holding on to the old folder it would reach
             // d-old/memo.txt.
             return Kept{{folder / "e" / "memo.txt", "elsewhere"},
                         {folder / "d-old" / "memo.txt", "mine\n"}};
         }},
#endif
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, since some changes move d away or put links in its
        // place.
        const fs::path folder = dir / ("case" + std::to_string(++n));
        const fs::path file = folder / "d" / "memo.txt";
        WriteBytes(file, "mine\n");
        auto opened = textfile::Reader::Open(Utf8(file));
        // The identity comes from the open reader, so it belongs to the file whose bytes were
        // opened and not to whatever the path names a moment later. It is copied out before the
        // reader closes.
        const textfile::Identity read = std::get<textfile::Reader>(opened).FileIdentity();
        // The reader is closed before the change, because on Windows a file held open can keep
        // others from renaming over it.
        std::get<textfile::Reader>(opened).Close();
        const Kept kept = c.change(folder);
        textfile::SaveOptions options = InPlaceCopies();
        // Only a pointer is stored, so read has to live until the last save that uses these
        // options.
        options.expected = &read;
        EXPECT_EQ(Outcome(Save(file, "the editor's", options)), "changed");
        for (const auto& [path, bytes] : kept)
            EXPECT_EQ(ReadBytes(path), bytes) << path;
        // Told to, it replaces what is there now.
        options.expected = nullptr;
        // In the case with two links this save is written in place, which is what the copies in
        // the options are for.
        EXPECT_EQ(Outcome(Save(file, "the editor's", options)), "saved");
        EXPECT_EQ(ReadBytes(file), "the editor's");
    }

    // What a save gives is what the next one finds; a file that is gone is saved anew.
    const fs::path file = dir / "memo.txt";
    WriteBytes(file, "mine");
    textfile::SaveOptions options;
    const auto first = Save(file, "one");
    ASSERT_EQ(Outcome(first), "saved");
    // A save returns the identity of what it left on disk. It has to equal a fresh look at the
    // file, or an editor's second save would take its own first one for another program's change.
    EXPECT_EQ(std::get<textfile::Identity>(first), textfile::IdentityOf(Utf8(file)));
    options.expected = &std::get<textfile::Identity>(first);
    EXPECT_EQ(Outcome(Save(file, "two", options)), "saved");
    fs::remove(file);
    // The expected identity still belongs to the removed file. With nothing at the path there is
    // nothing of another program to lose, so the outcome is "saved" and not "changed".
    EXPECT_EQ(Outcome(Save(file, "three", options)), "saved");
    EXPECT_EQ(ReadBytes(file), "three");
}

TEST_F(FileModuleTest, AReplacementInPiecesTakesThePlaceOnlyAtCommit) {
    WriteBytes(dir / "out.pdf", "the old file");
    {
        // The block ends without Commit, so the destructor alone has to throw away the pieces
        // written so far.
        auto begun = textfile::Replacement::Begin(Utf8(dir / "out.pdf"));
        auto& replacement = std::get<textfile::Replacement>(begun);
        EXPECT_EQ(replacement.Write("one, "), std::nullopt);
        EXPECT_EQ(replacement.Write("two"), std::nullopt);
        // Given up: nothing changes.
    }
    EXPECT_EQ(ReadBytes(dir / "out.pdf"), "the old file");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"out.pdf"}));

    // new.pdf does not exist when its turn comes and out.pdf does, so the loop covers both making
    // a file and replacing one.
    for (const char* name : {"new.pdf", "out.pdf"}) {
        SCOPED_TRACE(name);
        auto begun = textfile::Replacement::Begin(Utf8(dir / name));
        auto& replacement = std::get<textfile::Replacement>(begun);
        EXPECT_EQ(replacement.Write("one, "), std::nullopt);
        EXPECT_EQ(replacement.Write("two"), std::nullopt);
        // Asked before Commit: the complete text is already written, but must not be visible under
        // the final name yet.
        EXPECT_NE(ReadBytes(dir / name), "one, two");
        EXPECT_EQ(replacement.Commit(), std::nullopt);
        EXPECT_EQ(ReadBytes(dir / name), "one, two");
    }
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"new.pdf", "out.pdf"}));
}

using FullDisk = testing_support::SmallDiskTest;

TEST_F(FullDisk, AFullDiskLeavesTheOldFileWhole) {
    WriteBytes(disk / "memo.txt", "the old text");
    Fill();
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
        EXPECT_EQ(Outcome(Save(disk / "memo.txt", c.bytes)), Failed(Cause::DiskFull, kDiskFull));
        EXPECT_EQ(ReadBytes(disk / "memo.txt"), "the old text");
        // The list shows that the failed attempt left no half-written temporary file, which would
        // go on taking room on a disk that has none.
        EXPECT_EQ(Names(disk), (std::vector<std::string>{"filler", "memo.txt"}));
    }
    // With room again, the same save goes through.
    fs::remove(disk / "filler");
    EXPECT_EQ(Outcome(Save(disk / "memo.txt", "hello world")), "saved");
    EXPECT_EQ(ReadBytes(disk / "memo.txt"), "hello world");
}

TEST_F(FullDisk, AWriteInPlaceThatFailsPutsTheOldBytesBack) {
    WriteBytes(disk / "memo.txt", "the old text");
    fs::create_hard_link(disk / "memo.txt", disk / "link.txt");
    const auto before = textfile::IdentityOf(Utf8(disk / "memo.txt"));
    Fill();
    textfile::SaveOptions options;
    // The copy goes to dir and not to the full disk, so keeping it succeeds and the save gets as
    // far as writing over the file itself.
    options.keepCopy = [&](std::string_view bytes) {
        WriteBytes(dir / "copies" / "copy", bytes);
        return std::variant<std::string, textfile::Failure>(Utf8(dir / "copies" / "copy"));
    };
    // The old text has 12 bytes and the new one 100,000, so the write runs out of room after it
    // may have overwritten the beginning. Leaving the file alone at that point would not do: the
    // old bytes must be written back.
    EXPECT_EQ(Outcome(Save(disk / "memo.txt", std::string(100000, 'n'), options)),
              Failed(Cause::DiskFull, kDiskFull));
    EXPECT_EQ(ReadBytes(disk / "memo.txt"), "the old text");
    EXPECT_TRUE(textfile::IdentityOf(Utf8(disk / "link.txt"))->IsSameFile(*before));
    EXPECT_EQ(Names(disk), (std::vector<std::string>{"filler", "link.txt", "memo.txt"}));
    // The copy of the old bytes is gone: they are back where they were.
    EXPECT_TRUE(fs::is_empty(dir / "copies"));
}

TEST_F(FullDisk, AFullDiskFailsEveryPieceAfterItAndTheCommit) {
    auto begun = textfile::Replacement::Begin(Utf8(disk / "out.pdf"));
    auto& replacement = std::get<textfile::Replacement>(begun);
    std::optional<textfile::Failure> failure;
    // The disk is not filled beforehand, as the pieces do that themselves. Together they come to
    // 32 × 4096 = 131,072 bytes, more than the 100,000 that are already too many for this disk, so
    // the loop ends by a failure and the count is only a guard.
    for (int i = 0; i < 32 && !failure; ++i)
        failure = replacement.Write(std::string(4096, 'p'));
    ASSERT_NE(failure, std::nullopt);
    EXPECT_EQ(failure->cause, Cause::DiskFull);
    // Room again does not mend a file with a hole in it.
    EXPECT_EQ(replacement.Write("x")->cause, Cause::DiskFull);
    EXPECT_EQ(replacement.Commit()->cause, Cause::DiskFull);
    // The replacement object is still alive here, so the temporary file has to be gone by the
    // failed Commit at the latest, not only by the destructor.
    EXPECT_TRUE(Names(disk).empty());
}

} // namespace
