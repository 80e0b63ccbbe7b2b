// Draws a laid-out list line into the list's device context.
#pragma once

#include <windows.h>

#include "startup/unicode.h"
#include "ui/line_format.h"

namespace launcher {

// The item rectangle as the line format sees it: 16-bit edges.
ItemRect ToItemRect(const RECT& rect) noexcept;

// Expects the DC as the list prepared it: the item filled, the text colour of
// the item's state, the background mode transparent. A column's own colour
// applies only while the item is not selected; the DC's text colour and pen
// are as they were when this returns. The texts are in `encoding`.
void DrawLineLayout(HDC dc, const LineLayout& layout, bool selected, TextEncoding encoding) noexcept;

}  // namespace launcher
