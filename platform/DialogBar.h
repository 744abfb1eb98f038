#pragma once
// A dialog bar: a control bar laid out by a dialog template, at the template's fixed size.

#include <memory>
#include <vector>

#include "platform/ControlBar.h"

namespace platform::native {
struct KeyStroke;
}

class CDialogBar : public CControlBar {
public:
    // The bar's window from dialog template nIDTemplate, its controls and list items from the
    // dialog's resources; FALSE when a list item cannot be added.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    // The dialog keys of a key pressed in target (the bar or a window in it), as the Windows
    // dialog manager has them: Tab and Shift+Tab move the focus along the tab stops, Enter is the
    // default push button's command (IDOK without one), Esc is IDCANCEL. TRUE when it was one.
    BOOL HandleDialogKey(CWnd* target, const platform::native::KeyStroke& key);

private:
    // The template's controls; destroyed before the bar's window.
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
