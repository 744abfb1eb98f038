// The desktop's dialogs: Qt's message boxes and file dialogs, and dialogs from templates.

#include "platform/DialogService.h"

#include <cstdlib>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>

#include "platform/Dialog.h"
#include "platform/LayerStrings.h"
#include "platform/Messages.h"
#include "platform/WinApp.h"
#include "platform/qt/dialogs/DialogNative.h"
#include "platform/qt/print/PreviewWindow.h"
#include "platform/qt/print/Printer.h"
#include "platform/qt/window/QtText.h"
#include "platform/qt/window/RunningResources.h"

namespace platform::qt {

namespace {

// The run is ending without asking: whatever is shown now is answered by nobody.
bool RunIsEnding() {
    const CWinApp* app = AfxGetApp();
    return app && app->IsRunEnding();
}

// Print Setup's texts, from the layer's strings.
PrintSetupTexts SetupTexts() {
    const auto text = [](UINT nID) { return ToQString(AfxLoadString(nID).View()); };
    return {text(IDS_LAYER_PRINT_SETUP), text(IDS_LAYER_PRINTER),    text(IDS_LAYER_PRINTER_NAME),
            text(IDS_LAYER_PAPER),       text(IDS_LAYER_PAPER_SIZE), text(IDS_LAYER_ORIENTATION),
            text(IDS_LAYER_PORTRAIT),    text(IDS_LAYER_LANDSCAPE)};
}

// No window can be seen: Qt's offscreen platform, as printing from a shell without a display has
// it.
bool NothingIsSeen() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// What a file dialog proposes, as the system's bytes, which Qt's text may not hold (a name that
// is no UTF-8): the folder as the kernel resolves it (".." after a link to a folder leads where
// the link does, not where the text says) and the file's name.
struct Proposal {
    explicit Proposal(std::string_view path) {
        const auto slash = path.rfind('/');
        const std::string folderText(slash == std::string_view::npos ? ""
                                                                     : path.substr(0, slash + 1));
        name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
        if (folderText.empty())
            return;
        // The path itself, where the user changes nothing.
        if (!name.empty())
            whole = std::string(path);
        char* real = ::realpath(folderText.c_str(), nullptr);
        folder = real ? std::string(real) : folderText;
        std::free(real);
        // A folder whose name Qt's text cannot hold cannot be shown: the nearest one that can.
        while (ToPath(FromPath(folder)) != folder && folder.size() > 1) {
            const auto up = folder.find_last_of('/', folder.size() - 2);
            folder.resize(up == std::string::npos || up == 0 ? 1 : up);
            whole.clear();
        }
    }
    // The dialog's answer, with the proposal's own bytes wherever it kept the proposed folder or
    // name.
    std::string Chosen(const QString& answer) const {
        const QFileInfo info(answer);
        const bool sameFolder =
            !folder.empty() && QDir::cleanPath(info.path()) == QDir::cleanPath(FromPath(folder));
        const bool sameName = !name.empty() && info.fileName() == FromPath(name);
        if (sameFolder && sameName && !whole.empty())
            return whole;
        std::string chosenFolder = sameFolder ? folder : ToPath(info.path());
        if (!chosenFolder.ends_with('/'))
            chosenFolder += '/';
        return chosenFolder + (sameName ? name : ToPath(info.fileName()));
    }

    std::string folder; // empty when the proposal names none
    std::string name;
    std::string whole;
};

class QtDialogs : public DialogResponder {
public:
    explicit QtDialogs(bool answeredUnseen) : m_answeredUnseen(answeredUnseen) {}

    int MessageBox(std::string_view text, std::string_view caption, UINT nType,
                   std::string_view fileName) override {
        if (NobodyAnswers())
            return UnansweredMessageBox(nType);
        QMessageBox box(MainWidget());
        box.setWindowTitle(ToQString(caption));
        box.setText(ToQStringWithPath(text, fileName));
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
        default:
            return UnansweredMessageBox(nType);
        }
    }

    int DoModal(CDialog& dialog) override { return NobodyAnswers() ? IDCANCEL : dialog.RunModal(); }

    std::optional<std::string> FileDialog(bool bOpen, std::string_view title,
                                          std::string_view initialPath) override {
        if (NobodyAnswers())
            return std::nullopt;
        QFileDialog dialog(MainWidget(), ToQString(title));
        // Qt's own dialog, whose filter can show the name "All Files (*.*)" while its pattern is
        // "*": every file, with or without a dot in its name.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilter(ToQString(AfxLoadString(AFX_IDS_ALLFILTER).View()) +
                             QStringLiteral(" (*)"));
        if (bOpen) {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        } else {
            // An existing folder, a question before replacing a file, no extension added.
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        }
        const Proposal proposal(initialPath);
        if (!proposal.folder.empty())
            dialog.setDirectory(FromPath(proposal.folder));
        if (!proposal.name.empty())
            dialog.selectFile(FromPath(proposal.name));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return proposal.Chosen(dialog.selectedFiles().front());
    }

    int PrintDialog(Printer& printer, bool bSetup) override {
        if (NobodyAnswers())
            return IDCANCEL;
        return printer.RunDialog(bSetup, SetupTexts(), MainWidget()) ? IDOK : IDCANCEL;
    }

    BOOL PrintProgress(std::string_view docName, UINT nPage, UINT nPages) override {
        if (nPage == 0) {
            m_progress.reset();
            return TRUE;
        }
        if (NobodyAnswers())
            return TRUE;
        if (!m_progress) {
            m_progress = std::make_unique<QProgressDialog>(MainWidget());
            m_progress->setWindowTitle(ToQString(AfxLoadString(IDS_LAYER_PRINTING).View()));
            m_progress->setWindowModality(Qt::ApplicationModal);
            m_progress->setMinimumDuration(500);
            m_progress->setAutoReset(false);
            m_progress->setAutoClose(false);
            m_docName = CString(docName);
        }
        m_progress->setMaximum(static_cast<int>(nPages));
        const std::string page = std::to_string(nPage);
        const std::string last = std::to_string(nPages);
        const std::string_view args[] = {m_docName.View(), page, last};
        m_progress->setLabelText(
            ToQString(platform::FormatString(IDS_LAYER_PRINTING_PAGE, args).View()));
        // setValue lets the box paint and take the Cancel click.
        m_progress->setValue(static_cast<int>(nPage - 1));
        return m_progress->wasCanceled() ? FALSE : TRUE;
    }

    int PrintPreview(PreviewWindow& preview) override {
        if (NobodyAnswers())
            return IDCANCEL;
        return preview.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    }

private:
    // Nobody is there to answer: the run is ending without asking, or nobody can see the dialog
    // and no test answers it.
    bool NobodyAnswers() const { return RunIsEnding() || (NothingIsSeen() && !m_answeredUnseen); }

    bool m_answeredUnseen;
    std::unique_ptr<QProgressDialog> m_progress;
    CString m_docName;
};

} // namespace

} // namespace platform::qt

std::unique_ptr<DialogResponder> MakeDesktopDialogs(bool answeredUnseen) {
    return std::make_unique<platform::qt::QtDialogs>(answeredUnseen);
}
