#pragma once

#include "reports/PatientHistory.h"

#include <optional>
#include <string>

// How the progress across sessions writes its numbers, the same on the screen and in the
// report: values and changes with the decimals the session results give the measure's
// means (changes with their sign), and percentages to one decimal; "-" where there is no
// number.
class ProgressNumbers {
public:
    static int decimals(PatientHistory::Measure const& m);
    static std::string value(std::optional<float> v, PatientHistory::Measure const& m);
    static std::string change(std::optional<float> v, PatientHistory::Measure const& m);
    static std::string percent(std::optional<float> v);
    // The spreadsheet number format that shows a value of the measure as the screen does.
    static std::string cellFormat(PatientHistory::Measure const& m);
};
