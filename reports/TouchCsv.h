#pragma once

#include "reports/SessionTouches.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A session's raw touch logs as one semicolon-separated file for analysis: a caption
// line, then one line per touch event of every run, in the order of SessionTouches:
// run (its rowid), exercise (its name), repetition, finger, phase, x and y in framebuffer
// pixels from the lower-left corner, the same in centimetres by the run's own stored
// density (empty without one), and t in milliseconds from the start of the run's measuring.
class TouchCsv {
public:
    static constexpr char const* caption = "run;exercise;repetition;finger;phase;x;y;x_cm;y_cm;t_ms";

    static std::string contenido(
        std::vector<SessionTouches::Run> const& runs, std::array<std::string, 6> const& nombres);
    // The results CSV's name, with "_touches" before the extension.
    static std::string nombreFichero(std::string const& nombre, std::string const& fechaSesion, int orden);

    enum class Fallo {
        DiscoLleno,
        CarpetaNoEscribible,
        Otro,
    };
    // Writes the file as carpeta/nombreFichero in one piece (the folder is made when
    // missing): the full path, or why not, with a log line. A file already there is
    // then left as it was.
    struct Resultado {
        std::optional<std::string> ruta;
        Fallo fallo { Fallo::Otro };
    };
    static Resultado escribir(
        std::string const& carpeta, std::string const& nombreFichero, std::string const& contenido);
};
