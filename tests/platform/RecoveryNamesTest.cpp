// The names recovery files get, alike on every system: the document's name made one file name
// that any system takes, then the time, and a number for a second one within the same second.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/RecoveryFile.h"
#include "tests/support/Files.h"
#include "tests/support/LocalTime.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ReadBytes;
using testing_support::Utf8;

// Writes each case's document name into one shared folder and compares the file name that comes
// out. The time is fixed, so the order of the cases matters: the second memo.txt gets its "-2"
// only because the first is already there. Each file holds its case's title, which ties the
// content read back to the write just made.
class RecoveryNames : public testing_support::TempFolderTest {
protected:
    std::time_t when = testing_support::LocalTime(2026, 1, 2, 3, 4, 5);
};

TEST_F(RecoveryNames, AreTheDocumentsNameThatAnySystemTakesAndTheTime) {
    // The character takes three bytes in UTF-8, so this name has 450. The expected file name keeps
    // 66 characters, 198 bytes, and adds 26 for the time and the ending: 224 in all.
    std::string kanji;
    for (int i = 0; i < 150; ++i)
        kanji += "漢";
    struct Case {
        const char* name;
        std::string document, file;
    };
    const Case cases[] = {
        {"a name", "memo.txt", "memo.txt.20260102-030405.recovered"},
        {"the same name in the same second", "memo.txt", "memo.txt.20260102-030405-2.recovered"},
        {"no folder and not hidden", ".a/b", "_.a_b.20260102-030405.recovered"},
        {"what some system's names cannot hold", "a\\b:c*d?e\"f<g>h|i\tj",
         "a_b_c_d_e_f_g_h_i_j.20260102-030405.recovered"},
        {"a device's name", "CON", "_CON.20260102-030405.recovered"},
        {"a device's name with an extension", "com1.txt", "_com1.txt.20260102-030405.recovered"},
        {"like a device's name", "COMMA.txt", "COMMA.txt.20260102-030405.recovered"},
        {"beyond code page 932", "𠮷野家 😀.txt", "𠮷野家 😀.txt.20260102-030405.recovered"},
        {"no name", "", "_.20260102-030405.recovered"},
        {"a long name, cut between characters", kanji,
         kanji.substr(0, 66 * 3) + ".20260102-030405.recovered"},
    };
    const auto folder = dir / "kept";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto written = platform::WriteRecoveryFile(folder, c.document, when, c.name);
        ASSERT_EQ(written.error, "");
        EXPECT_EQ(written.file.parent_path(), folder);
        EXPECT_EQ(Utf8(written.file.filename()), c.file);
        EXPECT_EQ(platform::PathText(written.file), Utf8(written.file));
        EXPECT_EQ(ReadBytes(written.file), c.name);
    }
    // One file per case: had a case overwritten an earlier one, the count would fall short.
    EXPECT_EQ(platform::CountRecoveryFiles(folder), std::size(cases));
}

} // namespace
