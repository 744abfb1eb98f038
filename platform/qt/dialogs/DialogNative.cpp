#include "platform/qt/dialogs/DialogNative.h"

#include "platform/WinApp.h"
#include "platform/qt/window/QtText.h"

namespace platform::qt {

class DialogWidget : public QDialog {
public:
    DialogWidget(native::WindowOwner& host, QWidget* parent) : QDialog(parent), m_host(host) {}
    // Esc and the close box are the dialog's IDCANCEL.
    void reject() override { m_host.Send(WM_COMMAND, IDCANCEL); }

private:
    native::WindowOwner& m_host;
};

QWidget* MainWidget() {
    CWinApp* app = AfxGetApp();
    NativeWindow* main = app ? NativeOf(app->m_pMainWnd) : nullptr;
    return main ? main->Widget() : nullptr;
}

DialogNative::DialogNative(native::WindowOwner& host, const native::CreateParams& params,
                           QWidget* parent)
    : NativeWindow(host, params), m_dialog(new DialogWidget(host, parent)) {}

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

std::unique_ptr<NativeWindow> CreateDialogWindow(native::WindowOwner& host,
                                                 const native::CreateParams& params, QWidget*,
                                                 NativeWindow*) {
    // No parent in the window tree, so that the frame's accelerators stay out; Qt's parent is
    // the window it belongs to (the main window), over which the dialog is modal.
    NativeWindow* over = RealisationOf(params.owner);
    return std::make_unique<DialogNative>(host, params, over ? over->Widget() : nullptr);
}

} // namespace platform::qt
