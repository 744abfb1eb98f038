#pragma once
// Dialog template units to pixels, from the dialog font's base units: the average width of its
// Latin letters and its height.

#include <cstdint>

#include "platform/Wnd.h"

namespace platform {

struct DialogBaseUnits {
    int x = 0; // average character width in pixels
    int y = 0; // character height in pixels
};

// a * b / c rounded half away from zero, without intermediate overflow.
constexpr int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    std::int64_t p = static_cast<std::int64_t>(a) * b;
    std::int64_t d = c;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    return static_cast<int>(p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d));
}

// The average width from the width of the 52 letters A-Z a-z, rounded as Windows does.
constexpr int AverageCharWidth(int widthOf52Letters) {
    return (widthOf52Letters / 26 + 1) / 2;
}

// x * base.x / 4 and y * base.y / 8, for positions and sizes alike.
constexpr CRect DialogUnitsToPixels(int x, int y, int cx, int cy, DialogBaseUnits base) {
    const int left = MulDiv(x, base.x, 4);
    const int top = MulDiv(y, base.y, 8);
    return {left, top, left + MulDiv(cx, base.x, 4), top + MulDiv(cy, base.y, 8)};
}

} // namespace platform
