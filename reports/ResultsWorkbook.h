#pragma once

#include "core/Ejercicio.h"
#include "core/Usuario.h"
#include "reports/SessionTouches.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Workbook;
}

// The session's results as a spreadsheet workbook (.xlsx): a first sheet with the rows
// and columns of the results CSV, in typed cells (numbers as numbers, the session date
// as a date, text as text and never a formula), so that a spreadsheet in any language
// reads them the same way; then one sheet per exercise measured, listing every stored run
// of the session with its values and repetition counts; then the runs' data quality and a
// sheet of raw touches per run (TouchSheets).
class ResultsWorkbook {
public:
    struct Datos {
        // The results screen's dictionary entry and the hub's, split.
        std::vector<std::string> S;
        std::vector<std::string> T;
        std::array<std::string, 6> nombres; // the exercises' names
        Usuario paciente;
        std::optional<int> edad;
        std::string brazo; // "Right arm", "Brazo izquierdo" ...; empty when unknown
        std::array<std::vector<Ejercicio>, 6> filas; // each exercise's stored runs in order
        std::vector<std::string> Q; // the "CalidadDatos" entry, split
        std::vector<SessionTouches::Run> corridas; // the runs with their touches
    };

    static void construir(Platform::Workbook& libro, Datos const& datos);
    // Writes the workbook as carpeta/nombreFichero (the folder is made when missing). The
    // full path, or none with a log line when it cannot be written.
    static std::optional<std::string> escribir(
        std::string const& carpeta, std::string const& nombreFichero, Datos const& datos);
};
