// Opening and saving files through the running application: exact bytes, the failures a user
// meets, the save prompt, the titles.

#include "tests/support/FileAppTest.h"
#include "tests/support/Files.h"
#include "tests/support/Tmpfs.h"

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/RecoveryFile.h"
#include "platform/file/TextFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Adds to the application fixture what the file tests need. A test queues button answers and paths
// in session.Dialogs(), triggers an action, then reads what was shown through Asked. The queue has
// to be filled before the action, as the dialogs are answered while it runs.
class DocumentTest : public FileAppTest {
protected:
    CDocument& Doc() { return *View().GetDocument(); }
    std::string Title() { return session.WindowText(Frame()); }
    // The texts of the message boxes and the kinds of the other dialogs asked, in order.
    std::vector<std::string> Asked() {
        // Reading also empties the log, so each call returns what was asked since the last one;
        // tests also call it alone to drop entries of their preparation. A Save As dialog appears
        // as its kind and proposed name, such as "save Untitled".
        std::vector<std::string> out;
        // The Open dialog's folder is checked on its own.
        for (const auto& a : session.Dialogs().asked)
            if (a.kind == ScriptedDialogs::Kind::Message)
                out.push_back(a.text);
            else if (a.kind == ScriptedDialogs::Kind::Open)
                out.push_back("open");
            else
                out.push_back(std::string(ScriptedDialogs::Name(a.kind)) + " " + a.text);
        // Captions and types are lost here, so a test that checks them must do so before calling
        // Asked.
        session.Dialogs().asked.clear();
        return out;
    }
    // A tmpfs mounted at dir/name; false where this user cannot mount one.
    bool MountTmpfs(const std::string& name, const char* options) {
        return tmpfs.Mount(dir / name, options);
    }

    // As a member of the derived class it is destroyed before the base class and what that holds.
    Tmpfs tmpfs;
};

TEST_F(DocumentTest, FilesLoadCountAndSaveBackByteForByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string half; // the label after opening
        std::string saved;
    };
    // 1,048,575 bytes is the longest text that still opens; the next test goes one byte further.
    const std::string big(1048575, 'x');
    // Every byte counts: the three-byte mark and one character make 5. The order matters at the
    // end, since the empty file expects the label that the longest file left behind.
    const Case cases[] = {
        {"a byte-order mark counts", "\xEF\xBB\xBF\x82\xA0", "半角= 5", "\xEF\xBB\xBF\x82\xA0"},
        {"lone LF and CR stay", "a\nb\rc\r\n", "半角= 7", "a\nb\rc\r\n"},
        {"bytes that are no code page 932", "\x82\x80\xFD\xFE\xFF\x81", "半角= 6",
         "\x82\x80\xFD\xFE\xFF\x81"},
        {"duplicate codes", "\x87\x90\xFA\x54\xEE\xF9\xED\x40", "半角= 8",
         "\x87\x90\xFA\x54\xEE\xF9\xED\x40"},
        {"a zero byte ends the text", std::string("abcde\0fgh", 9), "半角= 5", "abcde"},
        {"the longest file", big, "半角= 1048575", big},
        {"an empty file", "", "半角= 1048575", ""}, // the labels keep the last count
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name each time makes every Open load a file instead of meeting one that is open
        // already.
        const std::string name = "case" + std::to_string(++n) + ".txt";
        const fs::path file = dir / name;
        WriteBytes(file, c.bytes);
        Open(file);
        EXPECT_EQ(Asked(), std::vector<std::string>{"open"});
        EXPECT_EQ(HalfLabel(), c.half);
        EXPECT_EQ(Title(), name + " - カウンテラ");
        EXPECT_FALSE(Doc().IsModified());
        // Saved unchanged, so that the file is written anew from the text.
        fs::remove(file);
        // With the file gone, Save asks for a place, and this queued path leads back to the same
        // name.
        session.Dialogs().paths.push_back(file.string());
        Save();
        // Drops the Save As entry, so the next case finds only its own "open".
        Asked();
        // Compared as a plain condition so that a failure prints the size and not up to a megabyte
        // of text.
        EXPECT_TRUE(ReadBytes(file) == c.saved) << ReadBytes(file).size() << " bytes";
    }
}

