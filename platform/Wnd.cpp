// CWnd's message path: every message through WindowProc, the message maps, the default handling
// of the message being handled; and what is made of it (the dialog items' messages, the texts).

#include "platform/Wnd.h"

#include <utility>

#include "platform/FrameWnd.h"

// Carries a message from SendMessage through WindowProc to OnWndMsg, which looks for a handler in
// the message maps or passes WM_COMMAND on to OnCommand. What no handler takes ends in
// DefWindowProc. While a message is being handled m_current points to it, so that a handler can
// call Default for the standard treatment.
const MessageMap* CWnd::GetThisMessageMap() {
    static constexpr MessageMap kMap{&CCmdTarget::GetThisMessageMap, {}};
    return &kMap;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

// The search starts at the parent, so a frame does not find itself.
CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(p))
            return frame;
    return nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_window)
        return 0;
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* item = GetDlgItem(nID);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

void CWnd::SetWindowText(std::string_view text) {
    // The address of a local view is enough, since the message is handled before SendMessage
    // returns.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&text));
}

void CWnd::GetWindowText(CString& text) const {
    text = CString();
    const_cast<CWnd*>(this)->SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&text));
}

CString CWnd::GetWindowText() const {
    CString text;
    GetWindowText(text);
    return text;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const CurrentMessage current{message, wParam, lParam};
    // Handlers may send further messages to the same window. Restoring the outer message
    // afterwards makes a later Default act on it again. The object has to outlive its handlers,
    // because m_current is written once they return.
    const CurrentMessage* saved = std::exchange(m_current, &current);
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    m_current = saved;
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        // A command nobody takes counts as unhandled and goes on to DefWindowProc.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    const MessageEntry* e =
        FindEntry([message](const MessageEntry& entry) { return entry.message == message; });
    if (!e)
        return FALSE;
    const LRESULT result = e->thunk(*this, wParam, lParam);
    if (pResult)
        *pResult = result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The id is the low word, the code the high word: 0x03000065 from a control is id 101 with
    // code 0x300.
    const UINT nID = LoWord(wParam);
    // Menus and accelerators name no control; their code is the command's.
    const UINT nCode = lParam == 0 ? CN_COMMAND : HiWord(wParam);
    return OnCmdMsg(nID, nCode, nullptr);
}

// Uses the message's original parameters, whatever the handler did with its own arguments. Outside
// a message it returns 0.
LRESULT CWnd::Default() {
    if (!m_current)
        return 0;
    return DefWindowProc(m_current->message, m_current->wParam, m_current->lParam);
}

// The default result for WM_CREATE is 0, which lets creation go on; -1 would make CreateEx destroy
// the window.
int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}

void CWnd::OnDestroy() {
    Default();
}

void CWnd::OnClose() {
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    return DefaultControlColours(pDC, nCtlColor);
}
