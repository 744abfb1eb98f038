// The desktop's dialogs: Qt's message boxes and file dialogs, and dialogs from templates.

#include "platform/DialogService.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProgressDialog>

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/qt/AppServices.h"
#include "platform/qt/DialogNative.h"
#include "platform/qt/PreviewWindow.h"
#include "platform/qt/PrintSetupDialog.h"
#include "platform/qt/Printer.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RunningResources.h"

namespace platform::native {

namespace {

// Nobody is there to answer: the run is ending without asking, or no window can be seen (Qt's
// offscreen platform, as printing from a shell without a display has it).
bool NobodyAnswers() {
    // Without an application object there are no services, and the platform's name alone decides.
    const AppServices* services = Services();
    if (services && services->IsEnding())
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// Answers the program's questions with modal Qt dialogs. The methods ask NobodyAnswers before they
// show anything, since a dialog nobody can see would block the run for good. The progress box is
// the exception to the modal pattern: it stays open from one call to the next.
class QtDialogs : public DialogResponder {
public:
    int MessageBox(std::string_view text, std::string_view caption, UINT nType,
                   std::string_view fileName) override {
        if (NobodyAnswers())
            return UnansweredMessageBox(nType);
        QMessageBox box(MainWidget());
        box.setWindowTitle(ToQString(caption));
        box.setText(ToQStringWithPath(text, fileName));
        // nType packs icon and buttons into one number, and the masks take them apart:
        // MB_YESNOCANCEL | MB_ICONEXCLAMATION gives the warning icon here and three buttons below.
        switch (nType & MB_ICONMASK) {
        case MB_ICONSTOP:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        switch (nType & MB_TYPEMASK) {
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        // MB_OK, and any type without a case above, gets a single OK button.
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        const int answer = box.exec();
        // A box that the end of the run closed was answered by nobody.
        if (NobodyAnswers())
            return UnansweredMessageBox(nType);
        switch (answer) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        // Cancel has no case of its own and takes the answer of an unanswered box.
        // UnansweredMessageBox must therefore give IDCANCEL for the types that have a Cancel
        // button.
        default:
            return UnansweredMessageBox(nType);
        }
    }

    // When nobody answers, the dialog is cancelled without RunModal being entered at all.
    int DoModal(CDialog& dialog) override { return NobodyAnswers() ? IDCANCEL : dialog.RunModal(); }

    // No value means that nothing was chosen, whether the user cancelled or nobody was there to
    // ask.
    std::optional<std::string> FileDialog(bool bOpen, std::string_view title,
                                          std::string_view initialPath) override {
        if (NobodyAnswers())
            return std::nullopt;
        QFileDialog dialog(MainWidget(), ToQString(title));
        // Qt's own dialog, whose filter can show the name "All Files (*.*)" while its pattern is
        // "*": every file, with or without a dot in its name.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        const auto name = LayerString(AFX_IDS_ALLFILTER);
        // Qt takes the last parentheses as the pattern: "All Files (*.*)" becomes "All Files (*.*)
        // (*)", and the hidden detail is just the "(*)".
        dialog.setNameFilter(ToQString(name ? *name : "All Files (*.*)") + QStringLiteral(" (*)"));
        if (bOpen) {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        } else {
            // An existing folder, a question before replacing a file, no extension added.
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        }
        const QString initial = FromPath(initialPath);
        if (!initial.isEmpty()) {
            const QFileInfo info(initial);
            // For "/tmp/a.txt" the dialog opens in /tmp with a.txt filled in. A bare name such as
            // "a.txt" must not set the folder, because absolutePath would turn it into the current
            // directory.
            if (info.isAbsolute())
                dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return ToPath(dialog.selectedFiles().front());
    }

    // The setup dialog is given the Printer itself. The print dialog works on the underlying Qt
    // device, so its result has to be taken over afterwards.
    int PrintDialog(Printer& printer, bool bSetup) override {
        if (NobodyAnswers())
            return IDCANCEL;
        if (bSetup) {
            PrintSetupDialog dialog(printer, MainWidget());
            return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
        }
        QPrintDialog dialog(&printer.Device(), MainWidget());
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                          QAbstractPrintDialog::PrintCollateCopies |
                          QAbstractPrintDialog::PrintShowPageSize);
        if (dialog.exec() != QDialog::Accepted)
            return IDCANCEL;
        // Reached only on acceptance: a cancelled dialog has no choice to take over.
        printer.TakeDialogChoice();
        return IDOK;
    }

    // Called once per page, counting from 1, and with page 0 to take the box away. FALSE tells the
    // caller that the user pressed Cancel; when nobody answers, printing simply goes on.
    BOOL PrintProgress(std::string_view docName, UINT nPage, UINT nPages) override {
        // Stands before the NobodyAnswers check, so that the box is also removed when the run is
        // ending.
        if (nPage == 0) {
            m_progress.reset();
            return TRUE;
        }
        if (NobodyAnswers())
            return TRUE;
        if (!m_progress) {
            m_progress = std::make_unique<QProgressDialog>(MainWidget());
            m_progress->setWindowTitle(QStringLiteral("Printing"));
            m_progress->setWindowModality(Qt::ApplicationModal);
            // In milliseconds: a job that Qt expects to be shorter shows no box.
            m_progress->setMinimumDuration(500);
            // With these two left on, Qt would reset and hide the box when the value reaches the
            // maximum. Its life ends with the call for page 0 instead.
            m_progress->setAutoReset(false);
            m_progress->setAutoClose(false);
            // Taken when the box is made; the docName of later calls is not looked at while the
            // box stands.
            m_docName = ToQString(docName);
        }
        // The total is set anew for each page, so it may change during the job. The bar counts the
        // pages before nPage: page 3 of 10 shows 2 of 10 done.
        m_progress->setMaximum(static_cast<int>(nPages));
        m_progress->setLabelText(
            QStringLiteral("%1\nPage %2 of %3").arg(m_docName).arg(nPage).arg(nPages));
        // setValue lets the box paint and take the Cancel click.
        m_progress->setValue(static_cast<int>(nPage - 1));
        return m_progress->wasCanceled() ? FALSE : TRUE;
    }

    // The caller builds and owns the preview window; here it is only run and its result
    // translated.
    int PrintPreview(PreviewWindow& preview) override {
        if (NobodyAnswers())
            return IDCANCEL;
        return preview.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    }

private:
    // Null between jobs. PrintProgress makes it at the first page shown and drops it at page 0.
    std::unique_ptr<QProgressDialog> m_progress;
    QString m_docName;
};

} // namespace

} // namespace platform::native

// Stands outside the unnamed namespace because QtDialogs cannot be named from other files: callers
// get it through the DialogResponder interface.
std::unique_ptr<DialogResponder> MakeDesktopDialogs() {
    return std::make_unique<platform::native::QtDialogs>();
}
