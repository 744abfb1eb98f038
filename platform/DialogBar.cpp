// A dialog bar: its window and controls from the template, over the seam's dialog bar window
// (native/Bars.h), and its keys.

#include "platform/DialogBar.h"

#include <algorithm>
#include <vector>

#include "platform/Controls.h"
#include "platform/DialogTemplate.h"
#include "platform/RunningResources.h"
#include "platform/WindowClasses.h"
#include "platform/native/Bars.h"
#include "platform/native/Window.h"

namespace {

// The direct child of bar that wnd is or lies in.
CWnd* ChildOf(CDialogBar& bar, CWnd* wnd) {
    // Climbs until the next parent up is the bar. The result is null for a null wnd, for the bar
    // itself and for a window outside it, because the climb then runs off the top.
    while (wnd && wnd->GetParent() != &bar)
        wnd = wnd->GetParent();
    return wnd;
}

// A child without a native window is no stop, so HandleDialogKey can call Seam()->Focus on a stop
// without checking for null.
bool IsTabStop(const CWnd& child) {
    const platform::native::Window* native = child.Seam();
    return (child.GetStyle() & WS_TABSTOP) && child.IsWindowVisible() && native &&
           native->IsEnabled();
}

} // namespace

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    const res::DialogTemplate* dialog =
        platform::FindResource(&res::ResourceSet::dialogs, nIDTemplate);
    if (!dialog)
        return FALSE;
    m_dwStyle = nStyle & CBRS_ALL;
    // The template may describe a popup with a caption; those bits are taken out because the bar
    // lives as a child inside pParentWnd.
    const UINT style = (dialog->style & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(dialog->exStyle, platform::kDialogBarClass, dialog->caption,
                        style | WS_VISIBLE, CRect(), pParentWnd, nID))
        return FALSE;
    auto* window = platform::SeamOf<platform::native::DialogBarWindow>(this);
    if (!window)
        return FALSE;
    const platform::BuiltTemplate built = platform::BuildFromTemplate(*this, *dialog, m_controls);
    window->SetClientSize(built.width, built.height);
    // The window and whatever controls were made stay when a list item fails.
    return built.complete ? TRUE : FALSE;
}

BOOL CDialogBar::HandleDialogKey(CWnd* target, const platform::native::KeyStroke& key) {
    const platform::native::Modifiers& mods = key.modifiers;
    if (key.vk == VK_TAB && !mods.ctrl && !mods.alt) {
        // Gathered afresh at each key press, so a child just hidden, shown, enabled or disabled
        // counts correctly at once. The tab order is the order of GetChildren.
        std::vector<CWnd*> stops;
        for (CWnd* child : GetChildren())
            if (IsTabStop(*child))
                stops.push_back(child);
        // Tab is used up even when there is nowhere to go.
        if (stops.empty())
            return TRUE;
        const bool back = mods.shift;
        const auto at = std::find(stops.begin(), stops.end(), ChildOf(*this, target));
        std::size_t next = 0;
        if (at != stops.end()) {
            const std::size_t i = static_cast<std::size_t>(at - stops.begin());
            // Wraps at both ends. Adding the size before taking 1 away keeps the unsigned index
            // from passing below zero: with 3 stops, going back from 0 gives (0 + 3 - 1) % 3 = 2.
            next = back ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
        } else if (back) {
            // When the focus is on no stop, Shift+Tab enters at the last one, while Tab keeps the
            // 0 set above and enters at the first.
            next = stops.size() - 1;
        }
        stops[next]->Seam()->Focus(back ? platform::native::FocusBy::BackTab
                                        : platform::native::FocusBy::Tab);
        return TRUE;
    }
    // Enter and Esc count only without modifiers; with one held, the key is left to the caller.
    if (mods != platform::native::Modifiers{})
        return FALSE;
    UINT id = 0;
    if (key.vk == VK_RETURN) {
        // The default push button's command; IDOK when there is none.
        id = IDOK;
        for (CWnd* child : GetChildren())
            if (dynamic_cast<CButton*>(child) &&
                (child->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                id = child->GetDlgCtrlID();
    } else if (key.vk == VK_ESCAPE) {
        id = IDCANCEL;
    } else {
        return FALSE;
    }
    // The id need not belong to a control: IDOK or IDCANCEL is sent without a button too, with a
    // null handle in lParam.
    CWnd* button = GetDlgItem(static_cast<int>(id));
    SendMessage(WM_COMMAND, MakeWParam(id, BN_CLICKED),
                reinterpret_cast<LPARAM>(button ? button->GetSafeHwnd() : nullptr));
    return TRUE;
}