TEST_F(DocumentTest, AFileTooLargeLeavesANewUntitledDocument) {
    Type("abc");
    // One byte more than the longest file that opens.
    WriteBytes(dir / "large.txt", std::string(1048576, 'x'));
    session.Dialogs().answers = {IDNO}; // discard "abc"
    Open(dir / "large.txt");
    // The prompt comes before the file is read, so after No the typed text is gone although the
    // load fails. What remains is an empty document without a path, not the earlier one.
    EXPECT_EQ(Asked(), (std::vector<std::string>{"open", "Save changes to Untitled?",
                                                 "The file is too large to open."}));
    EXPECT_EQ(Title(), "Untitled - カウンテラ");
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetPathName().empty());
}

TEST_F(DocumentTest, KernelFilesOpenWithWhatTheyHold) {
    // They say 0 bytes, or a page, whatever they hold.
    for (const fs::path kernelFile : {"/proc/version", "/sys/devices/system/cpu/online"}) {
        SCOPED_TRACE(kernelFile.string());
        if (!fs::exists(kernelFile))
            continue;
        Open(kernelFile);
        EXPECT_EQ(Asked(), std::vector<std::string>{"open"});
        // Their LF line ends come in as the editor's CR LF.
        std::string text;
        // The expected text is built by putting a CR before each LF, so the count below includes
        // one extra unit for every line.
        for (const char c : ReadBytes(kernelFile))
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_EQ(Text(), text);
        EXPECT_EQ(HalfLabel(), "半角= " + std::to_string(text.size()));
    }
}

TEST_F(DocumentTest, AFileThatCannotBeOpenedLeavesTheDocumentAsItWas) {
    WriteBytes(dir / "a.txt", "aaa");
    Open(dir / "a.txt");
    fs::create_directory(dir / "folder");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here;
    // an Open that waited would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path path;
        std::string message;
    };
    const Case cases[] = {
        {"missing", dir / "missing.txt", (dir / "missing.txt").string() + " was not found."},
        {"a folder", dir / "folder", (dir / "folder").string() + " is not a regular file."},
        {"a FIFO, without waiting for a writer", dir / "fifo",
         (dir / "fifo").string() + " is not a regular file."},
        {"a device", "/dev/zero", "/dev/zero is not a regular file."},
    };
    // Both rounds work on the same open a.txt, which no failed Open may replace. The unmodified
    // round has to come first, as nothing clears the changes typed in the second.
    for (const bool modified : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (modified ? ", modified" : ""));
            // Drops what was asked before this case, at first the "open" of a.txt.
            Asked();
            if (modified) {
                Type("b");
                session.Dialogs().answers = {IDNO};
            }
            // Taken after typing, because each modified case adds another b to the text the
            // earlier ones left.
            const std::string text = Text();
            Open(c.path);
            // The prompt about changes comes before the failure message. Although the answer was
            // No, the text, the title and the modified state must all survive, because nothing
            // replaced the document.
            std::vector<std::string> expected{"open"};
            if (modified)
                expected.push_back("Save changes to a.txt?");
            expected.push_back(c.message);
            EXPECT_EQ(Asked(), expected);
            EXPECT_EQ(Text(), text);
            EXPECT_EQ(Title(), "a.txt - カウンテラ");
            EXPECT_EQ(Doc().IsModified() != FALSE, modified);
            EXPECT_EQ(Doc().GetPathName(), (dir / "a.txt").string());
        }
    }
}

