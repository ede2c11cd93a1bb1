#include "exercises/PauseControl.h"

#include <gtest/gtest.h>

TEST(PauseControl, IsNeverSmallerThanNineAndAHalfMillimetresOnTheGlass)
{
    struct Caso {
        char const* what;
        float pixelsPerInch;
        float canvasScale;
        float side;
    } const casos[] = {
        // A 10.1" tablet of 1920 x 1200 showing the 1620 x 1080 frame letter-boxed:
        // 201.76 framebuffer pixels per inch; 9.5 mm is 9.5 / 25.4 x 201.76 = 75.5, under
        // the 88 units the control has anyway (11.1 mm there).
        { "10.1 inch tablet", 201.76f, 1, 88 },
        // The frame filling a 7" screen: sqrt(1620^2 + 1080^2) / 7 = 278.1 per inch, so
        // 9.5 mm is 104.0 pixels.
        { "7 inch tablet", 278.14f, 1, 104.02f },
        // The same 104 pixels on a framebuffer twice as tall are 52 canvas units: the
        // control keeps its 88.
        { "high framebuffer", 278.14f, 2, 88 },
        // Without a usable density the control keeps its size.
        { "no density", 0, 1, 88 },
    };
    for (auto const& c : casos)
        EXPECT_NEAR(PauseControl::sideFor(c.pixelsPerInch, c.canvasScale), c.side, 0.05) << c.what;
}
