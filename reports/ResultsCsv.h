#pragma once

#include "core/Ejercicio.h"
#include "core/Usuario.h"
#include "reports/LecturaResultados.h"

#include <optional>
#include <string>
#include <vector>

// The results CSV of one session: a caption line, one line per repetition number with
// every exercise's values side by side, and a line of means, each cell followed by ";".
// The session results screen fills the lines while it starts; an export writes them.
class ResultsCsv {
public:
    // The caption line and the mean line with the patient's columns. `S` is the results
    // screen's dictionary entry, `T` the hub's, both split; an unknown age is an empty cell.
    void comenzar(std::vector<std::string> const& S, std::vector<std::string> const& T,
        Usuario const& paciente, std::optional<int> edad);
    // One line per repetition number 1 to `repeticiones`, with the patient's columns empty.
    void prepararRepeticiones(int repeticiones);
    // The exercise's captions, the values of its saved rows in stored order and its means.
    // Exercises are added by id, 0 to 5.
    void anadirEjercicio(int idEjercicio, std::vector<std::string> const& T,
        std::string const& nombreEjercicio, std::vector<Ejercicio> const& filas,
        LecturaResultados::Medias const& medias);

    // The last column, after every exercise's: the arm, captioned `caption`, its text in
    // the mean line.
    void terminar(std::string const& caption, std::string const& brazo);

    // The whole file: the caption line with its blanks, colons and slashes replaced (so that
    // every caption is one word), the repetition lines and the mean line, each ending in a
    // line feed, UTF-8 without a byte-order mark.
    std::string contenido();

    // Patient name, "_Dudodation_", session date, ".csv", with nothing in it that a folder
    // separator or a file system could take for something else. A session that shares
    // its patient and date with `orden` earlier ones gets "_" + (orden + 1) before the
    // extension, so that its file never replaces theirs.
    static std::string nombreFichero(std::string const& nombre, std::string const& fechaSesion, int orden = 0,
        char const* extension = ".csv");
    // Makes the export folder when it is missing; false, with a log line naming `quien`
    // (the export), when it cannot be made or is not a folder.
    static bool prepararCarpeta(std::string const& carpeta, std::string const& quien);
    // Writes the file under carpeta (created when missing), replacing one of that name.
    // The full path, or none with a log line when the folder or the file cannot be
    // written; a file already there is then left as it was.
    std::optional<std::string> escribir(
        std::string const& carpeta, std::string const& nombre, std::string const& fechaSesion, int orden = 0);

    std::string header;
    std::vector<std::string> variablesCSV;
    std::string mean;

    static constexpr char const* vacia = " ;";
};