TEST_F(DocumentTest, SaveAsksForAPlaceWhereItCannotWrite) {
    // A new document: Save As with "Untitled" proposed; the name is taken as typed.
    Type("new");
    session.Dialogs().paths.push_back((dir / "memo").string());
    Save();
    // The caption is read first because Asked on the next line empties the log.
    EXPECT_EQ(session.Dialogs().asked.at(0).caption, "Save As");
    EXPECT_EQ(Asked(), std::vector<std::string>{"save Untitled"});
    EXPECT_EQ(ReadBytes(dir / "memo"), "new");
    EXPECT_EQ(Title(), "memo - カウンテラ");

    // A file that has been deleted meanwhile.
    Type("!");
    fs::remove(dir / "memo");
    // The document still has its old path, so the dialog proposes that full path rather than
    // "Untitled".
    session.Dialogs().paths.push_back((dir / "again").string());
    Save();
    EXPECT_EQ(Asked(), std::vector<std::string>{"save " + (dir / "memo").string()});
    EXPECT_EQ(ReadBytes(dir / "again"), "new!");

    // A file on a file system that has become read-only.
    if (!MountTmpfs("ro", "size=64k"))
        return;
    // The file is written and opened while the mount is still writable; only then is it made
    // read-only.
    WriteBytes(dir / "ro" / "r.txt", "kept");
    Open(dir / "ro" / "r.txt");
    Type("?");
    ASSERT_TRUE(Tmpfs::MakeReadOnly(dir / "ro"));
    Asked();
    session.Dialogs().paths.push_back(std::nullopt); // cancelled
    Save();
    // The lack of write access shows up as a Save As dialog, not as an error message. Cancelling
    // it leaves the file and the unsaved changes alone.
    EXPECT_EQ(Asked(), std::vector<std::string>{"save " + (dir / "ro" / "r.txt").string()});
    EXPECT_EQ(ReadBytes(dir / "ro" / "r.txt"), "kept");
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(DocumentTest, AFailedSaveKeepsTheFileAndTheDocument) {
    if (!MountTmpfs("disk", "size=64k"))
        GTEST_SKIP() << "a 64 KiB tmpfs needs root";
    const fs::path file = dir / "disk" / "memo.txt";
    WriteBytes(file, "the old text");
    Open(file);
    // 100,001 bytes with the b cannot fit into 64 KiB, which is 65,536, so the write must run out
    // of space.
    SetText(std::string(100000, 'a'));
    Type("b");
    Asked();
    Save();
    EXPECT_EQ(Asked(),
              std::vector<std::string>{"Disk full while accessing " + file.string() + "."});
    EXPECT_EQ(session.Dialogs().asked.size(), 0u);
    // The old text survives whole, so the new bytes must not have been written over it before the
    // space ran out.
    EXPECT_EQ(ReadBytes(file), "the old text");
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), file.string());
    EXPECT_EQ(Title(), "memo.txt - カウンテラ");
    // The file itself is the only entry left: the failed save leaves no partial file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "disk"), fs::directory_iterator()), 1);
}

TEST_F(DocumentTest, TheFileOpenAlreadyIsOnlyBroughtToTheFront) {
    WriteBytes(dir / "memo", "lower");
    WriteBytes(dir / "Memo", "upper");
    fs::create_symlink("memo", dir / "link");
    Open(dir / "memo");
    Type("!");
    Asked();
    const std::string typed = Text();
    // The Open dialog starts in the folder of the file that is open.
    session.Dialogs().paths.push_back(std::nullopt);
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_OPEN));
    ASSERT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(session.Dialogs().asked[0].text, dir.string() + "/");
    EXPECT_EQ(session.Dialogs().asked[0].caption, "Open");
    Asked();
    // Three spellings of one file: its own name, a link to it and a path with a dot. Nothing is
    // discarded, so no prompt appears although the text is modified.
    for (const fs::path& same : {dir / "memo", dir / "link", dir / "." / "memo"}) {
        SCOPED_TRACE(same.string());
        Open(same);
        EXPECT_EQ(Asked(), std::vector<std::string>{"open"});
        EXPECT_EQ(Text(), typed);
        EXPECT_TRUE(Doc().IsModified());
    }
    // A name that differs in case is another file here.
    session.Dialogs().answers = {IDNO};
    Open(dir / "Memo");
    EXPECT_EQ(Asked(), (std::vector<std::string>{"open", "Save changes to memo?"}));
    EXPECT_EQ(Text(), "upper");
}

