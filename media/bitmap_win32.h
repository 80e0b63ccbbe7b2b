// A .BMP file turned into a bitmap for the display.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/handles.h"

namespace launcher {

// Palette pictures of 1 to 8 bits only; every failure gives an empty bitmap
// and shows nothing (the callers have their own messages). The name is UTF-8; width and height
// are meaningful only when a bitmap comes back.
fw::Bitmap LoadBitmapFile(const std::string& fileName, std::int32_t& width,
                          std::int32_t& height) noexcept;

// Copies the sourceWidth x sourceHeight pixels at the bitmap's top left corner
// into the destination rectangle of dc: pixel for pixel when the sizes match,
// else stretched with HALFTONE (averaged, not dropped rows and columns).
void PaintBitmap(HDC dc, HBITMAP bitmap, const RECT& destination, int sourceWidth,
                 int sourceHeight) noexcept;

}  // namespace launcher
