// The toolkit's modal dialogs on Qt: message boxes, file dialogs, the print dialogs of the print
// module, the printing progress box and the print preview.

#include <cstdlib>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>

#include "platform/DialogService.h"
#include "platform/Messages.h"
#include "platform/native/Dialogs.h"
#include "platform/qt/dialogs/DialogNative.h"
#include "platform/qt/print/PreviewWindow.h"
#include "platform/qt/print/PrintDeviceNative.h"
#include "platform/qt/print/PrinterNative.h"
#include "platform/qt/window/QtText.h"

namespace platform::qt {

namespace {

namespace platn = platform::native;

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

// Dialogs come over the application's main window (the layer names no other).
QWidget* Parent(platn::Window*) {
    return MainWidget();
}

class DialogsNative final : public platn::Dialogs {
public:
    int Ask(std::string_view text, std::string_view caption, std::uint32_t type,
            std::string_view fileName, platn::Window* over) override {
        QMessageBox box(Parent(over));
        box.setWindowTitle(ToQString(caption));
        box.setText(ToQStringWithPath(text, fileName));
        switch (type & MB_ICONMASK) {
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
        switch (type & MB_TYPEMASK) {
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
        switch (box.exec()) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return UnansweredMessageBox(static_cast<UINT>(type));
        }
    }

    std::optional<std::string> ChooseFile(bool open, std::string_view title,
                                          std::string_view proposed, std::string_view filterName,
                                          platn::Window* over) override {
        QFileDialog dialog(Parent(over), ToQString(title));
        // Qt's own dialog, whose filter can show the name "All Files (*.*)" while its pattern is
        // "*": every file, with or without a dot in its name.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilter(ToQString(filterName) + QStringLiteral(" (*)"));
        if (open) {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        } else {
            // An existing folder, a question before replacing a file, no extension added.
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        }
        const Proposal proposal(proposed);
        if (!proposal.folder.empty())
            dialog.setDirectory(FromPath(proposal.folder));
        if (!proposal.name.empty())
            dialog.selectFile(FromPath(proposal.name));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return proposal.Chosen(dialog.selectedFiles().front());
    }

    // The print module's dialogs, on its printers only.
    bool ChoosePrinter(platn::Printer& printer, bool setup, const platn::PrintSetupTexts& texts,
                       platn::Window* over) override {
        auto* native = dynamic_cast<PrinterNative*>(&printer);
        if (!native)
            return false;
        const PrintSetupTexts shown{ToQString(texts.caption),  ToQString(texts.printer),
                                    ToQString(texts.name),     ToQString(texts.paper),
                                    ToQString(texts.size),     ToQString(texts.orientation),
                                    ToQString(texts.portrait), ToQString(texts.landscape)};
        return native->Module().RunDialog(setup, shown, Parent(over));
    }

    bool ShowProgress(std::string_view caption, std::string_view label, int done, int total,
                      platn::Window* over) override {
        if (!m_progress) {
            m_progress = std::make_unique<QProgressDialog>(Parent(over));
            m_progress->setWindowModality(Qt::ApplicationModal);
            m_progress->setMinimumDuration(500);
            m_progress->setAutoReset(false);
            m_progress->setAutoClose(false);
        }
        m_progress->setWindowTitle(ToQString(caption));
        m_progress->setMaximum(total);
        m_progress->setLabelText(ToQString(label));
        // setValue lets the box paint and take the Cancel click.
        m_progress->setValue(done);
        return !m_progress->wasCanceled();
    }
    void CloseProgress() override { m_progress.reset(); }

    bool RunPreview(platn::PreviewModel& model, platn::PrintDevice& device,
                    const std::function<void(int)>& drawPage, platn::Window* over) override {
        auto* native = dynamic_cast<PrintDeviceNative*>(&device);
        PreviewWindow preview(
            model,
            [&](QPainter& painter, int page) {
                // Only a device of Qt's draws on the preview's painter.
                if (native)
                    native->DrawOn(&painter);
                drawPage(page);
                if (native)
                    native->DrawOn(nullptr);
            },
            Parent(over));
        return preview.exec() == QDialog::Accepted;
    }

private:
    std::unique_ptr<QProgressDialog> m_progress;
};

} // namespace

} // namespace platform::qt

namespace platform::native {

std::unique_ptr<Dialogs> MakeDialogs() {
    return std::make_unique<qt::DialogsNative>();
}

bool CanShowDialogs() {
    return !qt::NothingIsSeen();
}

} // namespace platform::native
