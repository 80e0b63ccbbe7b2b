/*
 * Sizes and positions for the main window are worked out here without any state, and the
 * dialog-unit conversions all round through one shared routine so that they can undo each other.
 */
#include "ui/layout.h"

#include <initializer_list>

#include "media/dpi_scale.h"

namespace launcher {

int ScaleDelta(int size, int percent) {
    return static_cast<int>(size / 100.0 * (percent - 100));
}

int CentredOrigin(int screen, int size) { return (screen - size) / 2; }

int ListItemHeight(int textHeight, std::int16_t mainWindowFont) {
    // Any value other than 2, 3 or 4 keeps factor 8, which leaves the height unchanged.
    int factor = 8;
    switch (mainWindowFont) {
    case 2: factor = 10; break;
    case 3: factor = 12; break;
    case 4: factor = 18; break;
    }
    return static_cast<int>(textHeight / 8.0 * factor);
}

int MulDivRounded(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t divisor = c;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // With the divisor now positive, half of it is added away from zero: -7 × 1 ÷ 2 gives (-7 - 1)
    // / 2 = -4.
    const std::int64_t half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

int DialogUnitsToPixels(int units, int base, int divisor) { return MulDivRounded(units, base, divisor); }

int PixelsToDialogUnits(int pixels, int base, int divisor) {
    if (base <= 0) return pixels;
    const int nearest = MulDivRounded(pixels, divisor, base);
    // With a base above the divisor every unit has pixels of its own; the
    // nearest guess is at most one unit off the one that made these pixels.
    for (int units : {nearest, nearest - 1, nearest + 1})
        if (DialogUnitsToPixels(units, base, divisor) == pixels) return units;
    // With base 7 and divisor 4, 3 pixels match no unit (1 gives 2, 2 gives 4), so 2 is returned.
    return nearest;
}

int DesignLengthAtDpi(int pixels, int baseNow, int baseAtDesign, int divisor, int dpi) {
    const int units = PixelsToDialogUnits(pixels, baseNow, divisor);
    return ScaleToDpi(DialogUnitsToPixels(units, baseAtDesign, divisor), dpi);
}

}  // namespace launcher
