#pragma once

#include "reports/PatientHistory.h"

#include <string>
#include <vector>

// The words for a measure of the progress across sessions, from the results tables'
// dictionary entry T, so that the progress names every value as the session results do.
class MeasureCaption {
public:
    // The row label and the column caption, "Index · Mean minimum distance (cm)"; the
    // column caption alone for an exercise whose rows carry no label.
    static std::string of(PatientHistory::Measure const& m, std::vector<std::string> const& T);
    // The unit that the column caption gives in its last parentheses; "" when it gives none.
    static std::string unitOf(PatientHistory::Measure const& m, std::vector<std::string> const& T);
    // The caption with the note of a value that is better lower, when it is one.
    static std::string withNote(PatientHistory::Measure const& m, std::vector<std::string> const& T,
        std::string const& lowerIsBetter);
};
