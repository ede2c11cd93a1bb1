#pragma once

#include "reports/PatientHistory.h"

#include <array>
#include <string>
#include <vector>

namespace Platform {
class Label;
class LineChart;
class Object;
} // namespace Platform

// One measure on the progress screen: its caption, the chart of its per-session values
// with a series per arm, and beside it the first and latest value of each arm, the change
// between them, and the asymmetry of the latest values.
//
// Names for scripts, with id the exercise and k the measure's place in it: "card[id][k]",
// "caption[id][k]", "chart[id][k]", "first[id][k][arm]", "latest[id][k][arm]",
// "change[id][k][arm]", "changePercent[id][k][arm]" (arm 0 left, 1 right), "asymmetry[id][k]"
// and "asymmetryNote[id][k]".
struct ProgressCard {
    // The dictionary pieces it writes (entry "Progreso").
    struct Texts {
        std::vector<std::string> P;
        std::vector<std::string> T;
    };

    Platform::Object* root { nullptr };
    Platform::Label* caption { nullptr };
    Platform::LineChart* chart { nullptr };
    // By row (first, latest, change, change in %) and arm.
    std::array<std::array<Platform::Label*, 2>, 4> cells {};
    Platform::Label* asymmetry { nullptr };
    Platform::Label* asymmetryNote { nullptr };

    static constexpr float height = 390;

    static ProgressCard build(
        Platform::Object& parent, int idEjercicio, int k, float width, Texts const& texts);
    void fill(PatientHistory const& history, PatientHistory::Measure const& m, Texts const& texts);
    // The asymmetry alone, after the affected arm changed.
    void fillAsymmetry(PatientHistory const& history, PatientHistory::Measure const& m, Texts const& texts);
};
