// Command routing through message maps: the first entry of a map, or of its bases, that matches
// the command takes it.

#include "platform/CmdTarget.h"

BOOL CCmdTarget::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI) {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry& e : map->entries) {
            if (e.message != WM_COMMAND || e.code != nCode || nID < e.id || nID > e.lastId)
                continue;
            if (nCode == CN_UPDATE_COMMAND_UI) {
                if (!pCmdUI)
                    return FALSE;
                pCmdUI->m_nID = nID;
                e.thunk(*this, nID, reinterpret_cast<LPARAM>(pCmdUI));
                pCmdUI->m_bEnableChanged = true;
                return TRUE;
            }
            if (pCmdUI) // only asked whether a handler exists
                return TRUE;
            e.thunk(*this, nID, 0);
            return TRUE;
        }
    }
    return FALSE;
}

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static constexpr MessageMap kMap{nullptr, {}};
    return &kMap;
}
