// Files that reach the editor from outside the text: the command line, the recent-file list and
// a file manager's drop; and the switches that end it at once.

#include "tests/support/AppTest.h"
#include "tests/support/Files.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

class ShellTest : public AppTest {
protected:
    ShellTest() : AppTest(Home()) {}
    // Short, so that the paths of the recent files show whole.
    static fs::path Home() {
        static int count = 0;
        fs::path home = fs::temp_directory_path() /
                        ("rsh-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::remove_all(home);
        fs::create_directories(home / "files");
        return home;
    }
    ~ShellTest() override { fs::remove_all(session.ConfigHome()); }

    fs::path File(const std::string& name, std::string_view bytes = "text") {
        const fs::path path = session.ConfigHome() / "files" / name;
        WriteBytes(path, bytes);
        return path;
    }
    // The recent-file items of the File menu, as shown; empty once an id has none.
    std::vector<std::string> RecentItems() {
        std::vector<std::string> items;
        for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id) {
            const auto text = session.MenuItemText(id);
            if (!text)
                break;
            items.push_back(*text);
        }
        return items;
    }
    std::string Item(int n, const fs::path& path) {
        return "&" + std::to_string(n) + " " + path.string();
    }
    std::string Title() { return session.WindowText(Frame()); }
};

TEST_F(ShellTest, AFileNamedOnTheCommandLineOpensWithItsCount) {
    const fs::path file = File("memo.txt", "\x82\xA0\x82\xA2z"); // あいz
    Start({file.string()});
    EXPECT_EQ(Title(), "memo.txt - カウンテラ");
    EXPECT_EQ(HalfLabel(), "半角= 5");
    EXPECT_EQ(FullLabel(), "全角= 2");
    EXPECT_EQ(Text(), "あいz");
    EXPECT_FALSE(View().GetDocument()->IsModified());
    // A relative name is taken from the working folder, and "--" lets it begin with "-".
    session.Close();
    const fs::path odd = File("-odd.txt", "odd");
    const fs::path here = fs::current_path();
    fs::current_path(odd.parent_path());
    Start({"--", "-odd.txt"});
    fs::current_path(here);
    EXPECT_EQ(Title(), "-odd.txt - カウンテラ");
    EXPECT_EQ(View().GetDocument()->GetPathName(), odd.string());
}

TEST_F(ShellTest, AFileThatCannotBeOpenedAtStartEndsTheProgram) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    const fs::path missing = session.ConfigHome() / "files" / "missing.txt";
    const fs::path large = File("large.txt", std::string(1048576, 'x'));
    const Case cases[] = {
        {"missing", {missing.string()}, missing.string() + " was not found."},
        {"too large", {large.string()}, "The file is too large to open."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.Dialogs().asked.clear();
        EXPECT_FALSE(session.Start(c.args));
        ASSERT_EQ(session.Dialogs().asked.size(), 1u);
        EXPECT_EQ(session.Dialogs().asked[0].text, c.message);
        EXPECT_EQ(session.Dialogs().asked[0].caption, "カウンテラ");
        EXPECT_EQ(session.Dialogs().asked[0].type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        EXPECT_EQ(theApp.m_nExitStatus, 1);
    }
}

TEST_F(ShellTest, TheRecentFilesKeepTheLastFourTheMostRecentFirst) {
    Start();
    EXPECT_EQ(session.MenuItemText(ID_FILE_MRU_FILE1), "最近使ったファイル");
    EXPECT_FALSE(session.MenuItemEnabled(ID_FILE_MRU_FILE1));
    std::vector<fs::path> files;
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}) {
        files.push_back(File(name));
        session.Dialogs().paths.push_back(files.back().string());
        ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_OPEN));
    }
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{Item(1, files[4]), Item(2, files[3]),
                                                       Item(3, files[2]), Item(4, files[1])}));
    EXPECT_TRUE(session.MenuItemEnabled(ID_FILE_MRU_FILE1));
    session.HighlightMenuItem(ID_FILE_MRU_FILE2);
    EXPECT_EQ(session.StatusBarText(), "指定のファイルを開く");

    // An entry opened again moves up; the same file by another name is no second entry.
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_MRU_FILE3));
    EXPECT_EQ(Title(), "3.txt - カウンテラ");
    fs::create_symlink(files[1], session.ConfigHome() / "files" / "link.txt");
    session.Dialogs().paths.push_back((session.ConfigHome() / "files" / "link.txt").string());
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_OPEN));
    const fs::path link = session.ConfigHome() / "files" / "link.txt";
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{Item(1, link), Item(2, files[2]),
                                                       Item(3, files[4]), Item(4, files[3])}));

    // One that cannot be opened goes, after its message; a cancelled open keeps it.
    fs::remove(files[4]);
    Type("x");
    session.Dialogs().answers = {IDCANCEL};
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_MRU_FILE3));
    EXPECT_EQ(RecentItems().size(), 4u);
    session.Dialogs().answers = {IDNO};
    session.Dialogs().asked.clear();
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_MRU_FILE3));
    ASSERT_EQ(session.Dialogs().asked.size(), 2u);
    EXPECT_EQ(session.Dialogs().asked[1].text, files[4].string() + " was not found.");
    EXPECT_EQ(RecentItems(),
              (std::vector<std::string>{Item(1, link), Item(2, files[2]), Item(3, files[3])}));

    // The list is there at the next start.
    session.Close();
    Start();
    EXPECT_EQ(RecentItems(),
              (std::vector<std::string>{Item(1, link), Item(2, files[2]), Item(3, files[3])}));
}

