#pragma once
// The status bar: the message pane with prompts and the idle text, and the lock-key indicators.

#include "platform/ControlBar.h"

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, UINT dwStyle, UINT nID);
    // Pane 0 (ID_SEPARATOR) is the message pane; the others show their string while active.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
};
