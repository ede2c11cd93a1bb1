#include "reports/ProgressNumbers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Measure = PatientHistory::Measure;

Measure const taps { 0, 0, false };
Measure const pinchMaximum { 2, 0, true };
Measure const coordinationTime { 5, 0, false };
Measure const coordinationPoints { 5, 0, true };

} // namespace

// The decimals of the session results per measure: means of counts one, centimetres one,
// seconds two, rounded half away from zero on the number as stored.
TEST(ProgressNumbers, ValuesAndChangesTakeTheirMeasuresDecimals)
{
    struct Case {
        std::optional<float> v;
        Measure m;
        char const* value;
        char const* change;
    } const cases[] = {
        { 42.f, taps, "42.0", "+42.0" },
        // 1.35 is stored as "1.35"; the float nearest it is just below, but the screen
        // rounds what the file holds.
        { 1.35f, pinchMaximum, "1.4", "+1.4" },
        { 12.345f, coordinationTime, "12.35", "+12.35" },
        { -5.f, coordinationTime, "-5.00", "-5.00" },
        { 31.96f, coordinationPoints, "32.0", "+32.0" },
        // A change that rounds to nothing has no sign, either way.
        { -0.04f, pinchMaximum, "0.0", "0.0" },
        { 0.004f, coordinationTime, "0.00", "0.00" },
        { std::nullopt, taps, "-", "-" },
        { std::nanf(""), pinchMaximum, "-", "-" },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(ProgressNumbers::value(c.v, c.m), c.value) << c.value;
        EXPECT_EQ(ProgressNumbers::change(c.v, c.m), c.change) << c.change;
    }
}

TEST(ProgressNumbers, PercentagesHaveOneDecimalAndCellsTheScreensFormat)
{
    // 2 / 30 = 6.67 %; -0.04 % rounds to nothing.
    EXPECT_EQ(ProgressNumbers::percent(2.f / 30 * 100), "+6.7 %");
    EXPECT_EQ(ProgressNumbers::percent(-25.f), "-25.0 %");
    EXPECT_EQ(ProgressNumbers::percent(-0.04f), "0.0 %");
    EXPECT_EQ(ProgressNumbers::percent(std::nullopt), "-");
    EXPECT_EQ(ProgressNumbers::cellFormat(taps), "0.0");
    EXPECT_EQ(ProgressNumbers::cellFormat(pinchMaximum), "0.0");
    EXPECT_EQ(ProgressNumbers::cellFormat(coordinationTime), "0.00");
    EXPECT_EQ(ProgressNumbers::cellFormat(coordinationPoints), "0.0");
}
