// Print Setup on Qt: a dialog that sets up the printer, its paper and the orientation, with OK and
// Cancel, and asks for nothing a job needs (copies, pages).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "platform/qt/print/PrintSetupDialog.h"
#include "platform/qt/print/QtPrinter.h"
#include "tests/support/Cupsd.h"

using platform::qt::PrintSetupDialog;
using platform::qt::QtPrinter;

namespace {

// Looks the box up by its Qt object name, so the dialog must keep the names "paper" and "printer".
// A missing one gives null, which Choose checks.
QComboBox* Combo(QDialog& dialog, const char* name) {
    return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
}

void Choose(QComboBox* combo, const QString& text) {
    ASSERT_NE(combo, nullptr);
    const int at = combo->findText(text);
    // findText gives -1 for an unknown text. A failed ASSERT leaves only this function, so the
    // calling test goes on.
    ASSERT_GE(at, 0) << text.toStdString();
    combo->setCurrentIndex(at);
}

class PrintSetupTest : public ::testing::Test {
protected:
    // Points CUPS at a socket that does not exist, so the queues of the machine running the tests
    // play no part. It must happen before a test makes its QtPrinter; home is a member and
    // therefore ready before this body runs.
    PrintSetupTest() { setenv("CUPS_SERVER", (home.path() + "/no-cups.sock").toLocal8Bit(), 1); }
    QTemporaryDir home;
};

TEST_F(PrintSetupTest, SetsUpPaperAndOrientationWithOkAndCancelOnly) {
    QtPrinter printer; // no printer at all: the system's paper
    const QPageLayout before = printer.JobLayout();
    {
        PrintSetupDialog dialog(printer, {}, nullptr);
        QStringList buttons;
        // The & marks the shortcut letter and is not part of the label shown.
        for (QAbstractButton* b : dialog.findChild<QDialogButtonBox*>()->buttons())
            buttons << b->text().remove(QLatin1Char('&'));
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        EXPECT_EQ(dialog.findChild<QSpinBox*>(), nullptr); // no copies, no pages
        Choose(Combo(dialog, "paper"), QPageSize(QPageSize::A5).name());
        dialog.findChild<QRadioButton*>(QStringLiteral("landscape"))->setChecked(true);
        dialog.reject();
    }
    // The cancelled dialog had the same two changes made as the accepted one below, so only
    // accept() may carry them to the printer.
    EXPECT_TRUE(printer.JobLayout().isEquivalentTo(before));

    PrintSetupDialog dialog(printer, {}, nullptr);
    Choose(Combo(dialog, "paper"), QPageSize(QPageSize::A5).name());
    dialog.findChild<QRadioButton*>(QStringLiteral("landscape"))->setChecked(true);
    dialog.accept();
    EXPECT_EQ(printer.JobLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.JobLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.GetTarget(), QtPrinter::Target::None); // and nothing printed
}

TEST_F(PrintSetupTest, AQueueComesWithItsOwnPaper) {
    Cupsd cupsd;
    if (!cupsd.Start(home.path().toStdString() + "/cups"))
        GTEST_SKIP() << "a private cupsd needs root and cups";
    ASSERT_TRUE(cupsd.AddQueue("Office", "A4", true));
    ASSERT_TRUE(cupsd.AddQueue("Small", "A5"));
    QtPrinter printer;
    // The queue added with true is the one a new printer starts on.
    ASSERT_EQ(printer.QueueName(), QStringLiteral("Office"));
    PrintSetupDialog dialog(printer, {}, nullptr);
    QComboBox* queue = Combo(dialog, "printer");
    EXPECT_EQ(queue->currentText(), QStringLiteral("Office"));
    EXPECT_EQ(Combo(dialog, "paper")->currentData().value<QPageSize>().id(), QPageSize::A4);
    // A change of queue has to reach the paper box at once, before OK: A4 gives way to A5.
    Choose(queue, QStringLiteral("Small"));
    EXPECT_EQ(Combo(dialog, "paper")->currentData().value<QPageSize>().id(), QPageSize::A5);
    dialog.accept();
    EXPECT_EQ(printer.QueueName(), QStringLiteral("Small"));
    EXPECT_EQ(printer.JobLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.JobLayout().orientation(), QPageLayout::Portrait);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Qt reads the platform name while the application object is made, so it has to be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
