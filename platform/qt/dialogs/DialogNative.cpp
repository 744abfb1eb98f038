#include "platform/qt/dialogs/DialogNative.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/WinApp.h"
#include "platform/qt/window/QtText.h"
#include "platform/qt/window/WindowSeam.h"

namespace platform::qt {

class DialogWidget : public QDialog {
public:
    DialogWidget(CWnd& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}
    // Esc and the close box are the dialog's IDCANCEL.
    void reject() override { m_owner.SendMessage(WM_COMMAND, IDCANCEL); }

private:
    CWnd& m_owner;
};

namespace {

class DialogSeam final : public WindowSeam<native::DialogWindow> {
public:
    explicit DialogSeam(DialogNative& dialog) : WindowSeam(dialog), m_dialog(dialog) {}
    void SetClientSize(int width, int height) override { m_dialog.SetClientSize(width, height); }
    void RunModal() override { m_dialog.RunModal(); }
    void End() override { m_dialog.End(); }

private:
    DialogNative& m_dialog;
};

} // namespace

QWidget* MainWidget() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd && app->m_pMainWnd->Native() ? app->m_pMainWnd->Native()->Widget()
                                                               : nullptr;
}

DialogNative::DialogNative(CWnd& owner, QWidget* parent)
    : NativeWindow(owner), m_dialog(new DialogWidget(owner, parent)) {}

DialogNative::~DialogNative() {
    delete m_dialog.data();
}

QWidget* DialogNative::Widget() const {
    return m_dialog;
}

native::Window& DialogNative::Seam() {
    if (!m_seam)
        m_seam = std::make_unique<DialogSeam>(*this);
    return *m_seam;
}

void DialogNative::SetText(std::string_view bytes) {
    m_title = CString(bytes);
    m_dialog->setWindowTitle(ToQString(bytes));
}

void DialogNative::SetClientSize(int width, int height) {
    m_dialog->setFixedSize(width, height);
}

void DialogNative::RunModal() {
    // Centred over the main window, or the screen without one.
    QPointer<QDialog> dialog = m_dialog.data();
    const QWidget* over = dialog->parentWidget();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area =
        over ? over->frameGeometry() : (screen ? screen->availableGeometry() : QRect());
    const QSize size = dialog->size();
    dialog->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    dialog->setModal(true);
    dialog->exec();
    // The window the dialog was modal over takes the input again.
    if (QWidget* main = MainWidget())
        main->activateWindow();
}

void DialogNative::End() {
    m_dialog->done(0);
}

std::unique_ptr<NativeWindow> CreateDialogWindow(CWnd& owner, const CREATESTRUCT&, QWidget*) {
    // No parent in the window tree, so that the frame's accelerators stay out; Qt's parent is
    // the main window, over which the dialog is modal.
    return std::make_unique<DialogNative>(owner, MainWidget());
}

} // namespace platform::qt
