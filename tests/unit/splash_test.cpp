/*
 * Checks the splash screen's centring arithmetic and its countdown as plain values, with no window
 * or real timer. A clock takes its timeout when built and is then ticked until it asks to close.
 */
#include "media/splash.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

TEST(SplashOrigin, CentresWithTheDivisionTruncatingTowardZero) {
    struct Case { int screen; std::int32_t size; int origin; };
    const Case cases[] = {{640, 400, 120}, {640, 641, 0},   // -0.5 toward zero
                          {640, 643, -1},  {1024, 1, 511}, {640, 640, 0},
                          {640, 0x10000 + 400, 120}};       // only the low 16 bits count
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " on " << c.screen);
        // 643 on 640 leaves -3, and -3 / 2 is -1; a shift or floor would give -2.
        EXPECT_EQ(SplashOrigin(c.screen, c.size), c.origin);
    }
}

TEST(SplashClock, ClosesOnTheTimeoutsTimerMessage) {
    struct Case { std::int32_t timeout; int closesOnTick; };  // 0: never
    const Case cases[] = {{1, 1}, {2, 2}, {5, 5}, {300, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        SplashClock clock(c.timeout);
        EXPECT_TRUE(clock.NeedsTimer());
        int closedOn = 0;
        // The bound lies past the longest timeout, 300, so a clock that never closes fails with
        // closedOn at 0 instead of looping forever.
        for (int tick = 1; tick <= 400 && closedOn == 0; ++tick)
            if (clock.Tick()) closedOn = tick;
        EXPECT_EQ(closedOn, c.closesOnTick);
    }
}

TEST(SplashClock, NoTimerWithoutTimeout) {
    SplashClock clock(0);
    EXPECT_FALSE(clock.NeedsTimer());
    EXPECT_FALSE(SplashClock(-1).NeedsTimer());
}

TEST(SplashClock, StopsCountingAtTheTimeout) {
    // Messages arriving after the close request change nothing.
    SplashClock clock(2);
    EXPECT_FALSE(clock.Tick());
    EXPECT_TRUE(clock.Tick());
    EXPECT_TRUE(clock.Tick());
}

}  // namespace
}  // namespace launcher
