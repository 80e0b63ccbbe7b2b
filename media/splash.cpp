/*
 * Centres a picture along one screen axis and counts timer ticks up to a limit.
 */
#include "media/splash.h"

namespace launcher {

int SplashOrigin(int screenSize, std::int32_t bitmapSize) {
    const auto screen = static_cast<std::int16_t>(screenSize);
    const auto size = static_cast<std::int16_t>(bitmapSize & 0xFFFF);
    return static_cast<std::int16_t>((screen - size) / 2);
}

bool SplashClock::Tick() {
    // The count stops at timeout_: with 3, the third call and later ones return true.
    if (static_cast<std::int32_t>(secondsElapsed_) < timeout_) ++secondsElapsed_;
    return static_cast<std::int32_t>(secondsElapsed_) == timeout_;
}

}  // namespace launcher
