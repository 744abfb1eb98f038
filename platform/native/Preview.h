#pragma once
// The print preview as the layer keeps it: the pages, the page shown first, one page or two side
// by side, the zoom, the bar's buttons with their texts and whether they may be clicked, and the
// status line. A realisation's preview window only draws it (Dialogs::RunPreview) and hands the
// person's clicks and pointer to it; a test drives it the same way.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/native/Print.h"

namespace platform::native {

class PreviewModel {
public:
    enum class Button : std::uint8_t { Print, Next, Prev, Pages, ZoomIn, ZoomOut, Close };
    static constexpr Button kButtons[] = {Button::Print, Button::Next,   Button::Prev,
                                          Button::Pages, Button::ZoomIn, Button::ZoomOut,
                                          Button::Close};
    static constexpr int kMaxZoom = 2; // the fit, twice and four times it

    // pagesShown: 2 for two pages side by side, else one.
    PreviewModel(const PageGeometry& geometry, int pageCount, int pagesShown);

    const PageGeometry& Geometry() const { return m_geometry; }
    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }
    // One or two, as chosen; the pages drawn side by side now: one while zoomed in.
    int PagesShown() const { return m_pagesShown; }
    int PagesDrawn() const { return m_zoom > 0 ? 1 : m_pagesShown; }
    bool PagesSwitched() const { return m_switched; }
    int Zoom() const { return m_zoom; } // 0: the whole page(s) in the window

    // With its "&" for the mnemonic.
    std::string Text(Button button) const;
    bool Enabled(Button button) const;
    // The prompt and tooltip of the button's command (Close's only).
    std::string Prompt(Button button) const;
    std::string Tooltip(Button button) const;

    // The pointer rests on a button (none: on nothing). The status line shows its prompt, else
    // the pages shown ("Page 2", "Pages 1-2").
    void Hover(std::optional<Button> button);
    std::string StatusText() const;

    enum class Outcome : std::uint8_t { Shown, Print, Close };
    // A click on an enabled button; Print and Close end the preview.
    Outcome Click(Button button);

private:
    std::string PageText() const;

    PageGeometry m_geometry;
    int m_pageCount;
    int m_currentPage = 1;
    int m_pagesShown;
    bool m_switched = false;
    int m_zoom = 0;
    std::optional<Button> m_hovered;
};

} // namespace platform::native
