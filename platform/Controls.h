#pragma once
// Child controls; their behaviour is the native control's, reached through messages.

#include "platform/Wnd.h"

class CStatic : public CWnd {
public:
    BOOL Create(std::string_view text, UINT dwStyle, const CRect& rect, CWnd* pParentWnd,
                UINT nID = 0xFFFF);
};

class CButton : public CWnd {
public:
    BOOL Create(std::string_view text, UINT dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID);
};

class CComboBox : public CWnd {
public:
    BOOL Create(UINT dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID);
    // Selects and shows item nSelect (-1: none); no CBN_SELCHANGE follows.
    int SetCurSel(int nSelect) {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
    }
    int GetCurSel() const;
    int GetCount() const;
};

// Message parameters that carry texts: CB_ADDSTRING takes a std::string_view* in lParam;
// WM_SETTEXT a std::string_view*; WM_GETTEXT and CB_GETLBTEXT a CString* to fill.
