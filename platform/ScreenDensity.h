#pragma once

namespace Platform {

// The physical pixels per inch of the display the application shows on, across and
// down. Without a display (or one that reports nothing usable) both are 96, the
// density desktop systems assume, so that a caller never divides by zero.
class ScreenDensity {
public:
    struct Density {
        float x { 96 };
        float y { 96 };
    };

    static Density measure();
    static constexpr float fallback = 96;
};

} // namespace Platform
