/*
 * Translates the control bars' alignment flags into Qt's toolbar and dock areas. All four
 * conversions go through the one table kEdges, so that toolbars and dock widgets agree on what an
 * edge is.
 */
#include "platform/qt/BarNative.h"

#include "platform/ControlBar.h"

namespace platform::native {

namespace {

struct Edge {
    UINT alignment;
    Qt::ToolBarArea toolBarArea;
    Qt::DockWidgetArea dockArea;
};

constexpr Edge kEdges[] = {
    {CBRS_ALIGN_TOP, Qt::TopToolBarArea, Qt::TopDockWidgetArea},
    {CBRS_ALIGN_BOTTOM, Qt::BottomToolBarArea, Qt::BottomDockWidgetArea},
    {CBRS_ALIGN_LEFT, Qt::LeftToolBarArea, Qt::LeftDockWidgetArea},
    {CBRS_ALIGN_RIGHT, Qt::RightToolBarArea, Qt::RightDockWidgetArea},
};

} // namespace

// With several flags set the table's order decides: top and left together give the top area. The
// fallback serves when no flag matches.
Qt::ToolBarArea ToolBarAreaOf(UINT alignment, Qt::ToolBarArea fallback) {
    for (const Edge& e : kEdges)
        if (alignment & e.alignment)
            return e.toolBarArea;
    return fallback;
}

// Gathers all matches instead of the first; without a match the set is empty, as there is no
// fallback.
Qt::ToolBarAreas ToolBarAreasOf(UINT alignments) {
    Qt::ToolBarAreas areas;
    for (const Edge& e : kEdges)
        if (alignments & e.alignment)
            areas |= e.toolBarArea;
    return areas;
}

Qt::DockWidgetArea DockAreaOf(UINT alignment, Qt::DockWidgetArea fallback) {
    for (const Edge& e : kEdges)
        if (alignment & e.alignment)
            return e.dockArea;
    return fallback;
}

Qt::DockWidgetAreas DockAreasOf(UINT alignments) {
    Qt::DockWidgetAreas areas;
    for (const Edge& e : kEdges)
        if (alignments & e.alignment)
            areas |= e.dockArea;
    return areas;
}

// A window that is not a control bar has style 0.
UINT BarStyleOf(const CWnd& owner) {
    auto* bar = dynamic_cast<const CControlBar*>(&owner);
    return bar ? bar->GetBarStyle() : 0;
}

} // namespace platform::native
