/*
 * Feeds frame times in milliseconds to FrameStats and compares its report text exactly, including
 * scene order and three decimals.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

TEST(FrameStats, OneLinePerSceneInTheOrderFirstVisitedWithMedianP99AndLargest)
{
    FrameStats stats;
    // A hundred frames of 1 to 100 ms, shuffled, with a scene of one frame between them.
    for (int i = 0; i < 100; ++i) {
        // 37 shares no factor with 100, so each value from 1 to 100 comes exactly once. The median
        // is then (50 + 51) / 2 = 50.5 and the 99th smallest is 99.
        stats.record("S1login", (i * 37) % 100 + 1);
        if (i == 50)
            stats.record("S2buscarUsuario", 0.25);
    }
    stats.record("S3seleccionarJuegos", 2);
    stats.record("S3seleccionarJuegos", 4);
    EXPECT_EQ(stats.lines(),
        (std::vector<std::string> {
            "frame-stats S1login: 100 frames, median 50.500 ms, p99 99.000 ms, max 100.000 ms",
            "frame-stats S2buscarUsuario: 1 frames, median 0.250 ms, p99 0.250 ms, max 0.250 ms",
            "frame-stats S3seleccionarJuegos: 2 frames, median 3.000 ms, p99 4.000 ms, max 4.000 ms",
        }));
    EXPECT_TRUE(FrameStats().lines().empty());
}
