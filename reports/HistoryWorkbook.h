#pragma once

#include "reports/PatientHistory.h"

#include <optional>
#include <string>
#include <vector>

// The patient's course as a workbook, "<patient>_history.xlsx": a sheet per exercise with
// a row per session that holds a run of it (the date as a date cell, the arm, and per
// variable its value or values and its repetitions as numbers), and a sheet "Asymmetry"
// with the latest value of each arm per measure and the asymmetry index between them.
class HistoryWorkbook {
public:
    // The patient's name made safe for a file name, then "_history.xlsx".
    static std::string fileName(std::string const& nombre);

    // P and T: the dictionary entries "Progreso" and "RestuladosEntreEjercicios" split at
    // ";"; names: the entry "NombreEjercicicos". The path written, or none (and a log line)
    // when the folder or the file could not be written, leaving any earlier file as it was.
    static std::optional<std::string> write(std::string const& folder, std::string const& nombre,
        PatientHistory const& history, std::vector<std::string> const& P, std::vector<std::string> const& T,
        std::string const& names);
};
