#pragma once

#include "platform/services/Clock.h"

#include <string>
#include <vector>

namespace Platform {

// A time axis of wall-clock dates as they are stored: positions in days on the calendar
// (the time of day as a fraction), and ticks on whole days or on the first of a month,
// so that a chart on the screen and one in a report space and label dates alike.
class DateAxis {
public:
    struct Tick {
        double day { 0 };
        std::string label; // "dd/MM/yy" for day ticks, "MM/yyyy" for month ticks
    };

    static double days(Clock::LocalDateTime const& t);
    // The span to show around the dates: a few days around a single day, a little margin
    // around a longer span.
    static void padded(double& low, double& high);
    // As far apart as `most` ticks between low and high allow.
    static std::vector<Tick> ticks(double low, double high, int most);
};

} // namespace Platform
