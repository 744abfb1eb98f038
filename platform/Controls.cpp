// The controls are native windows of their classes; the operations are their messages.

#include "platform/Controls.h"

#include "platform/native/Controls.h"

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

int CComboBox::GetCurSel() const {
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL));
}

int CComboBox::GetCount() const {
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT));
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = platform::SeamOf<platform::native::ComboBoxWindow>(this);
    if (!box || dynamic_cast<platform::native::OwnMessages*>(box))
        return CWnd::DefWindowProc(message, wParam, lParam);
    const auto err = static_cast<LRESULT>(static_cast<int>(CB_ERR));
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const bool inList = index >= 0 && index < box->Count();
    switch (message) {
    case CB_ADDSTRING:
        return lParam ? box->AddItem(*reinterpret_cast<const std::string_view*>(lParam)) : err;
    case CB_GETCOUNT:
        return box->Count();
    case CB_GETCURSEL:
        return box->Chosen() < 0 ? err : box->Chosen();
    case CB_SETCURSEL:
        box->Choose(inList ? index : -1);
        return inList ? index : err;
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
        if (!inList)
            return err;
        std::string text = box->Item(index);
        const auto length = static_cast<LRESULT>(text.size());
        if (message == CB_GETLBTEXT && lParam)
            *reinterpret_cast<CString*>(lParam) = CString(std::move(text));
        return length;
    }
    case WM_SETTEXT:
        // A list without a field shows only its items.
        if (!box->IsEditable())
            return err;
        return CWnd::DefWindowProc(message, wParam, lParam);
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
