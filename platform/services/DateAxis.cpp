/*
 * Turns dates into day numbers for an axis and chooses its ticks. The two helpers convert between
 * calendar dates and whole days since 1970, and days() adds the time of day as a fraction. ticks()
 * tries steps of days first and falls back to whole months when those give too many.
 */
#include "platform/services/DateAxis.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace Platform {

namespace {

// Days from 1 January 1970 of a date of the proleptic Gregorian calendar.
long long daysFromCivil(int y, int m, int d)
{
    // Years run from March here, which puts the leap day last, so January and February belong to
    // the year before.
    y -= m <= 2;
    long long const era = (y >= 0 ? y : y - 399) / 400;
    long long const yoe = y - era * 400;
    long long const doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long const doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970, era is 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468
    // gives 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    long long const era = (z >= 0 ? z : z - 146096) / 146097;
    long long const doe = z - era * 146097;
    long long const yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long const doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long const mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 10 and 11 are January and February, for which the year moves
    // on by one.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

} // namespace

double DateAxis::days(Clock::LocalDateTime const& t)
{
    return static_cast<double>(daysFromCivil(t.year, t.month, t.day)) + (t.hour * 60 + t.minute) / 1440.0;
}

void DateAxis::padded(double& low, double& high)
{
    double const span = high - low;
    // A single date has a span of 0 and gets 3 days on each side; 100 days get 4.
    double const pad = span < 1 ? 3 : span * 0.04;
    low -= pad;
    high += pad;
}

std::vector<DateAxis::Tick> DateAxis::ticks(double low, double high, int most)
{
    std::vector<Tick> out;
    // Written as a negation so that NaN bounds are turned away too.
    if (!(high > low) || most < 1)
        return out;
    double const span = high - low;
    char text[32];
    for (int step : { 1, 2, 7, 14 }) {
        if (span / step > most)
            continue;
        // Ticks are multiples of the step counted from 1970, so they keep their dates when the
        // range shifts.
        for (double d = std::ceil(low / step) * step; d <= high; d += step) {
            int y, m, dd;
            civilFromDays(static_cast<long long>(d), y, m, dd);
            std::snprintf(text, sizeof text, "%02d/%02d/%02d", dd, m, ((y % 100) + 100) % 100);
            out.push_back({ d, text });
        }
        return out;
    }
    int months = 60;
    for (int step : { 1, 2, 3, 6, 12, 24, 60 }) {
        // 30.44 is the mean length of a month in days. With at most 5 ticks, 365 days give about
        // 12, 6 and 4, so the step is 3 months.
        if (span / (30.44 * step) <= most) {
            months = step;
            break;
        }
    }
    int y, m, d;
    civilFromDays(static_cast<long long>(std::ceil(low)), y, m, d);
    // Month ticks fall on months counted from January, so that a six-month step shows
    // January and July.
    int index = y * 12;
    // Starts at January of the first year: from 15 May with a 3-month step it passes January and
    // April and stops at July.
    while (static_cast<double>(daysFromCivil(index / 12, index % 12 + 1, 1)) < low)
        index += months;
    for (;; index += months) {
        double day = static_cast<double>(daysFromCivil(index / 12, index % 12 + 1, 1));
        if (day > high)
            break;
        std::snprintf(text, sizeof text, "%02d/%04d", index % 12 + 1, index / 12);
        out.push_back({ day, text });
    }
    return out;
}

} // namespace Platform
