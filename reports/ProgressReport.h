#pragma once

#include "reports/PatientHistory.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// What the report's progress pages show: the patient's course and the words for it in the
// report's language (the dictionary entries "Progreso", "RestuladosEntreEjercicios" and
// "NombreEjercicicos", split at ";").
struct ProgressReport {
    PatientHistory history;
    std::vector<std::string> P;
    std::vector<std::string> T;
    std::vector<std::string> names;

    // The patient's course as the database holds it, with the words of the application's
    // language; none when the database cannot be reached.
    static std::optional<ProgressReport> of(int idUser);

    // The measures of the session's exercises that have a value on either arm; none when
    // the patient has fewer than two sessions, and then the report has no progress page.
    std::vector<PatientHistory::Measure> measures(std::array<bool, 6> const& sessionExercises) const;
};
