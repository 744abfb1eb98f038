#pragma once
// What the native sides of all control bars share: docking at the edges their alignment allows,
// or floating; the frame lays them out.

#include <memory>

#include <Qt>

#include "platform/native/Bars.h"
#include "platform/qt/window/NativeWindow.h"

namespace platform::qt {

// A control bar docks in a frame: at an edge its alignment allows, or floating.
class BarNative : public NativeWindow {
public:
    using NativeWindow::NativeWindow;
    ~BarNative() override;
    void ApplyCreateGeometry(const native::Rect&) override {} // the frame lays bars out
    // CBRS_ALIGN_* bits: the edges the bar may dock at (0: not dockable).
    virtual void SetDockable(UINT alignments) { (void)alignments; }
    // Docks at the edge named by one CBRS_ALIGN_* bit.
    virtual void Dock(UINT alignment) { (void)alignment; }
    virtual bool IsFloating() const { return false; }

protected:
    std::unique_ptr<native::Window> MakeSeam() override;
};

// The Qt areas of CBRS_ALIGN_* bits: of one edge, the first that the bits name (top, bottom,
// left, right), or the fallback when they name none; of several, all that they name.
Qt::ToolBarArea ToolBarAreaOf(UINT alignment, Qt::ToolBarArea fallback);
Qt::ToolBarAreas ToolBarAreasOf(UINT alignments);
Qt::DockWidgetArea DockAreaOf(UINT alignment, Qt::DockWidgetArea fallback);
Qt::DockWidgetAreas DockAreasOf(UINT alignments);

} // namespace platform::qt
