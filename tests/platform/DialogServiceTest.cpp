// The desktop's own file dialog, driven offscreen: what it proposes and what it gives back, as the
// file system's bytes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <optional>

#include "platform/DialogService.h"
#include "tests/platform/LayerFixture.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

using DesktopFileDialog = layertest::LayerTest;

// Runs the desktop's Save As dialog proposing proposed; the user types typed into its name box,
// or leaves it as it is, and accepts.
std::optional<std::string> SaveAs(const std::string& proposed, std::optional<QString> typed) {
    const auto dialogs = MakeDesktopDialogs(true);
    QTimer::singleShot(0, [typed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (typed)
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(*typed);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    return dialogs->FileDialog(false, "Save As", proposed);
}

TEST_F(DesktopFileDialog, GivesBackTheProposalsBytesWhereTheUserKeptThem) {
    const fs::path dir = session.ConfigHome() / "files";
    // A name that is no UTF-8, which Qt's text cannot hold.
    const fs::path odd = dir / "folder" / "caf\xE9-\xFF.txt";
    testing_support::WriteBytes(odd, "x");
    // A folder of such a name cannot be shown at all.
    testing_support::WriteBytes(dir / "\xFF-folder" / "memo.txt", "x");
    // ".." after a link to a folder: where the link leads, not where the text says.
    testing_support::WriteBytes(dir / "real" / "sub" / "x", "");
    fs::create_directory_symlink(dir / "real" / "sub", dir / "link");
    const std::string dotDot = (dir / "link" / ".." / "new.txt").string();
    struct Case {
        const char* name;
        std::string proposed;
        std::optional<QString> typed;
        std::string chosen;
    };
    const Case cases[] = {
        {"the proposed name kept", odd.string(), std::nullopt, odd.string()},
        {"another name in the proposed folder", odd.string(), "new.txt",
         (dir / "folder" / "new.txt").string()},
        {"a folder it cannot show: the nearest it can", (dir / "\xFF-folder" / "memo.txt").string(),
         std::nullopt, (dir / "memo.txt").string()},
        {"a dot-dot proposal kept", dotDot, std::nullopt, dotDot},
        {"another name beside it", dotDot, "other.txt", (dir / "real" / "other.txt").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveAs(c.proposed, c.typed), c.chosen);
    }
}

} // namespace
