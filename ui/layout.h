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

}  // namespace launcher
