/*
 * Works out the warnings of one stored run by comparing its quality figures with what the exercise
 * needs. reasons makes the checks and fills the figures into the dictionary's phrases, with
 * expectedFingertips and measuresInCentimetres ruling out checks that do not apply; line joins the
 * result.
 */
#include "reports/RunWarnings.h"

#include "platform/services/Numbers.h"
#include "platform/services/Text.h"

#include <cmath>

using Platform::Numbers;
using Platform::Text;

namespace {

std::string piece(std::vector<std::string> const& Q, int k)
{
    return k >= 0 && k < static_cast<int>(Q.size()) ? Q[k] : std::string();
}

// The second mark is replaced after the first, so a first value containing {1} would be changed
// too; the callers here pass formatted numbers.
std::string filled(std::string text, std::string const& first, std::string const& second = {})
{
    text = Text::replaceAll(std::move(text), "{0}", first);
    return Text::replaceAll(std::move(text), "{1}", second);
}

} // namespace

std::optional<int> RunWarnings::expectedFingertips(int idEjercicio)
{
    switch (idEjercicio) {
    case 2:
        return 2;
    case 3:
        return 5;
    default:
        return std::nullopt;
    }
}

bool RunWarnings::measuresInCentimetres(int idEjercicio)
{
    return idEjercicio >= 2 && idEjercicio <= 4;
}

std::vector<std::string> RunWarnings::reasons(
    int idEjercicio, RunQuality const& q, std::vector<std::string> const& Q)
{
    std::vector<std::string> found;
    if (q.stalledFrames > 0)
        found.push_back(filled(piece(Q, Stalls), Numbers::formatInt(q.stalledFrames),
            Numbers::formatInt(std::lround(q.longestStallMs))));
    if (measuresInCentimetres(idEjercicio)) {
        // A density of 0 or less gives just the missing-density warning, even when densityMeasured
        // is false.
        if (q.density <= 0)
            found.push_back(piece(Q, NoDensity));
        else if (!q.densityMeasured)
            found.push_back(filled(piece(Q, DensityChosen), Numbers::formatFixed(q.density, 1)));
    }
    if (q.ignoredTouches > 0)
        found.push_back(filled(piece(Q, TouchesLeftOut), Numbers::formatInt(q.ignoredTouches)));
    // An unknown fingertip count gives no warning. For exercise 3, a count of 4 is flagged (4 < 5)
    // and 5 is not.
    if (auto expected = expectedFingertips(idEjercicio);
        expected && q.fingertips && *q.fingertips < *expected)
        found.push_back(
            filled(piece(Q, Fingertips), Numbers::formatInt(*q.fingertips), Numbers::formatInt(*expected)));
    return found;
}

std::string RunWarnings::line(int idEjercicio, RunQuality const& quality, std::vector<std::string> const& Q)
{
    std::string joined;
    for (auto const& reason : reasons(idEjercicio, quality, Q))
        joined += (joined.empty() ? "" : "; ") + reason;
    return joined;
}
