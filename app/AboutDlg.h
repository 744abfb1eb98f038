#pragma once
// The About box, on dialog template 100.

#include "platform/Dialog.h"
#include "res/Resources.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
