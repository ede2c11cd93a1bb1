/*
 * Turns a range into round ticks: 3 to 87 has a raw step of 21, which rounds up to 25 and gives 0,
 * 25, 50, 75, 100.
 */
#include "platform/services/ValueAxis.h"

#include <cmath>

namespace Platform {

std::vector<double> ValueAxis::ticks(double& low, double& high)
{
    // Written as a negation so that NaN, which fails every comparison, also ends here with a
    // single tick.
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high))
        return { low };
    double const raw = (high - low) / 4;
    double const magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10;
    for (double f : { 1.0, 2.0, 2.5, 5.0, 10.0 }) {
        if (f * magnitude >= raw) {
            step = f * magnitude;
            break;
        }
    }
    // The tolerance keeps a bound that already lies on a step from moving a whole step through
    // rounding; the half step in the loop protects the last tick likewise.
    low = std::floor(low / step + 1e-9) * step;
    high = std::ceil(high / step - 1e-9) * step;
    std::vector<double> ticks;
    for (int i = 0; low + i * step <= high + step / 2; ++i)
        ticks.push_back(low + i * step);
    return ticks;
}

} // namespace Platform
