/*
 * Translates CBRS_ALIGN_* bits into Qt's tool bar and dock areas. One table pairs each edge bit
 * with both Qt values, and the public functions differ in the column they pass to the two
 * templates as a member pointer. The default seam, for bars that need no more than docking, is
 * made here too.
 */
#include "platform/qt/bars/BarNative.h"

#include "platform/ControlBar.h"
#include "platform/qt/bars/BarSeam.h"

namespace platform::qt {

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

template <class Area> Area AreaOf(UINT alignment, Area Edge::*area, Area fallback) {
    // The table's order decides between several bits: left and right together give left.
    for (const Edge& e : kEdges)
        if (alignment & e.alignment)
            return e.*area;
    return fallback;
}

template <class Areas, class Area> Areas AreasOf(UINT alignments, Area Edge::*area) {
    // Starts with no flag set, so bits that name no edge give an empty set.
    Areas areas;
    for (const Edge& e : kEdges)
        if (alignments & e.alignment)
            areas |= e.*area;
    return areas;
}

} // namespace

BarNative::~BarNative() = default;

std::unique_ptr<native::Window> BarNative::MakeSeam() {
    return std::make_unique<BarSeam<native::BarWindow>>(*this);
}

Qt::ToolBarArea ToolBarAreaOf(UINT alignment, Qt::ToolBarArea fallback) {
    return AreaOf(alignment, &Edge::toolBarArea, fallback);
}

Qt::ToolBarAreas ToolBarAreasOf(UINT alignments) {
    return AreasOf<Qt::ToolBarAreas>(alignments, &Edge::toolBarArea);
}

Qt::DockWidgetArea DockAreaOf(UINT alignment, Qt::DockWidgetArea fallback) {
    return AreaOf(alignment, &Edge::dockArea, fallback);
}

Qt::DockWidgetAreas DockAreasOf(UINT alignments) {
    return AreasOf<Qt::DockWidgetAreas>(alignments, &Edge::dockArea);
}

} // namespace platform::qt
