#include "ui/layout.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

TEST(ScaleDelta, TruncatesTowardZero) {
    struct Case { int size, percent, delta; };
    const Case cases[] = {{346, 100, 0},  {346, 150, 173}, {346, 75, -86},  // -86.5 toward zero
                          {300, 120, 60}, {300, 80, -60},  {300, 50, -150},
                          {300, 300, 600}, {345, 101, 3}};  // 3.45
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " px at " << c.percent << " %");
        EXPECT_EQ(ScaleDelta(c.size, c.percent), c.delta);
    }
}

TEST(CentredOrigin, TruncatesTowardZeroAndGoesNegativeForLargeWindows) {
    struct Case { int screen, size, origin; };
    const Case cases[] = {{1024, 346, 339}, {1024, 347, 338}, {640, 641, 0},  // -0.5 toward zero
                          {640, 643, -1},   {640, 700, -30},  {640, 640, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " on " << c.screen);
        EXPECT_EQ(CentredOrigin(c.screen, c.size), c.origin);
    }
}

TEST(ListItemHeight, ScalesByTheLayoutsPointSize) {
    struct Case { int textHeight; std::int16_t font; int height; };
    const Case cases[] = {{16, 1, 16}, {16, 2, 20}, {16, 3, 24}, {16, 4, 36},
                          {13, 1, 13}, {13, 2, 16}, {13, 3, 19}, {13, 4, 29},
                          {16, 7, 16}, {16, 0, 16}, {16, -3, 16}};  // other values: as 1
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.textHeight << " px, font " << c.font);
        EXPECT_EQ(ListItemHeight(c.textHeight, c.font), c.height);
    }
}

}  // namespace
}  // namespace launcher
