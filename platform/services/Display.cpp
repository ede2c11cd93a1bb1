/*
 * Holds what was last reported about the screen, with unusable figures turned into none on the way
 * in, so readers check only whether a value is there.
 */
#include "platform/services/Display.h"

#include "platform/services/Settings.h"

#include <cmath>

namespace Platform {

bool Display::plausible(float density)
{
    return std::isfinite(density) && density >= 20 && density <= 3000;
}

void Display::setDensity(std::optional<Density> density)
{
    // One bad axis discards the pair: 96 by 0 stores none, replacing any earlier density.
    if (density && (!plausible(density->x) || !plausible(density->y)))
        density.reset();
    m_density = density;
}

void Display::setLargestResolution(std::optional<Size> size)
{
    if (size && (size->width <= 0 || size->height <= 0))
        size.reset();
    m_largest = size;
}

void Display::setFrameScale(std::optional<float> scale)
{
    if (scale && (!std::isfinite(*scale) || *scale <= 0))
        scale.reset();
    m_frameScale = scale;
}

std::optional<float> Display::storedDensity(Settings const& settings)
{
    // The fallback 0 lies below the accepted 20, so a missing entry comes out as none.
    float dpi = settings.getFloat("dpi", 0);
    if (!plausible(dpi))
        return std::nullopt;
    return dpi;
}

} // namespace Platform
