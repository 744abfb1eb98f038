// Dialog units: the layer's arithmetic, no windows.

#include <gtest/gtest.h>

#include "platform/DialogUnits.h"

namespace {

using platform::DialogBaseUnits;
using platform::DialogUnitsToPixels;

TEST(DialogUnits, TurnIntoPixelsByTheFontsBaseUnits) {
    struct Case {
        const char* name;
        int x, y, cx, cy;
        DialogBaseUnits base;
        CRect pixels;
    };
    const Case cases[] = {
        {"the usual Windows dialog font", 4, 8, 383, 21, {6, 13}, {6, 13, 581, 47}},
        {"rounded half up", 1, 1, 1, 1, {6, 12}, {2, 2, 4, 4}},
        {"below one half: down", 1, 1, 1, 1, {5, 3}, {1, 0, 2, 0}},
        {"negative positions", -4, -8, 4, 8, {7, 15}, {-7, -15, 0, 0}},
        {"zero size", 10, 10, 0, 0, {7, 15}, {18, 19, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DialogUnitsToPixels(c.x, c.y, c.cx, c.cy, c.base), c.pixels);
    }
    // The average width from the extent of the 52 Latin letters, as Windows rounds it.
    EXPECT_EQ(platform::AverageCharWidth(312), 6);
    EXPECT_EQ(platform::AverageCharWidth(337), 6);
    EXPECT_EQ(platform::AverageCharWidth(338), 7);
}

} // namespace
