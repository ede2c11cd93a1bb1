#pragma once

#include <vector>

namespace Platform {

// A value axis with round steps (1, 2, 2.5 or 5 times a power of ten, about four of them),
// so that the charts on the screen and in a report grid and label values alike.
class ValueAxis {
public:
    // Widens low and high to whole steps and gives the ticks from low to high.
    static std::vector<double> ticks(double& low, double& high);
};

} // namespace Platform