TEST_F(ShellTest, RecentPathsAreShortenedAsTheDesktopShowsThem) {
    Start();
    const fs::path deep = session.ConfigHome() / "files" / std::string(80, 'd') / "a&b.txt";
    fs::create_directories(deep.parent_path());
    WriteBytes(deep, "x");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", session.ConfigHome().c_str(), 1);
    session.Dialogs().paths.push_back(deep.string());
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_OPEN));
    const std::string item = RecentItems().at(0);
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(item.rfind("&1 ~/files/d", 0), 0u) << item;
    EXPECT_NE(item.find("…"), std::string::npos) << item;
    EXPECT_EQ(item.substr(item.size() - 9), "/a&&b.txt") << item;
}

TEST_F(ShellTest, DroppedFilesOpenOneAfterAnotherAndTheLastStays) {
    Start();
    Type("typed");
    const fs::path a = File("a.txt", "a"), b = File("b.txt", "b"), c = File("c.txt", "c");
    session.Dialogs().answers = {IDNO}; // only the typed text asks
    session.DropFiles({a.string(), b.string(), c.string()}, nullptr, {"https://example.org/x"});
    EXPECT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(Text(), "c");
    EXPECT_EQ(Title(), "c.txt - カウンテラ");
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{Item(1, c), Item(2, b), Item(3, a)}));

    // Dropped on the panel: the same. A text dragged onto the text stays out.
    session.DropFiles({a.string()}, &Panel());
    EXPECT_EQ(Text(), "a");
    EXPECT_FALSE(session.DropText("dropped", View()));
    EXPECT_EQ(Text(), "a");

    // Cancel to the save prompt ends the whole drop.
    Type("typed ");
    session.Dialogs().asked.clear();
    session.Dialogs().answers = {IDCANCEL};
    session.DropFiles({b.string(), c.string(), a.string()});
    EXPECT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(Text(), "typed a");

    // A name that is no UTF-8 arrives percent-encoded and is opened by its bytes.
    const fs::path odd = File("caf\xE9-\xFF.txt", "odd");
    session.Dialogs().answers = {IDNO};
    session.DropFiles({odd.string()});
    EXPECT_EQ(Text(), "odd");
    EXPECT_EQ(View().GetDocument()->GetPathName(), odd.string());
}

TEST_F(ShellTest, RegisterAndUnregisterEndAtOnceAndWriteNothingBack) {
    Start();
    session.Dialogs().paths.push_back(File("kept.txt").string());
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_OPEN));
    session.Close();
    const fs::path hive = session.ConfigHome() / "ranvel" / "user.hive";
    const std::string stored = ReadBytes(hive);

    // Register: no window, no message, the list untouched.
    session.Dialogs().asked.clear();
    EXPECT_FALSE(session.Start({"-Register", File("other.txt").string()}));
    EXPECT_TRUE(session.Dialogs().asked.empty());
    EXPECT_EQ(theApp.m_nExitStatus, 0);
    EXPECT_EQ(ReadBytes(hive), stored);

    // Unregister: the settings and recent files are gone for the next start.
    session.Dialogs().asked.clear();
    EXPECT_FALSE(session.Start({"-unregister"}));
    ASSERT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(session.Dialogs().asked[0].text,
              "System registry entries have been removed and the INI file (if any) was deleted.");
    Start();
    EXPECT_EQ(session.MenuItemText(ID_FILE_MRU_FILE1), "最近使ったファイル");
}

// The program itself, as the shell runs it.
struct Outcome {
    int status;
    std::string out;
};

Outcome RunRanvel(const std::string& args, const std::string& redirect = {}) {
    const std::string command = std::string(RANVEL_PATH) + " " + args + " 2>&1" + redirect;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ShellRun, HelpAndVersionAnswerWithoutADisplay) {
    unsetenv("DISPLAY");
    const Outcome version = RunRanvel("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ranvel 1.0.0.0\n");
    const Outcome help = RunRanvel("a.txt --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: ranvel [FILE]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("-pt FILE PRINTER DRIVER PORT"), std::string::npos);
    const Outcome full = RunRanvel("--help", " >/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.out.find("cannot write"), std::string::npos) << full.out;
}

TEST(ShellRun, AStartThatOpensAWindowWithoutADisplaySaysWhy) {
    // As on a console: no X server, no Wayland compositor, no platform asked for.
    const std::string platform =
        std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    // A file to open, and the removal that reports itself in a message box.
    for (const char* args : {"memo.txt", "-Unregister"}) {
        SCOPED_TRACE(args);
        const Outcome run = RunRanvel(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "ranvel: no display to open a window on (DISPLAY and WAYLAND_DISPLAY "
                           "are unset)\n");
    }
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

} // namespace