TEST_F(DocumentTest, ALinkPointedElsewhereOrADotDotAfterALinkOpensTheFileTheKernelFinds) {
    WriteBytes(dir / "v1.txt", "one");
    WriteBytes(dir / "v2.txt", "two");
    fs::create_symlink("v1.txt", dir / "current.txt");
    Open(dir / "current.txt");
    EXPECT_EQ(Text(), "one");
    // Pointed at v2.txt: another file under the same name, which is read, not only shown.
    fs::remove(dir / "current.txt");
    // The path is the same as before, so a comparison of names alone would take this for the file
    // already open and keep showing "one".
    fs::create_symlink("v2.txt", dir / "current.txt");
    Open(dir / "current.txt");
    EXPECT_EQ(Text(), "two");
    Type("2");
    Save();
    // Typing went in at the start of the text, hence "2two". The save reaches the link's target
    // and the link stays a link; renaming a new file over the path would have replaced it.
    EXPECT_EQ(ReadBytes(dir / "v2.txt"), "2two");
    EXPECT_EQ(ReadBytes(dir / "v1.txt"), "one");
    EXPECT_TRUE(fs::is_symlink(dir / "current.txt"));

    // dir/link/../f.txt with link a link to real/sub is real/f.txt, not dir/f.txt.
    WriteBytes(dir / "real" / "sub" / "x", "");
    WriteBytes(dir / "real" / "f.txt", "real");
    WriteBytes(dir / "f.txt", "by the text");
    fs::create_directory_symlink(dir / "real" / "sub", dir / "link");
    Asked();
    Open(dir / "link" / ".." / "f.txt");
    EXPECT_EQ(Asked(), std::vector<std::string>{"open"});
    EXPECT_EQ(Text(), "real");
    EXPECT_EQ(Title(), "f.txt - カウンテラ");
    Type("!");
    // Saving must resolve the path as opening did; otherwise this would overwrite dir/f.txt.
    Save();
    EXPECT_EQ(ReadBytes(dir / "real" / "f.txt"), "!real");
    EXPECT_EQ(ReadBytes(dir / "f.txt"), "by the text");
}

TEST_F(DocumentTest, AFileChangedByAnotherProgramIsReplacedOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> change;
    };
    // The changes differ in what they leave behind: the same file grown longer, a new file under
    // the old name, a link to a different file, and a save through the program's own routine.
    const Case cases[] = {
        {"appended a line",
         [](const fs::path& file) { std::ofstream(file, std::ios::app) << "\r\ntheirs"; }},
        {"renamed a new file over it",
         [&](const fs::path& file) {
             WriteBytes(dir / "new", "theirs");
             fs::rename(dir / "new", file);
         }},
        {"put a link to another file in its place",
         [&](const fs::path& file) {
             WriteBytes(file.string() + ".other", "another file");
             fs::remove(file);
             fs::create_symlink(file.string() + ".other", file);
         }},
        {"saved it from a second editor",
         [](const fs::path& file) { textfile::Save(file.string(), "the second editor's"); }},
    };
    int n = 0;
    for (const int answer : {IDNO, IDYES}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (answer == IDYES ? ", Yes" : ", No"));
            // The number runs on through both answers, so no case meets a file from an earlier
            // one.
            const fs::path file = dir / ("memo" + std::to_string(++n) + ".txt");
            WriteBytes(file, "mine");
            Open(file);
            Type("!");
            c.change(file);
            // Read after the change and, in the link case, through the link; a No must leave
            // exactly these bytes.
            const std::string theirs = ReadBytes(file);
            Asked();
            session.Dialogs().answers = {answer};
            Save();
            ASSERT_EQ(session.Dialogs().asked.size(), 1u);
            // Type and caption have to be checked before Asked empties the log.
            EXPECT_EQ(session.Dialogs().asked[0].type, MB_YESNO | MB_ICONEXCLAMATION);
            EXPECT_EQ(session.Dialogs().asked[0].caption, "カウンテラ");
            EXPECT_EQ(Asked(), std::vector<std::string>{
                                   file.string() + " has been changed by another program since "
                                                   "it was opened. Replace it with this text?"});
            if (answer == IDNO) {
                EXPECT_EQ(ReadBytes(file), theirs);
                EXPECT_TRUE(Doc().IsModified());
                // The document stays modified, so the next case's Open will prompt; this answer is
                // waiting for it.
                session.Dialogs().answers = {IDNO};
                continue;
            }
            EXPECT_EQ(ReadBytes(file), "!mine");
            EXPECT_FALSE(Doc().IsModified());
            // What it saved is what it compares with next.
            Type("?");
            // The first save must have updated what the program remembers of the file, otherwise
            // its own write would look like a foreign change and be asked about.
            Save();
            EXPECT_EQ(Asked(), std::vector<std::string>{});
            EXPECT_EQ(ReadBytes(file), "!?mine");
        }
    }
}

