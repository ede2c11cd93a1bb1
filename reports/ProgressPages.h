#pragma once

#include "platform/services/PdfDocument.h"
#include "reports/PatientPages.h"
#include "reports/ProgressReport.h"

#include <vector>

// Draws the report's progress pages as vector graphics: for each measure a small chart
// of its per-session values over the session dates, a line per arm with every point
// marked, and under it the first, latest and change of each arm and the asymmetry, the
// numbers of the progress screen.
class ProgressPages {
public:
    static constexpr int perPage = 8;

    // The measures in pages of at most perPage.
    static std::vector<std::vector<PatientHistory::Measure>> split(
        std::vector<PatientHistory::Measure> const& all);
    static void draw(Platform::PdfDocument& pdf, ProgressReport const& report,
        std::vector<PatientHistory::Measure> const& measures, PatientPages::Area const& area);
};
