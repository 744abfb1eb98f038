// Command routing through message maps: the first entry of a map, or of its bases, that matches
// the command takes it.

#include "platform/CmdTarget.h"

BOOL CCmdTarget::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) {
    const MessageEntry* e = FindEntry([&](const MessageEntry& entry) {
        return entry.message == WM_COMMAND && entry.code == nCode && nID >= entry.id &&
               nID <= entry.lastId;
    });
    if (!e)
        return FALSE;
    if (nCode == CN_UPDATE_COMMAND_UI) {
        if (!pCmdUI)
            return FALSE;
        pCmdUI->m_nID = nID;
        e->thunk(*this, nID, reinterpret_cast<LPARAM>(pCmdUI));
        pCmdUI->m_bEnableChanged = true;
        return TRUE;
    }
    if (pCmdUI) // only asked whether a handler exists
        return TRUE;
    e->thunk(*this, nID, 0);
    return TRUE;
}

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static constexpr MessageMap kMap{nullptr, {}};
    return &kMap;
}
