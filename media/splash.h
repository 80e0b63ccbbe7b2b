// The splash window's arithmetic: where it goes and when it closes.
#pragma once

#include <cstdint>

namespace launcher {

// The window's origin on a screen: both sizes taken as 16-bit, the signed
// division truncating toward zero (a picture wider than the screen overhangs it).
int SplashOrigin(int screenSize, std::int32_t bitmapSize);

// Counts every timer message up to the time-out.
class SplashClock {
public:
    explicit SplashClock(std::int32_t timeoutSeconds) : timeout_(timeoutSeconds) {}

    // Whether a timer runs at all: 0 means the splash stays until clicked.
    bool NeedsTimer() const { return timeout_ > 0; }
    // One timer message; true when the splash is to close now.
    bool Tick();

private:
    std::int32_t timeout_;
    std::uint16_t secondsElapsed_ = 0;
};

}  // namespace launcher
