#pragma once

#include "core/TouchLog.h"

#include <optional>
#include <string>
#include <vector>

// Why a stored run's numbers may not be what they seem, in the words of the "CalidadDatos"
// dictionary entry (Q, split), for the marks on the hub and the session results and for
// the workbook. A run is flagged for frames that stalled over 50 ms while it measured,
// for touches left out, for a run in centimetres (pinch, flexion-extension, drawing)
// measured with a density chosen by hand or with none, and for a pinch or
// flexion-extension measured with fewer fingertips than the exercise asks for. A run
// without quality figures (stored before they were kept) has no warning.
class RunWarnings {
public:
    // The positions of the entry's pieces that the marks and files use.
    enum Piece {
        Stalls = 0,
        DensityChosen = 1,
        NoDensity = 2,
        TouchesLeftOut = 3,
        Fingertips = 4,
        MoreWarnings = 5,
    };

    // The fingertips a run is meant to measure with: the two of a pinch and the five of a
    // whole hand closing and opening; none for the other exercises.
    static std::optional<int> expectedFingertips(int idEjercicio);
    // Whether the exercise's values are lengths or areas, which the density turns pixels into.
    static bool measuresInCentimetres(int idEjercicio);

    // Each reason in words, in a fixed order; empty for a run that needs no warning.
    static std::vector<std::string> reasons(
        int idEjercicio, RunQuality const& quality, std::vector<std::string> const& Q);
    // The reasons joined into one line.
    static std::string line(int idEjercicio, RunQuality const& quality, std::vector<std::string> const& Q);
};
