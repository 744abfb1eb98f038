#pragma once
// A dialog bar: a control bar laid out by a dialog template, at the template's fixed size.

#include "platform/ControlBar.h"

class CDialogBar : public CControlBar {
public:
    // The bar's window from dialog template nIDTemplate, its controls and list items from the
    // dialog's resources; FALSE when a list item cannot be added.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
};
