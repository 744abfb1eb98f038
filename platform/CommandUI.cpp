#include "platform/CommandUI.h"

namespace platform {

namespace {

// Remembers whether an update handler set a check state, so that only those items check.
class LayerCmdUI : public CCmdUI {
public:
    void SetCheck(int nCheck) override {
        CCmdUI::SetCheck(nCheck);
        m_bCheckSet = true;
    }
    bool m_bCheckSet = false;
};

} // namespace

CommandUIState QueryCommandUI(CCmdTarget& target, UINT nID) {
    LayerCmdUI ui;
    ui.m_nID = nID;
    ui.m_bEnabled = true; // a handler that only checks leaves the command enabled
    target.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui);
    if (!ui.m_bEnableChanged)
        ui.m_bEnabled = target.OnCmdMsg(nID, CN_COMMAND, &ui) != FALSE;
    return {ui.m_bEnabled, ui.m_bCheckSet, ui.m_nCheck};
}

bool ExecuteCommand(CWnd& frame, UINT nID) {
    if (!frame.GetSafeHwnd() || !QueryCommandUI(frame, nID).enabled)
        return false;
    frame.SendMessage(WM_COMMAND, nID, 0);
    return true;
}

} // namespace platform
