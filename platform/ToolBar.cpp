// The toolbar: what its buttons are, from the resources; the native bar shows them.

#include "platform/ToolBar.h"

#include "platform/CommandStrings.h"
#include "platform/CommandUI.h"
#include "platform/FrameWnd.h"
#include "platform/RunningResources.h"
#include "platform/WindowClasses.h"
#include "platform/native/Bars.h"
#include "platform/text/Cp932.h"

namespace native = platform::native;

namespace {

// At most maxChars characters of code page 932 text, cut at a character's end.
std::string_view CutToCharacters(std::string_view text, std::size_t maxChars) {
    // end counts bytes and chars counts characters. For one single-byte character, one double-byte
    // character and another single-byte one with maxChars 2, end goes 0, 1, 3, and the first three
    // bytes are returned. A lead byte with nothing after it counts as one byte, so end never
    // passes the size.
    std::size_t end = 0;
    for (std::size_t chars = 0; end < text.size() && chars < maxChars; ++chars)
        end += cp932::IsLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size()
                   ? 2
                   : 1;
    return text.substr(0, end);
}

} // namespace

BOOL CToolBar::CreateEx(CWnd* pParentWnd, UINT dwCtrlStyle, UINT dwStyle, const CRect&, UINT nID) {
    m_dwStyle = dwStyle & CBRS_ALL;
    // Only remembered here, like m_dwStyle above; LoadToolBar hands both to the native bar, so
    // they must be set before it runs.
    m_flat = (dwCtrlStyle & TBSTYLE_FLAT) != 0;
    return CWnd::CreateEx(0, platform::kToolBarClass, {}, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(),
                          pParentWnd, nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    auto* native = platform::SeamOf<native::ToolBarWindow>(this);
    // The toolbar and its bitmap are found under the same id, and both must exist.
    const res::Toolbar* toolbar = platform::FindResource(&res::ResourceSet::toolbars, nIDResource);
    const res::Image* bitmap = platform::FindResource(&res::ResourceSet::bitmaps, nIDResource);
    if (!native || !toolbar || !bitmap)
        return FALSE;
    std::vector<native::ToolButton> buttons;
    buttons.reserve(toolbar->items.size());
    for (const std::uint16_t id : toolbar->items) {
        native::ToolButton& button = buttons.emplace_back();
        button.id = id;
        // A separator keeps its place in buttons with nothing but its id, so positions match
        // toolbar->items.
        if (id == ID_SEPARATOR)
            continue;
        // An empty text leaves no tooltip where the command's string has none.
        if (const auto text = platform::AppString(id)) {
            button.prompt = std::string(platform::PromptOf(*text));
            // The tooltip is cut to 79 characters, not bytes, so a double-byte character is not
            // split.
            if (const auto tip = platform::ToolTipOf(*text))
                button.tooltip = std::string(CutToCharacters(*tip, 79));
        }
    }
    if (!native->Load(bitmap->data, toolbar->imageWidth, toolbar->imageHeight, buttons, m_flat,
                      (m_dwStyle & CBRS_TOOLTIPS) != 0, (m_dwStyle & CBRS_FLYBY) != 0))
        return FALSE;
    // Replaced only once the native bar has loaded, so a failed load leaves m_items as it was.
    // UpdateButtons below works from m_items and so has to come after this.
    m_items.assign(toolbar->items.begin(), toolbar->items.end());
    // Until the first idle update, a button is as enabled as its command is.
    if (CFrameWnd* frame = GetParentFrame())
        UpdateButtons(*frame);
    return TRUE;
}

void CToolBar::GetItemRect(int nIndex, CRect* lpRect) const {
    if (!lpRect)
        return;
    const auto* native = platform::SeamOf<native::ToolBarWindow>(this);
    const native::Rect r = native ? native->ItemRect(nIndex) : native::Rect{};
    *lpRect = CRect(r.left, r.top, r.right, r.bottom);
}

int CToolBar::GetCount() const {
    return static_cast<int>(m_items.size());
}

UINT CToolBar::GetItemID(int nIndex) const {
    // An index out of range gives 0, the same value as a separator, so a caller cannot tell the
    // two apart.
    return nIndex >= 0 && nIndex < GetCount() ? m_items[static_cast<std::size_t>(nIndex)] : 0;
}

// Asks target's routing about each command and passes the answer on by position; separators are
// skipped but still count in the index.
void CToolBar::UpdateButtons(CWnd& target) {
    auto* native = platform::SeamOf<native::ToolBarWindow>(this);
    if (!native)
        return;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == ID_SEPARATOR)
            continue;
        const platform::CommandUIState state = platform::QueryCommandUI(target, m_items[i]);
        // Whether a check was set goes along separately from its value, and the value is reduced
        // to on or off: 2 counts as on just as 1 does.
        native->SetButtonState(static_cast<int>(i),
                               {state.enabled, state.checkSet, state.check != 0});
    }
}