TEST_F(DocumentTest, AFileWithASecondLinkIsWrittenInPlaceItsOldBytesKeptMeanwhile) {
    const fs::path kept = session.StateHome() / "ranvel";
    WriteBytes(dir / "a.txt", "old");
    // Two names for one file. Saving by renaming a new file over a.txt would split them: b.txt
    // would keep "old" and the link count would fall to 1.
    fs::create_hard_link(dir / "a.txt", dir / "b.txt");
    Open(dir / "a.txt");
    Type("new ");
    Save();
    EXPECT_EQ(ReadBytes(dir / "b.txt"), "new old");
    EXPECT_EQ(fs::hard_link_count(dir / "a.txt"), 2u);
    // The copy of the old bytes is only for the time of the write; after a successful save none is
    // left.
    EXPECT_EQ(platform::CountRecoveryFiles(kept), 0u);

    // Nowhere to keep them: nothing is written, and the message names the place.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // Each place is turned into a plain file, so no folder can be created below it.
    for (const fs::path& blocked : {session.StateHome(), session.RuntimeHome(), dir / "home"}) {
        fs::remove_all(blocked);
        WriteBytes(blocked, "a file in a folder's place");
    }
    // HOME points at one of the blocked places only while Save runs. The environment belongs to
    // the whole test process, so it is put back right after, before anything is checked.
    setenv("HOME", (dir / "home").c_str(), 1);
    Type("newer ");
    Asked();
    Save();
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(Asked(), std::vector<std::string>{kept.string() + " contains an invalid path."});
    // Since the write would go straight over the only copy, it must not start before the old bytes
    // are kept; b.txt shows that it did not.
    EXPECT_EQ(ReadBytes(dir / "b.txt"), "new old");
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(DocumentTest, TheSavePromptDecidesWhatHappensToTheChanges) {
    WriteBytes(dir / "other.txt", "other");
    struct Case {
        const char* name;
        std::vector<int> answers;
        std::vector<std::optional<std::string>> paths; // after the Open dialog's
        std::string text;                              // afterwards
        std::vector<std::string> asked;
    };
    const std::string saved = (dir / "saved.txt").string();
    // A text of "typed" marks the cases where the action is abandoned: Cancel in the prompt, or
    // Yes followed by a cancelled Save As. Yes needs Save As because the document has no path yet.
    const Case cases[] = {
        {"Cancel keeps everything", {IDCANCEL}, {}, "typed", {"Save changes to Untitled?"}},
        {"No discards", {IDNO}, {}, "", {"Save changes to Untitled?"}},
        {"Yes asks where, and saves",
         {IDYES},
         {saved},
         "",
         {"Save changes to Untitled?", "save Untitled"}},
        {"a cancelled Save As abandons the action",
         {IDYES},
         {std::nullopt},
         "typed",
         {"Save changes to Untitled?", "save Untitled"}},
    };
    for (const UINT action : {ID_FILE_NEW, ID_FILE_OPEN}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (action == ID_FILE_NEW ? ", New" : ", Open"));
            // An abandoned case leaves a modified document, and this answer discards it. Where no
            // prompt appears the answer goes unused and is replaced below.
            session.Dialogs().answers = {IDNO};
            ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_NEW));
            // Removes the file of an earlier round, so the final check sees only what this case
            // saved.
            fs::remove(saved);
            Type("typed");
            Asked();
            session.Dialogs().answers = {c.answers.begin(), c.answers.end()};
            std::vector<std::string> asked = c.asked;
            if (action == ID_FILE_OPEN) {
                // The Open dialog is shown first, before the prompt, so its path must be queued
                // ahead of the Save As paths and its entry expected in front.
                session.Dialogs().paths.push_back((dir / "other.txt").string());
                asked.insert(asked.begin(), "open");
            }
            for (const auto& p : c.paths)
                session.Dialogs().paths.push_back(p);
            ASSERT_TRUE(session.ChooseMenuItem(action));
            session.Pump();
            EXPECT_EQ(Asked(), asked);
            const bool carriedOut = c.text != "typed";
            // A finished New leaves an empty text and a finished Open the text of other.txt; an
            // abandoned action leaves what was typed.
            EXPECT_EQ(Text(), carriedOut && action == ID_FILE_OPEN ? "other" : c.text);
            // Only a case with a real path saves; an empty optional stands for the cancelled
            // dialog.
            if (!c.paths.empty() && c.paths.front()) {
                EXPECT_EQ(ReadBytes(saved), "typed");
            }
        }
    }
}

