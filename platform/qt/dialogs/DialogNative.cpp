#include "platform/qt/dialogs/DialogNative.h"

#include "platform/WinApp.h"
#include "platform/qt/window/QtText.h"

namespace platform::qt {

class DialogWidget : public QDialog {
public:
    DialogWidget(CWnd& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}
    // Esc and the close box are the dialog's IDCANCEL.
    void reject() override { m_owner.SendMessage(WM_COMMAND, IDCANCEL); }

private:
    CWnd& m_owner;
};

QWidget* MainWidget() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd && app->m_pMainWnd->Native() ? app->m_pMainWnd->Native()->Widget()
                                                               : nullptr;
}

DialogNative::DialogNative(CWnd& owner, QWidget* parent)
    : NativeWindow(owner), m_dialog(new DialogWidget(owner, parent)) {}

DialogNative::~DialogNative() {
    m_controls.clear();
    delete m_dialog.data();
}

QWidget* DialogNative::Widget() const {
    return m_dialog;
}

void DialogNative::SetText(std::string_view bytes) {
    m_title = CString(bytes);
    m_dialog->setWindowTitle(ToQString(bytes));
}

QDialog* DialogNative::Dialog() const {
    return m_dialog;
}

std::unique_ptr<NativeWindow> CreateDialogWindow(CWnd& owner, const CREATESTRUCT&, QWidget*) {
    // No parent in the window tree, so that the frame's accelerators stay out; Qt's parent is
    // the main window, over which the dialog is modal.
    return std::make_unique<DialogNative>(owner, MainWidget());
}

} // namespace platform::qt
