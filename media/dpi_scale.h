// How lengths made for a 96-DPI screen grow on a denser one: pictures, the
// main window's layout, list margins and rules.
#pragma once

namespace launcher {

// The DPI authors draw their pictures for, and the one where nothing is scaled.
constexpr int kDesignDpi = 96;

// A length made for 96 DPI, at `dpi`: truncated toward zero. The arithmetic is
// in whole numbers, so 96 DPI gives every length back exactly. A DPI of 0 or
// less (a system that answers nothing) counts as 96.
int ScaleToDpi(int length, int dpi);

// A length drawn at fromDpi, redrawn at toDpi (the window moved to another
// monitor); truncated toward zero, and unchanged when either DPI is unknown.
int RescaleDpi(int length, int fromDpi, int toDpi);

// A rule's pen width made for 96 DPI: scaled, but never thinner than 1.
int ScaleLineWidth(int width, int dpi);

}  // namespace launcher
