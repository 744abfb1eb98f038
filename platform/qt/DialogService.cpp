// The desktop's dialogs: Qt's message boxes and file dialogs, and dialogs from templates.

#include "platform/DialogService.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/qt/AppServices.h"
#include "platform/qt/DialogNative.h"
#include "platform/qt/QtText.h"

namespace platform::native {

namespace {

// The run is ending without asking: nobody is there to answer.
bool Ending() {
    const AppServices* services = Services();
    return services && services->IsEnding();
}

int Cancelled(UINT nType) {
    switch (nType & 0x0F) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

class QtDialogs : public DialogResponder {
public:
    int MessageBox(std::string_view text, std::string_view caption, UINT nType) override {
        if (Ending())
            return Cancelled(nType);
        QMessageBox box(MainWidget());
        box.setWindowTitle(ToQString(caption));
        box.setText(ToQString(text));
        switch (nType & 0xF0) {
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
        switch (nType & 0x0F) {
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
        if (Ending())
            return Cancelled(nType);
        switch (answer) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return (nType & 0x0F) == MB_YESNO ? IDNO : IDCANCEL;
        }
    }

    int DoModal(CDialog& dialog) override { return Ending() ? IDCANCEL : dialog.RunModal(); }

    std::optional<std::string> FileDialog(bool bOpen, std::string_view title,
                                          std::string_view initialPath) override {
        if (Ending())
            return std::nullopt;
        const QString caption = ToQString(title);
        const QString initial = QFile::decodeName(
            QByteArray(initialPath.data(), static_cast<qsizetype>(initialPath.size())));
        const QString filter = QStringLiteral("All Files (*)");
        const QString path =
            bOpen ? QFileDialog::getOpenFileName(MainWidget(), caption, initial, filter)
                  : QFileDialog::getSaveFileName(MainWidget(), caption, initial, filter);
        if (path.isEmpty())
            return std::nullopt;
        return QFile::encodeName(path).toStdString();
    }
};

} // namespace

} // namespace platform::native

std::unique_ptr<DialogResponder> MakeDesktopDialogs() {
    return std::make_unique<platform::native::QtDialogs>();
}
