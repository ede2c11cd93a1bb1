#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Platform {

class Settings;

// What the window knows about the glass the framebuffer is shown on. The density is
// framebuffer pixels per inch of glass as the frame is shown now, across and down: the
// screen's own density divided by the scale at which the window shows the frame. The
// window reports it again whenever it is resized or moves to another screen. Without a
// window (or on a screen that does not say its size) it is unknown.
class Display {
public:
    struct Density {
        float x { 0 };
        float y { 0 };
    };
    struct Size {
        int width { 0 };
        int height { 0 };
    };

    std::optional<Density> density() const { return m_density; }
    // A figure that is not a plausible density (zero, negative, infinite) counts as none.
    void setDensity(std::optional<Density> density);

    // The largest full-screen resolution of the screen, in its own pixels.
    std::optional<Size> largestResolution() const { return m_largest; }
    void setLargestResolution(std::optional<Size> size);

    // Framebuffer pixels per pixel of the screen, as the window shows the frame now
    // (scaled to fit, letter-boxed): below 1 when the frame is shown larger than its size.
    std::optional<float> frameScale() const { return m_frameScale; }
    // A scale that is not a finite positive number counts as none.
    void setFrameScale(std::optional<float> scale);

    // What tells this screen from another: its name, resolution and the size it reports
    // in millimetres, as the window found them; empty without a window.
    std::string const& screenIdentity() const { return m_screenIdentity; }
    void setScreenIdentity(std::string identity) { m_screenIdentity = std::move(identity); }

    // The stored "dpi" that lengths are measured with; none when it was never stored or
    // is not a usable density, so that no length is ever divided by zero.
    static std::optional<float> storedDensity(Settings const& settings);
    static bool plausible(float density);

private:
    std::optional<Density> m_density;
    std::optional<Size> m_largest;
    std::optional<float> m_frameScale;
    std::string m_screenIdentity;
};

} // namespace Platform
