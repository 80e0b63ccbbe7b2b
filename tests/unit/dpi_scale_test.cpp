/*
 * Checks the integer arithmetic that carries pixel lengths between screen densities, with 96 DPI
 * as the base. Fractions are dropped toward zero, and an unknown density leaves a length
 * unchanged. Line widths follow the same scaling but keep at least one pixel.
 */
#include "media/dpi_scale.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

// The result is length * dpi / 96: 33 * 100 / 96 is 34.375 and gives 34. Truncating toward zero
// makes a negative offset mirror its positive twin, as 7 and -7 show.
TEST(ScaleToDpi, GivesLengthsBackAt96AndTruncatesTowardZeroElsewhere) {
    struct Case { int length, dpi, scaled; };
    const Case cases[] = {{440, 96, 440},  {1, 96, 1},       {32767, 96, 32767},
                          {440, 144, 660}, {440, 192, 880},  {441, 120, 551},  // 551.25
                          {7, 144, 10},    {1, 144, 1},      {-7, 144, -10},   // -10.5 toward zero
                          {33, 100, 34},   {0, 192, 0},
                          {260, 0, 260},   {260, -5, 260}};  // no DPI known: as at 96
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " px at " << c.dpi << " DPI");
        EXPECT_EQ(ScaleToDpi(c.length, c.dpi), c.scaled);
    }
}

// Computes length * to / from, so 31 at 192 DPI becomes 31 * 144 / 192 = 23.25, cut to 23. A zero
// on either side returns the length untouched, which also avoids a division by zero.
TEST(RescaleDpi, MovesALengthFromOneDpiToAnother) {
    struct Case { int length, from, to, rescaled; };
    const Case cases[] = {{24, 144, 96, 16}, {16, 96, 144, 24}, {31, 192, 144, 23},  // 23.25
                          {-54, 96, 144, -81}, {660, 144, 144, 660},
                          {100, 0, 144, 100}, {100, 144, 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " px from " << c.from << " to " << c.to);
        EXPECT_EQ(RescaleDpi(c.length, c.from, c.to), c.rescaled);
    }
}

// A width that truncates to 0 is raised to 1, so a thin line stays visible below 96 DPI.
TEST(ScaleLineWidth, ScalesButNeverVanishes) {
    struct Case { int width, dpi, scaled; };
    const Case cases[] = {{1, 96, 1},  {10, 96, 10}, {1, 144, 1}, {3, 144, 4},  // 4.5
                          {1, 192, 2}, {10, 192, 20}, {1, 72, 1}};               // 0.75 would vanish
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px at " << c.dpi << " DPI");
        EXPECT_EQ(ScaleLineWidth(c.width, c.dpi), c.scaled);
    }
}

}  // namespace
}  // namespace launcher