TEST_F(DocumentTest, ClosingWithChangesAsksFirst) {
    Type("typed");
    session.Dialogs().answers = {IDCANCEL};
    Frame().SendMessage(WM_CLOSE);
    session.Pump();
    EXPECT_EQ(Asked(), std::vector<std::string>{"Save changes to Untitled?"});
    // Cancel must keep the window, and a fatal check is used because the lines below work with it.
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(Text(), "typed");

    session.Dialogs().answers = {IDYES};
    session.Dialogs().paths.push_back((dir / "closed.txt").string());
    ASSERT_TRUE(session.ChooseMenuItem(ID_APP_EXIT));
    // The window is gone now, so the result is read from the file on disk and no longer from the
    // view.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(ReadBytes(dir / "closed.txt"), "typed");
}

TEST_F(DocumentTest, NamesBeyondCodePage932AreShownAsTheFileSystemHasThem) {
    const fs::path file = dir / "é😀メモ.txt";
    // The name is UTF-8 while the content is code page 932: these two bytes are the あ expected
    // below.
    WriteBytes(file, "\x82\xA0");
    Open(file);
    EXPECT_EQ(Title(), "é😀メモ.txt - カウンテラ");
    EXPECT_EQ(Text(), "あ");
    Type("い"); // at the caret, at the start
    Save();
    EXPECT_EQ(ReadBytes(file), "\x82\xA2\x82\xA0");
    EXPECT_NE(session.MenuItemText(ID_FILE_MRU_FILE1)->find("é😀メモ.txt"), std::string::npos);

    Type("う");
    Asked();
    // The missing file is tried only after the prompt: with Cancel the action ends there and no
    // "not found" message appears, with No the message follows.
    session.Dialogs().answers = {IDCANCEL};
    Open(dir / "ü.txt");
    EXPECT_EQ(Asked(), (std::vector<std::string>{"open", "Save changes to é😀メモ.txt?"}));
    session.Dialogs().answers = {IDNO};
    Open(dir / "ü.txt");
    EXPECT_EQ(Asked(), (std::vector<std::string>{"open", "Save changes to é😀メモ.txt?",
                                                 (dir / "ü.txt").string() + " was not found."}));
}

} // namespace
