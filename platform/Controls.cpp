// The controls are native windows of their classes; the operations are their messages.

#include "platform/Controls.h"

// Thin wrappers: each Create hands CreateEx a fixed window class name, and the combo box's queries
// go to the window as messages, with no copy of its state kept here.
BOOL CStatic::Create(std::string_view text, UINT dwStyle, const CRect& rect, CWnd* pParentWnd,
                     UINT nID) {
    return CreateEx(0, "STATIC", text, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::Create(std::string_view text, UINT dwStyle, const CRect& rect, CWnd* pParentWnd,
                     UINT nID) {
    return CreateEx(0, "BUTTON", text, dwStyle, rect, pParentWnd, nID);
}

BOOL CComboBox::Create(UINT dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, "COMBOBOX", {}, dwStyle, rect, pParentWnd, nID);
}

// The const_cast lets a const query go through SendMessage. CB_GETCURSEL gives CB_ERR (-1) when
// nothing is selected.
int CComboBox::GetCurSel() const {
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL));
}

int CComboBox::GetCount() const {
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT));
}
