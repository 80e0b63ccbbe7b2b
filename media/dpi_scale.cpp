#include "media/dpi_scale.h"

#include <cstdint>

namespace launcher {

int RescaleDpi(int length, int fromDpi, int toDpi) {
    if (fromDpi <= 0 || toDpi <= 0 || fromDpi == toDpi) return length;
    // C++ division truncates toward zero; 64 bits hold any length times any DPI.
    return static_cast<int>(static_cast<std::int64_t>(length) * toDpi / fromDpi);
}

int ScaleToDpi(int length, int dpi) { return RescaleDpi(length, kDesignDpi, dpi); }

int ScaleLineWidth(int width, int dpi) {
    const int scaled = ScaleToDpi(width, dpi);
    return scaled < 1 ? 1 : scaled;
}

}  // namespace launcher
