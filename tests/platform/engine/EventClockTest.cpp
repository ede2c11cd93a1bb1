#include "platform/engine/EventClock.h"

#include <gtest/gtest.h>

using Platform::EventClock;

TEST(EventClock, StampsKeepTheirSpacingOnTheEngineClockAndNeverLieAfterTheirArrival)
{
    EventClock clock;
    // The first event arrives 8 ms after its stamp of 1000 ms, at 5.008 s: the offset is
    // 4.008 s, so it is placed at its arrival.
    EXPECT_DOUBLE_EQ(clock.map(1000, 5.008), 5.008);
    // Delivered late together (a busy frame): each keeps its own stamp, 137 ms apart.
    EXPECT_NEAR(clock.map(1137, 5.300), 5.145, 1e-9);
    EXPECT_NEAR(clock.map(1274, 5.301), 5.282, 1e-9);
    // One that arrives sooner after its stamp than the first (2 ms) lowers the offset to
    // 4.002 s: it lies at its arrival, and later ones follow the new offset.
    EXPECT_NEAR(clock.map(1400, 5.402), 5.402, 1e-9);
    EXPECT_NEAR(clock.map(1500, 5.600), 5.502, 1e-9);
    // A stamp that goes back (the source's clock restarted) measures the offset afresh and
    // never places an event before the one before it.
    EXPECT_NEAR(clock.map(20, 5.700), 5.700, 1e-9);
    EXPECT_NEAR(clock.map(30, 5.705), 5.705, 1e-9);
    // An event without a stamp takes its arrival, but not a time before the last one.
    EXPECT_NEAR(clock.map(0, 5.703), 5.705, 1e-9);
    EXPECT_NEAR(clock.map(0, 5.800), 5.800, 1e-9);
}
