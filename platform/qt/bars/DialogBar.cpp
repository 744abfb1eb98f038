/*
 * Creates a dialog bar from a dialog template: the template is looked up first, then the window is
 * made, and its native side adds the controls. A missing template fails before any window is
 * created.
 */
#include "platform/DialogBar.h"

#include "platform/WindowClasses.h"
#include "platform/qt/bars/DialogBarNative.h"
#include "platform/qt/window/RunningResources.h"
#include "platform/qt/window/WindowClasses.h"

using namespace platform::qt;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    const res::DialogTemplate* dialog = FindResource(&res::ResourceSet::dialogs, nIDTemplate);
    if (!dialog)
        return FALSE;
    m_dwStyle = nStyle & CBRS_ALL;
    // A template written as a captioned popup loses both styles here, since the bar is made as a
    // child.
    const UINT style = (dialog->style & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(dialog->exStyle, platform::kDialogBarClass, dialog->caption,
                        style | WS_VISIBLE, CRect(), pParentWnd, nID))
        return FALSE;
    auto* native = NativeOf<DialogBarNative>(this);
    if (!native)
        return FALSE;
    // The window and whatever controls were made stay when a list item fails.
    return native->CreateControls(*dialog) ? TRUE : FALSE;
}
