#pragma once

#include "platform/engine/Geometry.h"

namespace Platform {

// The house look: every scene takes its colours, type sizes and touch-target sizes from
// here, so the whole application reads as one product. Sizes are canvas units on the
// 1080-unit-high canvas; on a 10-inch 1620 x 1080 tablet one unit is about 0.13 mm.
struct Theme {
    static Color primary() { return { 0.929f, 0.098f, 0.427f, 1 }; }
    static Color primaryPressed() { return { 0.74f, 0.06f, 0.33f, 1 }; }
    static Color primarySoft() { return { 0.99f, 0.91f, 0.95f, 1 }; }
    static Color background() { return Color::rgb(246, 244, 247); }
    static Color surface() { return Color::rgb(255, 255, 255); }
    static Color surfacePressed() { return Color::rgb(236, 230, 238); }
    static Color border() { return Color::rgb(222, 216, 226); }
    static Color text() { return Color::rgb(35, 31, 44); }
    static Color textMuted() { return Color::rgb(104, 98, 114); }
    static Color onPrimary() { return Color::rgb(255, 255, 255); }
    static Color disabledFill() { return Color::rgb(226, 223, 229); }
    static Color disabledText() { return Color::rgb(152, 147, 160); }
    static Color success() { return Color::rgb(32, 142, 96); }
    static Color danger() { return Color::rgb(196, 40, 52); }
    // A mark that asks for a second look rather than telling of a failure.
    static Color warning() { return Color::rgb(214, 126, 0); }
    static Color header() { return Color::rgb(44, 36, 58); }

    // The smallest text anywhere, read at arm's length. A 10.1" 16:10 tablet shows the
    // frame's 1080 units over its whole height, 10.1" x 10 / sqrt(16^2 + 10^2) = 5.353" =
    // 135.97 mm, so one unit is 0.1259 mm. A cap height of 2.5 mm is 2.5 / 0.1259 = 19.86
    // units, and the capitals of Open Sans stand 1462 / 2048 = 0.714 of its em: an em of
    // 19.86 / 0.714 = 27.8 units, rounded up to 28 (a cap height of 2.52 mm).
    static constexpr float textMinimum = 28;
    static constexpr float textSmall = textMinimum;
    static constexpr float textBody = 30;
    static constexpr float textLarge = 38;
    static constexpr float textHeading = 46;
    static constexpr float textTitle = 72;

    // 9 mm on a 10-inch 1620 x 1080 screen is about 69 pixels.
    static constexpr float minTouch = 76;
    static constexpr float buttonHeight = 88;
    static constexpr float radius = 16;
    static constexpr float margin = 48;

    static char const* fontFamily() { return "Open Sans"; }
};

} // namespace Platform
