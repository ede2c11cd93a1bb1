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

TEST(EventClock, AStampOnTheSteadyClockKeepsItsTimeHoweverLateItArrives)
{
    EventClock clock;
    // The source stamps on the steady clock, whose reading at arrival is given: the first
    // click stamped 5000 ms arrives 15 ms late, read at 5015.4 ms, at 2.0154 s on the
    // engine's clock, so it happened at 2.0154 - 0.0154 = 2.000 s.
    EXPECT_NEAR(clock.map(5000, 2.0154, 5015.4), 2.000, 1e-9);
    // The next, 137 ms later, arrives at once (0.3 ms): 137 ms after the first, not the
    // 137 - 15 ms that a delay measured from the first event would give.
    EXPECT_NEAR(clock.map(5137, 2.1373, 5137.3), 2.137, 1e-9);
    // Stamps that wrapped past 2^32 ms: 4294967290 is 6 ms before the reading 0.3 + 2^32.
    EventClock wrapped;
    EXPECT_NEAR(wrapped.map(4294967290u, 9.0063, 4294967296.0 + 0.3), 9.0, 1e-9);
    EXPECT_NEAR(wrapped.map(2, 9.0083, 4294967296.0 + 2.3), 9.008, 1e-9);
    // A stamp more than a second before the reading is on a clock of the source's own:
    // the offset is measured from the events, as before.
    EventClock foreign;
    EXPECT_NEAR(foreign.map(1000, 5.008, 900000.0), 5.008, 1e-9);
    EXPECT_NEAR(foreign.map(1137, 5.300, 900300.0), 5.145, 1e-9);
}
