// Recovery files on Windows, under Wine: under %LOCALAPPDATA%\ranvel, then the places after it,
// the user's alone, and a place that cannot take them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/RecoveryFile.h"
#include "tests/support/Files.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowsAccess.h"

namespace {

namespace fs = std::filesystem;

// The system's codes.
constexpr int kDiskFull = 112; // ERROR_DISK_FULL
constexpr int kNoFolder = 267; // ERROR_DIRECTORY: a file stands at a folder's name
using testing_support::OnlyTheUserMayOpen;
using testing_support::ReadBytes;
using testing_support::Utf8;
using testing_support::Utf8Path;
using testing_support::WriteBytes;

// Sets variables for the test's run, in the C runtime and in the system's environment, and
// puts back what was there.
class Variables {
public:
    ~Variables() {
        for (const auto& [name, value] : m_saved)
            _wputenv_s(name.c_str(), value.c_str());
    }
    void Set(const wchar_t* name, const std::wstring& value) {
        const wchar_t* old = _wgetenv(name);
        m_saved.emplace_back(name, old ? old : L"");
        _wputenv_s(name, value.c_str());
    }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_saved;
};

class RecoveryFileWindows : public testing_support::TempFolderTest {
protected:
    std::time_t when = std::time(nullptr);
};

TEST_F(RecoveryFileWindows, GoUnderTheLocalApplicationDataThenTheTemporaryAndTheUsersFolder) {
    Variables variables;
    variables.Set(L"LOCALAPPDATA", (dir / "local").native());
    variables.Set(L"TMP", (dir / "temp").native());
    variables.Set(L"USERPROFILE", (dir / "me").native());
    EXPECT_EQ(platform::RecoveryFolder("ranvel"), dir / "local" / "ranvel");
    EXPECT_EQ(platform::RecoveryFolders("ranvel"),
              (std::vector<fs::path>{dir / "local" / "ranvel", dir / "temp" / "ranvel",
                                     dir / "me" / "ranvel-recovered"}));
    // A folder named relative to the working folder would move with it: the system's own then.
    variables.Set(L"LOCALAPPDATA", L"relative");
    const auto known = platform::RecoveryFolder("ranvel");
    ASSERT_TRUE(known);
    EXPECT_TRUE(known->is_absolute());
    EXPECT_EQ(known->filename(), "ranvel");
}

TEST_F(RecoveryFileWindows, HoldTheBytesForTheUserAlone) {
    const fs::path folder = dir / Utf8Path("記録") / "state" / "ranvel";
    const std::string bytes("abc\x82\xA0\r\n\x80\xFF\x1a", 10);
    const auto written = platform::WriteRecoveryFile(folder, "memo.txt", when, bytes);
    ASSERT_EQ(written.error, "");
    EXPECT_EQ(ReadBytes(written.file), bytes);
    EXPECT_TRUE(OnlyTheUserMayOpen(written.file.native()));
    EXPECT_TRUE(OnlyTheUserMayOpen(folder.native()));
    EXPECT_TRUE(OnlyTheUserMayOpen(folder.parent_path().native()));
    EXPECT_EQ(platform::CountRecoveryFiles(folder), 1u);
}

TEST_F(RecoveryFileWindows, APlaceThatCannotTakeTheFileGivesWayToTheNext) {
    const fs::path root = dir / Utf8Path("記録");
    const std::vector<fs::path> folders = {root / "local" / "ranvel", root / "temp" / "ranvel",
                                           root / "me" / "ranvel-recovered"};
    // The first place taken by a file.
    WriteBytes(folders[0], "not a folder");
    const auto written = platform::WriteRecoveryFile(folders, "memo.txt", when, "text");
    ASSERT_FALSE(written.file.empty()) << written.error;
    EXPECT_EQ(written.file.parent_path(), folders[1]);
    EXPECT_EQ(ReadBytes(written.file), "text");

    // Nowhere at all: every place and its cause, the first one's code.
    fs::remove_all(folders[1]);
    WriteBytes(folders[1], "");
    WriteBytes(folders[2].parent_path(), "the user's folder is a file");
    const auto none = platform::WriteRecoveryFile(folders, "memo.txt", when, "text");
    EXPECT_TRUE(none.file.empty());
    EXPECT_EQ(none.failed, folders[0]);
    EXPECT_EQ(none.osError, kNoFolder);
    for (const auto& folder : folders)
        EXPECT_NE(none.error.find(Utf8(folder)), std::string::npos) << none.error;
}

using RecoveryFullDisk = testing_support::SmallDiskTest;

TEST_F(RecoveryFullDisk, AFileThatCannotBeWrittenWholeIsNotLeftBehind) {
    const fs::path folder = disk / "ranvel";
    fs::create_directory(folder);
    Fill();
    const auto written =
        platform::WriteRecoveryFile(folder, "big", std::time(nullptr), std::string(100000, 'x'));
    EXPECT_TRUE(written.file.empty());
    EXPECT_EQ(written.osError, kDiskFull) << written.error;
    EXPECT_NE(written.error.find("big."), std::string::npos) << written.error;
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace
