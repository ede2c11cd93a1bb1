#include "reports/RunWarnings.h"

#include "platform/services/Text.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> const Q = Platform::Text::split(
    "Frames over 50 ms: {0} (longest {1} ms);Screen size chosen by hand ({0} pixels per inch);No screen size "
    "stored;Touches left out: {0};Fingertips: {0} of {1};{0} more with a warning",
    ';');

RunQuality quality(
    int stalled, double longest, float density, bool measured, int ignored, std::optional<int> tips)
{
    RunQuality q;
    q.stalledFrames = stalled;
    q.longestStallMs = longest;
    q.density = density;
    q.densityMeasured = measured;
    q.ignoredTouches = ignored;
    q.fingertips = tips;
    return q;
}

} // namespace

// Which runs are flagged and why: the density matters only to the exercises measured in
// centimetres, and fingertips only to the pinch (two) and flexion-extension (a hand's five).
TEST(RunWarnings, ARunIsFlaggedForWhatMayMakeItsNumbersOtherThanTheySeem)
{
    struct Case {
        int id;
        RunQuality q;
        char const* line;
    };
    Case const cases[] = {
        { 0, quality(0, 0, 160, true, 0, {}), "" },
        { 0, quality(0, 0, 160, false, 0, {}), "" },
        { 0, quality(0, 0, 0, true, 0, {}), "" },
        { 5, quality(1, 50.5, 160, true, 0, {}), "Frames over 50 ms: 1 (longest 51 ms)" },
        { 1, quality(0, 0, 160, true, 2, {}), "Touches left out: 2" },
        { 2, quality(0, 0, 201.76f, false, 0, 2), "Screen size chosen by hand (201.8 pixels per inch)" },
        { 4, quality(0, 0, 0, true, 0, {}), "No screen size stored" },
        { 2, quality(0, 0, 160, true, 0, 2), "" },
        { 3, quality(0, 0, 160, true, 0, 5), "" },
        { 3, quality(3, 120.4, 160, false, 1, 3),
            "Frames over 50 ms: 3 (longest 120 ms); Screen size chosen by hand (160.0 pixels per inch); "
            "Touches left "
            "out: 1; Fingertips: 3 of 5" },
        // Fingertips a run did not count are no warning.
        { 3, quality(0, 0, 160, true, 0, {}), "" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(RunWarnings::line(c.id, c.q, Q), c.line) << "exercise " << c.id;
}
