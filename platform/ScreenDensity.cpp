/*
 * Asks Qt for the primary screen's physical density and puts the fallback in place of an axis
 * without a usable value.
 */
#include "platform/ScreenDensity.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Platform {

namespace {

float usable(double value)
{
    // NaN, infinity and values up to 1 give 96.
    return std::isfinite(value) && value > 1 ? static_cast<float>(value) : ScreenDensity::fallback;
}

} // namespace

ScreenDensity::Density ScreenDensity::measure()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return {};
    return { usable(screen->physicalDotsPerInchX()), usable(screen->physicalDotsPerInchY()) };
}

} // namespace Platform
