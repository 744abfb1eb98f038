// The status bar: what its panes are and say, from the resources and the update handlers; the
// native bar shows them.

#include "platform/StatusBar.h"

#include "platform/CommandStrings.h"
#include "platform/FrameWnd.h"
#include "platform/RunningResources.h"
#include "platform/WindowClasses.h"
#include "platform/native/Bars.h"

namespace native = platform::native;

namespace {

constexpr bool IsLockKeyIndicator(UINT id) {
    return id == ID_INDICATOR_CAPS || id == ID_INDICATOR_NUM || id == ID_INDICATOR_SCRL;
}

// What a pane's update handler says: its text, or nothing while it is disabled.
class PaneCmdUI : public CCmdUI {
public:
    void SetText(std::string_view text) override { m_text = std::string(text); }
    std::string m_text;
};

} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, UINT dwStyle, UINT nID) {
    // The CBRS_ bits describe the bar and are kept in m_dwStyle; they are masked out of the style
    // handed to the window.
    m_dwStyle = dwStyle & CBRS_ALL;
    return CWnd::CreateEx(0, platform::kStatusBarClass, {}, (dwStyle & ~CBRS_ALL) | WS_CHILD,
                          CRect(), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    auto* native = platform::SeamOf<native::StatusBarWindow>(this);
    // A null array is accepted with a count of 0, which gives a bar without panes.
    if (!native || (!lpIDArray && nIDCount > 0) || nIDCount < 0)
        return FALSE;
    const std::span<const UINT> ids(lpIDArray, static_cast<std::size_t>(nIDCount));
    // The panes are gathered here first, so an id without a string returns FALSE while m_panes and
    // the native bar still hold the earlier set.
    std::vector<native::StatusPane> panes;
    panes.reserve(ids.size());
    for (const UINT id : ids) {
        native::StatusPane& pane = panes.emplace_back();
        if (id == ID_SEPARATOR) {
            // The message pane: the idle text; prompts are shown over it as messages.
            pane.kind = native::StatusPane::Kind::Message;
            if (const auto idle = platform::AppString(AFX_IDS_IDLEMESSAGE))
                pane.text = std::string(*idle);
            continue;
        }
        const auto text = platform::AppString(id);
        if (!text)
            return FALSE;
        if (IsLockKeyIndicator(id)) {
            pane.kind = native::StatusPane::Kind::LockKey;
            pane.text = std::string(*text);
        } else {
            // The application's own pane: its string is a prompt and tooltip, as a command's.
            pane.kind = native::StatusPane::Kind::Own;
            pane.prompt = std::string(platform::PromptOf(*text));
            if (const auto tip = platform::ToolTipOf(*text))
                pane.tooltip = std::string(*tip);
        }
    }
    // From here nothing fails. Entry i of m_panes and pane i of the native bar are the same
    // indicator, and UpdatePanes relies on that shared index.
    m_panes.clear();
    for (std::size_t i = 0; i < ids.size(); ++i)
        m_panes.push_back({ids[i], panes[i].text});
    // The native panes must exist before UpdatePanes sets their texts by index.
    native->SetPanes(panes);
    // The locks are asked for at once, so a key already locked shows without waiting for an idle
    // update.
    native::LockKeys locks;
    native::QueryLockKeys(locks);
    UpdatePanes(locks);
    return TRUE;
}

// Sets each pane's text anew except the message pane's. With panes ID_SEPARATOR,
// ID_INDICATOR_CAPS, ID_INDICATOR_NUM and only Num Lock on, pane 0 is skipped, pane 1 is emptied
// and pane 2 gets its string.
void CStatusBar::UpdatePanes(const native::LockKeys& locks) {
    auto* native = platform::SeamOf<native::StatusBarWindow>(this);
    if (!native)
        return;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& pane = m_panes[i];
        bool on = false;
        switch (pane.id) {
        case ID_SEPARATOR:
            continue;
        case ID_INDICATOR_CAPS:
            on = locks.caps;
            break;
        case ID_INDICATOR_NUM:
            on = locks.num;
            break;
        case ID_INDICATOR_SCRL:
            on = locks.scroll;
            break;
        default: {
            PaneCmdUI ui;
            ui.m_nID = pane.id;
            ui.m_bEnabled = true;
            // The query goes to the parent window, whose routing finds the handler; the handler
            // answers by calling into ui.
            if (CWnd* owner = GetParent())
                owner->OnCmdMsg(pane.id, CN_UPDATE_COMMAND_UI, &ui);
            // The text shows only if both flags are set once the routing returns. Otherwise the
            // pane is emptied, which also removes what an earlier update left there.
            native->SetPaneText(static_cast<int>(i),
                                ui.m_bEnableChanged && ui.m_bEnabled ? ui.m_text : std::string());
            // Goes on with the next pane, past the lock-key line below the switch, which would
            // overwrite the text just set.
            continue;
        }
        }
        native->SetPaneText(static_cast<int>(i), on ? pane.text : std::string());
    }
}

// The frame's message goes to its status bar.
void CFrameWnd::SetMessageText(std::string_view text) {
    // The first child that is a status bar with a native window takes the message; without one the
    // text is dropped.
    for (CWnd* child : GetChildren())
        if (auto* bar = dynamic_cast<CStatusBar*>(child))
            if (auto* native = platform::SeamOf<native::StatusBarWindow>(bar)) {
                native->ShowMessage(text);
                return;
            }
}
