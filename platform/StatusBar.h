#pragma once
// The status bar: the message pane with prompts and the idle text, and the lock-key indicators.

#include <string>
#include <vector>

#include "platform/ControlBar.h"
#include "platform/native/Desktop.h"

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, UINT dwStyle, UINT nID);
    // Pane 0 (ID_SEPARATOR) is the message pane; the lock keys' panes show their string while
    // the key's lock is on. Any other pane is the application's: its update handler sets its
    // text (CCmdUI::SetText), it takes no room while empty, and its string is its prompt and
    // tooltip, as a command's is.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    // The panes as they are now: the lock keys' as the locks are, the application's as their
    // update handlers say (at idle).
    void UpdatePanes(const platform::native::LockKeys& locks);

private:
    struct Pane {
        UINT id = 0;
        std::string text; // a lock key's, shown while it is on
    };
    std::vector<Pane> m_panes;
};
