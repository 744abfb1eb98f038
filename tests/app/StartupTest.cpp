// Start-up and the settings across real starts and closes of the application.

#include "tests/support/AppTest.h"

#include "platform/RecoveryFile.h"
#include "platform/profile/Hive.h"
#include "tests/support/Files.h"
#include "tests/support/Tmpfs.h"

#include <fstream>
#include <iterator>

namespace {

// The folder name joins the run's random seed and the running test's name, so two tests of one run
// do not share a folder. The same name can return in a later run or a later turn of a loop, which
// is why old contents are removed before the folder is made. Call it only from inside a running
// test, since current_test_info() is null elsewhere.
std::filesystem::path FreshConfigHome() {
    auto dir =
        std::filesystem::temp_directory_path() /
        ("ranvel-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(Startup, StoredSettingsAreShownAndStoredAgainOnClose) {
    // An unset limit or mode is not written to the profile at all, unlike an empty mode, which is
    // stored as an empty string. The boxes are checked while the application runs, the stored
    // values after it has closed.
    struct Case {
        const char* name;
        std::optional<std::int32_t> limit;
        std::optional<std::string> mode; // UTF-8
        std::string limitBox;
        std::string modeBox;
        // Tested on the application's own string, not on the box. The two can differ: for the
        // stored mode "止める" the box shows "停止する" while IsStopMode is still false, and the close
        // then stores "停止する".
        bool stopMode;
        std::int32_t storedLimit;
        std::string storedMode;
    } cases[] = {
        {"nothing stored", {}, {}, "50", "警告する", false, 50, "警告する"},
        {"a negative limit", -7, "警告する", "-7", "警告する", false, -7, "警告する"},
        {"a limit not in the list", 75, "停止する", "75", "停止する", true, 75, "停止する"},
        {"an empty mode", 50, "", "50", "停止する", false, 50, "停止する"},
        {"an odd mode", 50, "止める", "50", "停止する", false, 50, "停止する"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets the same path, as the test name does not change, so the emptying inside
        // this call is what keeps one row's stored values out of the next.
        auto home = FreshConfigHome();
        {
            // The block ends the seeding profile before the session starts on the same folder.
            AppProfile seed = ProfileIn(home);
            if (c.limit)
                seed.WriteProfileInt(kSettingSection, kLimitCharValue, *c.limit);
            // Stored text is in code page 932 while the table is UTF-8, so it is converted here
            // and back again in the check after the close.
            if (c.mode)
                seed.WriteProfileString(kSettingSection, kLimitModeValue, Cp932(*c.mode));
        }
        TestSession session(AppResources(), home);
        ASSERT_TRUE(session.Start());
        CWnd& panel = *theApp.m_pMainFrame->GetControlBar(IDD_LIMIT_PANEL);
        EXPECT_EQ(session.WindowText(*panel.GetDlgItem(IDC_LIMIT_CHARS)), c.limitBox);
        EXPECT_EQ(session.WindowText(*panel.GetDlgItem(IDC_LIMIT_MODE)), c.modeBox);
        EXPECT_EQ(IsStopMode(theApp.m_strLimitMode.View()), c.stopMode);
        session.Close();

        // Read through a new profile once the session has closed, because the close is what stores
        // the settings. The fallbacks 0 and empty text match no row's expected values, so a value
        // that was never written fails the check.
        AppProfile stored = ProfileIn(home);
        EXPECT_EQ(stored.GetProfileInt(kSettingSection, kLimitCharValue, 0), c.storedLimit);
        EXPECT_EQ(Utf8(stored.GetProfileString(kSettingSection, kLimitModeValue, {}).View()),
                  c.storedMode);
        std::filesystem::remove_all(home);
    }
}

TEST(Startup, TheModeComesBackAtTheNextStart) {
    auto home = FreshConfigHome();
    {
        // The first session is destroyed before the second is made, as both drive the one global
        // theApp.
        TestSession first(AppResources(), home);
        ASSERT_TRUE(first.Start());
        CWnd& panel = *theApp.m_pMainFrame->GetControlBar(IDD_LIMIT_PANEL);
        // Item 1 of the mode list is the stop mode, as the check after the second start shows.
        first.ChooseComboItem(*panel.GetDlgItem(IDC_LIMIT_MODE), 1);
        first.ChooseComboItem(*panel.GetDlgItem(IDC_LIMIT_CHARS), 0); // "10"
        first.Pump();
        first.Close();
    }
    TestSession second(AppResources(), home);
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(theApp.m_nLimit, 10);
    EXPECT_TRUE(IsStopMode(theApp.m_strLimitMode.View()));
    second.Close();
    std::filesystem::remove_all(home);
}

// A first start writes nothing until it ends; then the keys its reads left behind are there, with
// the settings, in one file.
TEST(Startup, AFirstStartWritesTheSettingsFileOnlyAsItEnds) {
    auto home = FreshConfigHome();
    const std::filesystem::path hive = home / "ranvel" / "user.hive";
    TestSession session(AppResources(), home);
    ASSERT_TRUE(session.Start());
    EXPECT_FALSE(std::filesystem::exists(hive));
    session.Close();
    auto parsed = profile::Hive::Parse(testing_support::ReadBytes(hive));
    // Fatal on failure, because the loop below dereferences the parsed hive.
    ASSERT_TRUE(parsed.hive);
    // The last part of the key is the application's name in code page 932 bytes, so a UTF-8
    // literal here would not match the stored key.
    const std::string app =
        "software\\" + std::string(kRegistryKey) + "\\" + std::string("カウンテラ"_sj);
    // "Settings" and "Setting" are two separate keys, and both have to be present.
    for (const char* section : {"Recent File List", "Settings", "Setting"})
        EXPECT_NE(parsed.hive->Root().Open(app + "\\" + section), nullptr) << section;
    std::filesystem::remove_all(home);
}

// Qt's print support is in a module of its own, loaded when a printer is first needed.
TEST(Startup, PrintingIsLoadedWhenFirstUsed) {
    // Linux lists each file mapped into the process in /proc/self/maps, so a loaded shared library
    // shows up there by name. The file is read afresh on each call, which lets the same check
    // serve before and after the menu command.
    const auto loaded = [] {
        std::ifstream maps("/proc/self/maps");
        const std::string text{std::istreambuf_iterator<char>(maps), {}};
        return text.find("libQt6PrintSupport") != std::string::npos;
    };
    TestSession session(AppResources());
    ASSERT_TRUE(session.Start());
    // This can hold only while nothing earlier in the same process has left the library loaded.
    EXPECT_FALSE(loaded());
    // The answer has to be queued first, since the dialog is opened and answered while
    // ChooseMenuItem runs.
    session.Dialogs().answers.push_back(IDCANCEL);
    ASSERT_TRUE(session.ChooseMenuItem(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(session.Dialogs().asked.back().kind, ScriptedDialogs::Kind::PrintSetup);
    EXPECT_TRUE(loaded());
}

// A broken installation: no print module where the program looks for it.
TEST(Startup, WithoutItsPrintModuleTheEditorSaysPrintingCannotStart) {
    TestSession session(AppResources());
    session.UsePrintModule("/nonexistent/ranvel-print.so");
    ASSERT_TRUE(session.Start());
    for (const UINT command : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP}) {
        // Emptied on each turn so that the size check counts this command's messages alone. All
        // three commands must report the failure, so telling the user only the first time would
        // fail the second turn.
        session.Dialogs().asked.clear();
        session.Dialogs().answers.push_back(IDOK);
        ASSERT_TRUE(session.ChooseMenuItem(command));
        ASSERT_EQ(session.Dialogs().asked.size(), 1u) << command;
        EXPECT_EQ(session.Dialogs().asked[0].text, "Could not start print job.") << command;
    }
}

TEST(Startup, FailingDesktopServicesShowTheStartupMessageAndEnd) {
    TestSession session(AppResources());
    session.FailDesktopServices(true);
    session.Dialogs().answers.push_back(IDOK);
    EXPECT_FALSE(session.Start());
    // Fatal on failure, since the checks below index the first entry.
    ASSERT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(session.Dialogs().asked[0].kind, ScriptedDialogs::Kind::Message);
    EXPECT_EQ(session.Dialogs().asked[0].caption, "カウンテラ");
    EXPECT_NE(session.Dialogs().asked[0].type & MB_ICONEXCLAMATION, 0u);
    EXPECT_EQ(theApp.m_pMainFrame, nullptr);
    session.FailDesktopServices(false);
}

TEST(Startup, AFrameWithoutItsPanelEndsStartupAndKeepsTheStoredSettings) {
    auto home = FreshConfigHome();
    // 75 differs from the 50 that a start without stored settings shows, so defaults written over
    // it would be noticed at the end.
    ProfileIn(home).WriteProfileInt(kSettingSection, kLimitCharValue, 75);
    // The application's resources less the panel's dialog template.
    std::vector<res::DialogTemplate> dialogs;
    for (const res::DialogTemplate& d : AppResources().dialogs)
        if (d.id != IDD_LIMIT_PANEL)
            dialogs.push_back(d);
    // A copy is changed, so AppResources() stays whole for the other tests. The shortened list is
    // declared before the session and so outlives it.
    res::ResourceSet resources = AppResources();
    resources.dialogs = dialogs;

    TestSession session(resources, home);
    session.Dialogs().answers.push_back(IDOK);
    EXPECT_FALSE(session.Start());
    ASSERT_EQ(session.Dialogs().asked.size(), 1u);
    EXPECT_EQ(session.Dialogs().asked[0].text, "Failed to create empty document.");
    EXPECT_EQ(theApp.m_pMainFrame, nullptr);
    // Closing after the failed start is part of the test: neither step may replace the stored 75.
    session.Close();
    EXPECT_EQ(ProfileIn(home).GetProfileInt(kSettingSection, kLimitCharValue, 0), 75);
    std::filesystem::remove_all(home);
}

TEST(Startup, RecoveryFilesOfEarlierRunsAreNotedInTheStatusBar) {
    TestSession session(AppResources());
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.StatusBarText(), "レディ");
    session.Close();

    const std::filesystem::path folder = session.StateHome() / "ranvel";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next start looks for it.
    std::ofstream(folder / "Untitled.20260102-030405.recovered") << "text";
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.StatusBarText(),
              "前回保存されなかった文書が " + folder.string() + " にあります");
    // No dialog: nothing was asked.
    EXPECT_TRUE(session.Dialogs().asked.empty());
    // A menu prompt replaces it, as any status-bar message.
    session.HighlightMenuItem(ID_FILE_NEW);
    EXPECT_EQ(session.StatusBarText(), "新規にファイルを作成");
}

TEST(Startup, AnUnsavedTextGoesToASecondPlaceWhenTheStateFolderCannotTakeIt) {
    TestSession session(AppResources());
    const std::filesystem::path second = session.RuntimeHome() / "ranvel";
    // Held in an optional so that it can be ended by reset() before the second start, while the
    // session lives on.
    std::optional<Tmpfs> full{std::in_place};
    if (full->Mount(session.StateHome(), "size=8k")) {
        std::ofstream filler(session.StateHome() / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        // Writes 1 KiB blocks until one fails, which leaves the 8 KiB file system without room for
        // the recovery file.
        while (filler.write(block.data(), block.size()))
            ;
    } else {
        // No root to make a full disk: the folder's place is taken instead.
        testing_support::WriteBytes(session.StateHome() / "ranvel", "not a folder");
    }
    ASSERT_TRUE(session.Start());
    session.TypeText("abc", theApp.m_pView);
    // SIGTERM ends the run this way.
    session.SendQuit();
    EXPECT_EQ(platform::CountRecoveryFiles(second), 1u);
    // The text is still unsaved after the quit, so No is queued in case the close asks. The
    // recovery file must outlive that answer, because the next start has to report its folder.
    session.Dialogs().answers = {IDNO};
    session.Close();
    full.reset();
    // Takes away the file that stood in the folder's place when no mount was possible.
    std::filesystem::remove_all(session.StateHome());

    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.StatusBarText(),
              "前回保存されなかった文書が " + second.string() + " にあります");
}

TEST(Startup, TheEndOfTheDesktopSessionAsksToSaveWhereItMay) {
    TestSession session(AppResources());
    const std::filesystem::path kept = session.StateHome() / "ranvel";
    const std::filesystem::path saved = session.ConfigHome() / "saved.txt";
    // "discarded" and "no asking allowed" both end the session with the text still marked as
    // modified, yet leave 0 and 1 recovery files. What separates them is the user's answer, so the
    // modified flag alone cannot decide whether to keep the text.
    const struct {
        const char* name;
        bool modified;
        bool interaction;
        int answer; // 0: nothing is asked
        bool ends;
        bool stillModified;
        std::size_t keptFiles;
    } cases[] = {
        {"nothing to save", false, true, 0, true, false, 0},
        {"saved", true, true, IDYES, true, false, 0},
        {"discarded", true, true, IDNO, true, true, 0},
        {"cancelled: the session does not end", true, true, IDCANCEL, false, true, 1},
        {"no asking allowed: the text is kept", true, false, 0, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Recovery files left by the row before would be counted in this one.
        std::filesystem::remove_all(kept);
        ASSERT_TRUE(session.Start());
        CranvelView& view = *theApp.m_pView;
        if (c.modified)
            session.TypeText("abc", &view);
        session.Dialogs().asked.clear();
        session.Dialogs().answers.clear();
        if (c.answer)
            session.Dialogs().answers.push_back(c.answer);
        // Queued for every row though only a save needs a path; what is left over is cleared
        // before the close.
        session.Dialogs().paths.push_back(saved.string());
        EXPECT_EQ(session.EndDesktopSession(c.interaction), c.ends ? TRUE : FALSE);
        const auto& asked = session.Dialogs().asked;
        // Only message boxes are counted, as a save that needs a path can add a dialog of another
        // kind to the list.
        ASSERT_EQ(
            std::count_if(asked.begin(), asked.end(),
                          [](const auto& a) { return a.kind == ScriptedDialogs::Kind::Message; }),
            c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(session.Dialogs().asked[0].text, "Save changes to Untitled?");
        }
        EXPECT_EQ(view.GetDocument()->IsModified() != FALSE, c.stillModified);
        // The session manager's last word, a close that cannot ask: it keeps unsaved text, but
        // not a text the user has just chosen to discard.
        session.SendQuit();
        EXPECT_EQ(platform::CountRecoveryFiles(kept), c.keptFiles);
        session.Dialogs().answers = {IDNO};
        session.Dialogs().paths.clear();
        session.Close();
    }
}

TEST(Startup, MainFrameIsRecordedOnlyOnceShown) {
    TestSession session(AppResources());
    ASSERT_TRUE(session.Start());
    ASSERT_NE(theApp.m_pMainFrame, nullptr);
    EXPECT_TRUE(session.IsVisible(*theApp.m_pMainFrame));
    EXPECT_EQ(theApp.m_pView, theApp.m_pMainFrame->GetActiveView());
    // Nothing typed: closing asks nothing.
    session.Close();
    EXPECT_TRUE(session.Dialogs().asked.empty());
}

} // namespace
