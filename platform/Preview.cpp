// The print preview's model: which pages are shown, the bar's buttons and the status line, as
// every realisation's preview window draws them.

#include <algorithm>
#include <string>

#include "platform/LayerStrings.h"
#include "platform/WinApp.h"
#include "platform/native/Preview.h"

namespace platform::native {

namespace {

// Returns a copy, because the view points into a CString that is gone when the statement ends.
std::string Layer(UINT nID) {
    return std::string(AfxLoadString(nID).View());
}

// The Close button's command string: its prompt, a line break, its tooltip.
std::string CloseCommand() {
    // Not the button's label, which is IDS_LAYER_PREVIEW_CLOSE. The layer's own table has no entry
    // for this id.
    return std::string(AfxLoadString(AFX_IDS_PREVIEW_CLOSE).View());
}

} // namespace

// A count of at least 1 keeps the range of Click's clamp valid, and a pagesShown of 1 or 2 is what
// its switch between the two relies on.
PreviewModel::PreviewModel(const PageGeometry& geometry, int pageCount, int pagesShown)
    : m_geometry(geometry), m_pageCount(std::max(1, pageCount)),
      m_pagesShown(pagesShown == 2 ? 2 : 1) {}

std::string PreviewModel::Text(Button button) const {
    switch (button) {
    case Button::Print:
        return Layer(IDS_LAYER_PREVIEW_PRINT);
    case Button::Next:
        return Layer(IDS_LAYER_PREVIEW_NEXT);
    case Button::Prev:
        return Layer(IDS_LAYER_PREVIEW_PREV);
    case Button::Pages:
        // The label names the view a click leads to, not the present one.
        return Layer(m_pagesShown == 2 ? IDS_LAYER_PREVIEW_ONE_PAGE : IDS_LAYER_PREVIEW_TWO_PAGES);
    case Button::ZoomIn:
        return Layer(IDS_LAYER_PREVIEW_ZOOM_IN);
    case Button::ZoomOut:
        return Layer(IDS_LAYER_PREVIEW_ZOOM_OUT);
    case Button::Close:
        return Layer(IDS_LAYER_PREVIEW_CLOSE);
    }
    return {};
}

bool PreviewModel::Enabled(Button button) const {
    switch (button) {
    case Button::Next:
        // Compares the last page drawn with the count. With two pages drawn of three, page 1 gives
        // 2 < 3 and can advance; page 2 gives 3 < 3 and cannot.
        return m_currentPage + PagesDrawn() - 1 < m_pageCount;
    case Button::Prev:
        return m_currentPage > 1;
    case Button::Pages:
        // Even a single page can be switched back from the two-page view, but nothing switches
        // while zoomed in.
        return m_zoom == 0 && (m_pageCount > 1 || m_pagesShown == 2);
    case Button::ZoomIn:
        return m_zoom < kMaxZoom;
    case Button::ZoomOut:
        return m_zoom > 0;
    case Button::Print:
    case Button::Close:
        return true;
    }
    return false;
}

std::string PreviewModel::Prompt(Button button) const {
    if (button != Button::Close)
        return {};
    const std::string command = CloseCommand();
    // Without a line break find returns npos, and the whole text is the prompt.
    return command.substr(0, command.find('\n'));
}

std::string PreviewModel::Tooltip(Button button) const {
    if (button != Button::Close)
        return {};
    const std::string command = CloseCommand();
    const auto newline = command.find('\n');
    // The test is needed because npos + 1 wraps to 0, which would return the prompt as the
    // tooltip.
    return newline == std::string::npos ? std::string() : command.substr(newline + 1);
}

void PreviewModel::Hover(std::optional<Button> button) {
    m_hovered = button;
}

std::string PreviewModel::StatusText() const {
    // Only Close has a prompt, so the page numbers stay while the pointer is over another button.
    if (m_hovered) {
        std::string prompt = Prompt(*m_hovered);
        if (!prompt.empty())
            return prompt;
    }
    return PageText();
}

std::string PreviewModel::PageText() const {
    // Two pages drawn from page 3 of 3 would end at 4; the limit makes it 3, and the text for a
    // single page is used.
    const int last = std::min(m_pageCount, m_currentPage + PagesDrawn() - 1);
    const std::string current = std::to_string(m_currentPage);
    if (last > m_currentPage) {
        const std::string end = std::to_string(last);
        const std::string_view args[] = {current, end};
        return std::string(FormatString(IDS_LAYER_PREVIEW_PAGES, args).View());
    }
    const std::string_view args[] = {current};
    return std::string(FormatString(IDS_LAYER_PREVIEW_PAGE, args).View());
}

PreviewModel::Outcome PreviewModel::Click(Button button) {
    // A click on a disabled button changes nothing and keeps the preview open.
    if (!Enabled(button))
        return Outcome::Shown;
    switch (button) {
    case Button::Print:
        return Outcome::Print;
    case Button::Close:
        return Outcome::Close;
    case Button::Next:
        // Moves by one page even when two are shown, so pages 1-2 are followed by 2-3.
        ++m_currentPage;
        break;
    case Button::Prev:
        --m_currentPage;
        break;
    case Button::Pages:
        // Turns 1 into 2 and 2 into 1.
        m_pagesShown = 3 - m_pagesShown;
        m_switched = true;
        break;
    case Button::ZoomIn:
        ++m_zoom;
        break;
    case Button::ZoomOut:
        --m_zoom;
        break;
    }
    m_currentPage = std::clamp(m_currentPage, 1, m_pageCount);
    return Outcome::Shown;
}

} // namespace platform::native
