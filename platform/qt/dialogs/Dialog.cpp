// Modal dialogs from dialog templates, centred over the main window.

#include "platform/Dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include "platform/WinApp.h"
#include "platform/WindowClasses.h"
#include "platform/qt/dialogs/DialogNative.h"
#include "platform/qt/dialogs/DialogTemplate.h"
#include "platform/qt/window/RunningResources.h"
#include "platform/qt/window/WindowClasses.h"

using namespace platform::qt;

CDialog::CDialog(UINT nIDTemplate, CWnd*) : m_nIDTemplate(nIDTemplate) {}

CDialog::~CDialog() = default;

// A command without an entry here falls through to CWnd's map, named as the base.
const MessageMap* CDialog::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Command<IDOK, &CDialog::OnOK>(),
        msgmap::Command<IDCANCEL, &CDialog::OnCancel>(),
    };
    static constexpr MessageMap kMap{&CWnd::GetThisMessageMap, kEntries};
    return &kMap;
}

int CDialog::RunModal() {
    const res::DialogTemplate* dlg = FindResource(&res::ResourceSet::dialogs, m_nIDTemplate);
    // A dialog that already has its window is refused, as is an unknown template; -1 tells both
    // from the button results.
    if (!dlg || GetSafeHwnd())
        return -1;
    // Created without WS_VISIBLE, so that nothing shows until the controls are built, the size is
    // fixed and exec() opens it.
    if (!CreateEx(dlg->exStyle, platform::kDialogClass, dlg->caption, dlg->style & ~WS_VISIBLE,
                  CRect(), nullptr, 0))
        return -1;
    auto* native = NativeOf<DialogNative>(this);
    QDialog* widget = native->Dialog();
    const BuiltTemplate built = BuildFromTemplate(*this, *widget, *dlg, native->Controls());
    const QSize size = built.size;
    widget->setFixedSize(size);
    if (!built.complete) {
        DestroyWindow();
        return -1;
    }
    // The answer if the loop ends without EndDialog; set before OnInitDialog, so that a value
    // stored there is not overwritten.
    m_nResult = IDCANCEL;
    OnInitDialog();
    // Centred over the main window, or the screen without one.
    const QWidget* over = widget->parentWidget();
    const QRect area = over ? over->frameGeometry()
                            : (QGuiApplication::primaryScreen()
                                   ? QGuiApplication::primaryScreen()->availableGeometry()
                                   : QRect());
    // For an area of 1000 by 800 at the origin, center() is (499, 399), so a dialog of 400 by 300
    // goes to (299, 249).
    widget->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    widget->setModal(true);
    widget->exec();
    const int result = m_nResult;
    DestroyWindow();
    // The window the dialog was modal over takes the input again.
    if (QWidget* main = MainWidget())
        main->activateWindow();
    return result;
}

// The application's responder decides whether RunModal is called at all; the desktop's returns
// IDCANCEL at once when nobody can answer.
int CDialog::DoModal() {
    CWinApp* app = AfxGetApp();
    return app ? app->Dialogs().DoModal(*this) : IDCANCEL;
}

// The result is stored before done() ends the exec() in RunModal, which returns m_nResult and
// ignores what exec() gives.
void CDialog::EndDialog(int nResult) {
    m_nResult = nResult;
    if (auto* native = NativeOf<DialogNative>(this))
        native->Dialog()->done(nResult);
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

// Esc and the close box arrive here too, since DialogWidget::reject sends IDCANCEL as a command.
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
