// Modal dialogs: the dialog service, and the real dialogs on Qt (message boxes, file dialogs,
// dialogs built from templates).

#include "platform/Dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>

#include "platform/WinApp.h"
#include "platform/detail/Frame.h"
#include "platform/detail/Layer.h"

namespace platform::detail {

namespace {

QWidget* MainWidget() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd && app->m_pMainWnd->Native() ? app->m_pMainWnd->Native()->Widget()
                                                               : nullptr;
}

class DialogWidget : public QDialog {
public:
    DialogWidget(CWnd& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}
    // Esc and the close box are the dialog's IDCANCEL.
    void reject() override { m_owner.SendMessage(WM_COMMAND, IDCANCEL); }

private:
    CWnd& m_owner;
};

class DialogNative : public NativeWindow {
public:
    DialogNative(CWnd& owner, QWidget* parent)
        : NativeWindow(owner), m_dialog(new DialogWidget(owner, parent)) {}
    ~DialogNative() override {
        m_controls.clear();
        delete m_dialog.data();
    }
    QWidget* Widget() const override { return m_dialog; }
    void SetText(std::string_view bytes) override {
        m_title = CString(bytes);
        m_dialog->setWindowTitle(ToQString(bytes));
    }
    CString Text() const override { return m_title; }
    QDialog* Dialog() const { return m_dialog; }
    std::vector<std::unique_ptr<CWnd>>& Controls() { return m_controls; }

private:
    QPointer<DialogWidget> m_dialog;
    CString m_title;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

class QtDialogs : public DialogResponder {
public:
    int MessageBox(std::string_view text, std::string_view caption, UINT nType) override {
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
        switch (box.exec()) {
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

    int DoModal(CDialog& dialog) override { return RunDialog(dialog); }

    std::optional<std::string> FileDialog(bool bOpen, std::string_view title,
                                          std::string_view initialPath) override {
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

    static int RunDialog(CDialog& dialog);
};

} // namespace

std::unique_ptr<DialogResponder> MakeQtDialogs() {
    return std::make_unique<QtDialogs>();
}

std::unique_ptr<NativeWindow> CreateDialogWindow(CWnd& owner, const CREATESTRUCT&, QWidget*) {
    // No parent in the window tree, so that the frame's accelerators stay out; Qt's parent is
    // the main window, over which the dialog is modal.
    return std::make_unique<DialogNative>(owner, MainWidget());
}

} // namespace platform::detail

using namespace platform::detail;

// Builds the dialog's window and controls from its template and runs it.
class DialogRunner {
public:
    static int Run(CDialog& dialog) {
        CWinApp* app = AfxGetApp();
        if (!app || !app->HasResources())
            return -1;
        const res::DialogTemplate* dlg = nullptr;
        for (const res::DialogTemplate& d : app->Resources().dialogs)
            if (d.id == dialog.m_nIDTemplate)
                dlg = &d;
        if (!dlg || dialog.GetSafeHwnd())
            return -1;
        if (!dialog.CreateEx(dlg->exStyle, kDialogClass, dlg->caption, dlg->style & ~WS_VISIBLE,
                             CRect(), nullptr, 0))
            return -1;
        auto* native = static_cast<DialogNative*>(dialog.Native());
        QDialog* widget = native->Dialog();
        constexpr std::uint32_t DS_SETFONT = 0x40;
        const QFont font = (dlg->style & DS_SETFONT)
                               ? DialogFont(dlg->fontFace, dlg->pointSize, dlg->weight, dlg->italic)
                               : widget->font();
        widget->setFont(font);
        const DialogBaseUnits base = BaseUnitsOf(font);
        const CRect size = DialogUnitsToPixels(0, 0, dlg->cx, dlg->cy, base);
        widget->setFixedSize(size.Width(), size.Height());
        bool ok = CreateTemplateControls(dialog, *dlg, base, native->Controls());
        for (const res::DialogInitData& init : app->Resources().dialogInits)
            if (ok && init.dialogId == dlg->id)
                ok = RunDialogInit(dialog, init);
        if (!ok) {
            dialog.DestroyWindow();
            return -1;
        }
        dialog.m_nResult = IDCANCEL;
        dialog.OnInitDialog();
        // Centred over the main window, or the screen without one.
        const QWidget* over = widget->parentWidget();
        const QRect area = over ? over->frameGeometry()
                                : (QGuiApplication::primaryScreen()
                                       ? QGuiApplication::primaryScreen()->availableGeometry()
                                       : QRect());
        widget->move(area.center() - QPoint(size.Width() / 2, size.Height() / 2));
        widget->setModal(true);
        widget->exec();
        const int result = dialog.m_nResult;
        dialog.DestroyWindow();
        // The window the dialog was modal over takes the input again.
        if (QWidget* main = MainWidget())
            main->activateWindow();
        return result;
    }
};

int platform::detail::QtDialogs::RunDialog(CDialog& dialog) {
    return DialogRunner::Run(dialog);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

const MessageMap* CDialog::GetThisMessageMap() {
    static constexpr MessageEntry entries[] = {
        ::OnCommand<IDOK, &CDialog::OnOK>(),
        ::OnCommand<IDCANCEL, &CDialog::OnCancel>(),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

int CDialog::DoModal() {
    CWinApp* app = AfxGetApp();
    return app ? app->Dialogs().DoModal(*this) : IDCANCEL;
}

void CDialog::EndDialog(int nResult) {
    m_nResult = nResult;
    if (auto* native = dynamic_cast<DialogNative*>(Native()))
        native->Dialog()->done(nResult);
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
