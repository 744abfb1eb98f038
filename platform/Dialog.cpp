// Modal dialogs from dialog templates, over the seam's dialog window (native/Dialogs.h).

#include "platform/Dialog.h"

#include "platform/DialogTemplate.h"
#include "platform/RunningResources.h"
#include "platform/WinApp.h"
#include "platform/WindowClasses.h"
#include "platform/native/Dialogs.h"

// Takes a template's dialog from creation to destruction in one call. DoModal passes the dialog to
// the application's dialog service; RunModal creates the window hidden, fills it with controls,
// runs it modally and tears it down again. The OK and Cancel commands arrive through the message
// map and end in EndDialog, whose stored result RunModal returns.
CDialog::CDialog(UINT nIDTemplate, CWnd*) : m_nIDTemplate(nIDTemplate) {}

// The controls go before the window they lie in.
CDialog::~CDialog() = default;

const MessageMap* CDialog::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        msgmap::Command<IDOK, &CDialog::OnOK>(),
        msgmap::Command<IDCANCEL, &CDialog::OnCancel>(),
    };
    static constexpr MessageMap kMap{&CWnd::GetThisMessageMap, kEntries};
    return &kMap;
}

int CDialog::RunModal() {
    const res::DialogTemplate* dlg =
        platform::FindResource(&res::ResourceSet::dialogs, m_nIDTemplate);
    // A dialog whose window already exists is refused, so one object cannot be run inside its own
    // run.
    if (!dlg || GetSafeHwnd())
        return -1;
    if (!CreateEx(dlg->exStyle, platform::kDialogClass, dlg->caption, dlg->style & ~WS_VISIBLE,
                  CRect(), nullptr, 0))
        return -1;
    auto* window = platform::SeamOf<platform::native::DialogWindow>(this);
    const platform::BuiltTemplate built =
        window ? platform::BuildFromTemplate(*this, *dlg, m_controls) : platform::BuiltTemplate{};
    if (window)
        window->SetClientSize(built.width, built.height);
    int result = -1;
    if (built.complete) {
        // Set anew for each run, since the object keeps the last run's values; IDCANCEL stands if
        // the window closes without EndDialog.
        m_nResult = IDCANCEL;
        m_ended = false;
        OnInitDialog();
        // Ended already by OnInitDialog, it is never shown.
        if (!m_ended)
            window->RunModal();
        result = m_nResult;
    }
    // Also reached when the build failed, so a half-filled window does not stay behind.
    DestroyWindow();
    m_controls.clear();
    return result;
}

int CDialog::DoModal() {
    CWinApp* app = AfxGetApp();
    return app ? app->Dialogs().DoModal(*this) : IDCANCEL;
}

void CDialog::EndDialog(int nResult) {
    m_nResult = nResult;
    m_ended = true;
    if (auto* window = platform::SeamOf<platform::native::DialogWindow>(this))
        window->End();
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
