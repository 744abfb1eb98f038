#pragma once
// The state of a command before it runs, and running it: what the update handlers along the
// routing say, for menus, toolbar buttons and accelerators alike.

#include "platform/Wnd.h"

namespace platform {

// A command that no update handler answers is enabled exactly when some target has a handler
// for it.
struct CommandUIState {
    bool enabled = false;
    bool checkSet = false;
    int check = 0;
};
CommandUIState QueryCommandUI(CCmdTarget& target, UINT nID);
// Asks the update handlers, then sends WM_COMMAND to frame when the command is enabled.
bool ExecuteCommand(CWnd& frame, UINT nID);

} // namespace platform
