// Pixel arithmetic of the main window: fractions in floating point, whole
// pixels truncated toward zero.
#pragma once

#include <cstdint>

namespace launcher {

// How far an edge moves when a window `size` pixels wide or high is scaled to
// `percent` of it.
int ScaleDelta(int size, int percent);

// Where a window of `size` starts so that it is centred on `screen`; negative
// when it is larger than the screen.
int CentredOrigin(int screen, int size);

// The height of every list item: the default font's text height scaled by the
// point size of the layout that MainWindowFont picks (8, 10, 12 or 18 against 8).
int ListItemHeight(int textHeight, std::int16_t mainWindowFont);

// a × b ÷ c rounded half away from zero, as the system's MulDiv does it (and
// with it the dialog manager); -1 when c is 0.
int MulDivRounded(int a, int b, int c);

// The dialog manager turns a template's units into pixels with its font's
// base units: units × base ÷ 4 across, ÷ 8 down. These are the pixels for
// `units`, and the units whose pixels `pixels` are (the nearest when none is).
int DialogUnitsToPixels(int units, int base, int divisor);
int PixelsToDialogUnits(int pixels, int base, int divisor);

// Where the dialog manager placed something at `pixels` with baseNow, moved
// to where it lies at 96 DPI (baseAtDesign) scaled to `dpi`: the layout then
// grows exactly as the pictures do, whatever the font's metrics do.
int DesignLengthAtDpi(int pixels, int baseNow, int baseAtDesign, int divisor, int dpi);

}  // namespace launcher
