#include "platform/qt/BarNative.h"

#include "platform/ControlBar.h"

namespace platform::native {

UINT BarStyleOf(const CWnd& owner) {
    auto* bar = dynamic_cast<const CControlBar*>(&owner);
    return bar ? bar->GetBarStyle() : 0;
}

} // namespace platform::native
