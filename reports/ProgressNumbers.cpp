/*
 * Turns optional numbers into display text, with "-" for a missing, infinite or NaN value.
 * decimals() is the common source for the values, the changes and the spreadsheet format, which
 * keeps them in step.
 */
#include "reports/ProgressNumbers.h"

#include "platform/services/Numbers.h"
#include "reports/LecturaResultados.h"

#include <cmath>

using Platform::Numbers;

namespace {

// A signed number that rounds to nothing has no sign.
std::string signedText(std::string text, bool positive)
{
    // The rounded text is tested, not the number: "-0.0" from -0.04 becomes "0.0", and 0.04 shown
    // as "0.0" gets no plus.
    bool const zero = text.find_first_not_of("-0.") == std::string::npos;
    if (zero && !text.empty() && text.front() == '-')
        text.erase(0, 1);
    return (positive && !zero ? "+" : "") + text;
}

} // namespace

int ProgressNumbers::decimals(PatientHistory::Measure const& m)
{
    return LecturaResultados::decimales(m.idEjercicio, m.second, true);
}

std::string ProgressNumbers::value(std::optional<float> v, PatientHistory::Measure const& m)
{
    return v && std::isfinite(*v) ? Numbers::formatShown(*v, decimals(m)) : "-";
}

std::string ProgressNumbers::change(std::optional<float> v, PatientHistory::Measure const& m)
{
    if (!v || !std::isfinite(*v))
        return "-";
    return signedText(Numbers::formatShown(*v, decimals(m)), *v > 0);
}

std::string ProgressNumbers::percent(std::optional<float> v)
{
    if (!v || !std::isfinite(*v))
        return "-";
    return signedText(Numbers::formatFixed(*v, 1), *v > 0) + " %";
}

std::string ProgressNumbers::cellFormat(PatientHistory::Measure const& m)
{
    // Two decimals give "0.00"; zero or fewer give "0", without a point.
    int const d = decimals(m);
    return d <= 0 ? "0" : "0." + std::string(static_cast<size_t>(d), '0');
}
