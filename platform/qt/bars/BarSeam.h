#pragma once
// A control bar as the seam has it: docking for one of the seam's bar interfaces I.

#include "platform/native/Bars.h"
#include "platform/qt/bars/BarNative.h"
#include "platform/qt/window/WindowSeam.h"

namespace platform::qt {

template <class I> class BarSeam : public WindowSeam<I> {
public:
    explicit BarSeam(BarNative& bar) : WindowSeam<I>(bar), m_bar(bar) {}
    void SetDockable(std::uint32_t edges) override { m_bar.SetDockable(edges); }
    void Dock(std::uint32_t edge) override { m_bar.Dock(edge); }
    bool IsFloating() const override { return m_bar.IsFloating(); }

private:
    BarNative& m_bar;
};

} // namespace platform::qt
