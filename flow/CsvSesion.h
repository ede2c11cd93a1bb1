#pragma once

#include "flow/Mediciones.h"
#include "platform/services/Clock.h"

#include <string>
#include <vector>

class Usuario;

// The session's CSV file: the patient's data and one block of values per exercise,
// bilingual, in UTF-8 with a byte-order mark, written once when the clinician leaves
// for the session results.
class CsvSesion {
public:
    // "Dudodation_" + name + "_" + date + "_" + time + ".csv", with no folder separator,
    // colon or blank coming from the name or the date.
    static std::string nombreFichero(
        std::string const& nombre, Platform::Clock::LocalDateTime const& momento);
    // The 61 rows, without their line feeds.
    static std::vector<std::string> filas(Usuario const& paciente, Mediciones const& m);
    // The byte-order mark and every row followed by a line feed.
    static std::string contenido(Usuario const& paciente, Mediciones const& m);
    // A typed text as a cell that a spreadsheet reads as that text: quoted when it holds
    // a separator, a quote or a line break, and never taken for a formula.
    static std::string celdaTexto(std::string const& texto);
    // Creates the file with that content, whole or not at all (through a temporary in
    // the same folder). False, with a log line, when the file exists already or cannot
    // be written.
    static bool escribir(std::string const& path, std::string const& contenido);
};
