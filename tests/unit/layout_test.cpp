/*
 * Checks the integer arithmetic behind window and list layout: growing a size by a percentage,
 * centring, row heights, and conversion between pixels and dialog units. The rounding differs by
 * function and the cases pin it down: the first three truncate toward zero, while the dialog unit
 * functions round to the nearest value. DesignLengthAtDpi chains those conversions with DPI
 * scaling.
 */
#include "ui/layout.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

// The change is computed from percent - 100 and then cut: 346 * -25 / 100 is -86.5 and gives -86.
// Cutting the scaled size first would give 259 - 346 = -87.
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

// Half of 1024 - 347 = 677 is 338.5 and gives 338. A right shift would not do for negative values,
// because it would normally turn -1 into -1 instead of 0.
TEST(CentredOrigin, TruncatesTowardZeroAndGoesNegativeForLargeWindows) {
    struct Case { int screen, size, origin; };
    const Case cases[] = {{1024, 346, 339}, {1024, 347, 338}, {640, 641, 0},  // -0.5 toward zero
                          {640, 643, -1},   {640, 700, -30},  {640, 640, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " on " << c.screen);
        EXPECT_EQ(CentredOrigin(c.screen, c.size), c.origin);
    }
}

// Fonts 2, 3 and 4 multiply the text height by 1.25, 1.5 and 2.25, and fractions are dropped: 13 *
// 2.25 = 29.25 gives 29.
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

namespace launcher {
namespace {

// Follows the Win32 MulDiv function, including its result of -1 for a zero divisor. 210 * 7 / 4 is
// 367.5 and becomes 368.
TEST(MulDivRounded, RoundsHalfAwayFromZero) {
    struct Case { int a, b, c, result; };
    const Case cases[] = {{10, 7, 4, 18},   {210, 7, 4, 368}, {-33, 13, 8, -54},  // -53.625
                          {5, 3, 2, 8},     {-5, 3, 2, -8},   {5, 3, -2, -8},
                          {1, 1, 3, 0},     {2, 1, 3, 1},     {5, 1, 0, -1}};     // no divisor
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(MulDivRounded(c.a, c.b, c.c), c.result);
    }
}

// Inverts DialogUnitsToPixels by computing pixels * divisor / base: 18 * 4 / 7 is 10.29 and gives
// 10 units, and 10 * 7 / 4 = 17.5 rounds back to 18.
TEST(PixelsToDialogUnits, FindsTheUnitsThatMadeThePixels) {
    struct Case { int pixels, base, divisor, units; };
    const Case cases[] = {{18, 7, 4, 10},   {368, 7, 4, 210}, {525, 10, 4, 210},
                          {16, 13, 8, 10},  {208, 13, 8, 128}, {-54, 13, 8, -33},
                          {0, 7, 4, 0},
                          {17, 7, 4, 10}};  // 16 and 18 are made, 17 is not: the nearest
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " px, base " << c.base << " / " << c.divisor);
        EXPECT_EQ(PixelsToDialogUnits(c.pixels, c.base, c.divisor), c.units);
        // No whole unit makes 17 pixels, so the way back gives 18 and cannot be compared.
        if (c.pixels != 17) {
            EXPECT_EQ(DialogUnitsToPixels(c.units, c.base, c.divisor), c.pixels);
        }
    }
}

// The figures are the main window's list under Wine: 10 x 19 base units at
// 144 DPI, 7 x 13 at 96.
TEST(DesignLengthAtDpi, PlacesWhatTheFontPutsWhereTheScaledPictureExpectsIt) {
    // The pixels become units with the current base, then pixels with the base at 96 DPI, and
    // these are scaled by the DPI. For the first row, 25 * 4 / 10 = 10 units, 10 * 7 / 4 rounds to
    // 18, and 18 * 144 / 96 = 27. The detour matters because a base that goes from 7 to 10 grows
    // by less than the 1.5 of the screen.
    struct Case { int pixels, baseNow, baseAtDesign, divisor, dpi, placed; };
    const Case cases[] = {{25, 10, 7, 4, 144, 27},    // 10 units: 18 px at 96
                          {525, 10, 7, 4, 144, 552},  // 210 units: 368 px at 96
                          {24, 19, 13, 8, 144, 24},   {304, 19, 13, 8, 144, 312},
                          {-78, 19, 13, 8, 144, -81}, // -33 units: -54 px at 96
                          {18, 7, 7, 4, 96, 18},      {368, 7, 7, 4, 96, 368}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " px at " << c.dpi << " DPI");
        EXPECT_EQ(DesignLengthAtDpi(c.pixels, c.baseNow, c.baseAtDesign, c.divisor, c.dpi), c.placed);
    }
}

}  // namespace
}  // namespace launcher
