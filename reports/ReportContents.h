#pragma once

#include "core/Usuario.h"
#include "reports/ProgressReport.h"

#include <optional>
#include <string>

// What the report says of the patient and the session besides the tab snapshots: the
// patient (name, sex, pathology, the patient's observations, the session's date and arm),
// the age on the day of the report, the session's observations, who assessed it, and the
// patient's course across sessions.
struct ReportContents {
    Usuario paciente;
    std::optional<int> edad;
    std::string notasSesion;
    std::string clinicianName; // empty: the signature line is left blank
    // The patient's course across sessions, for the progress pages.
    std::optional<ProgressReport> progress;
};
