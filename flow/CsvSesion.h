#pragma once

#include "core/Ejercicio.h"
#include "platform/services/Clock.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class AccessBBDD;
class Usuario;

// The session's CSV file: the patient's data and one block of values per exercise,
// bilingual, in UTF-8 with a byte-order mark. It is made from the runs stored in the
// session, so that it can be written whenever a session with a stored run ends, and
// again from the same runs when it is missing.
class CsvSesion {
public:
    // The last stored run of each exercise id 0 to 5; none for an exercise the session
    // did not measure.
    using Ultimas = std::array<std::optional<Ejercicio>, 6>;
    static Ultimas ultimas(std::vector<Ejercicio> const& filasSesion);

    // "Dudodation_" + name + "_" + date + "_" + time + ".csv", the name made safe as for
    // every other file (no folder separator, control character or character a file
    // system treats specially) and shortened so that the whole name fits.
    static std::string nombreFichero(
        std::string const& nombre, Platform::Clock::LocalDateTime const& momento);
    // The 61 rows, without their line feeds. Each block holds that exercise's last stored
    // run; a block of an exercise not measured, and a finger or figure its run did not
    // test, keep their cells empty. Row 5 says the arm ("D" right, "I" left).
    static std::vector<std::string> filas(
        Usuario const& paciente, std::string const& brazo, Ultimas const& u);
    // The byte-order mark and every row followed by a line feed.
    static std::string contenido(Usuario const& paciente, std::string const& brazo, Ultimas const& u);
    // A typed text as a cell that a spreadsheet reads as that text: quoted when it holds
    // a separator, a quote or a line break, and never taken for a formula.
    static std::string celdaTexto(std::string const& texto);
    // Creates the file with that content, whole or not at all (through a temporary in
    // the same folder). False, with a log line, when the file exists already or cannot
    // be written.
    static bool escribir(std::string const& path, std::string const& contenido);

    enum class Estado {
        Escrito,
        // The session holds no stored run: there is nothing to write.
        NadaGuardado,
        Fallo,
    };
    struct Resultado {
        Estado estado { Estado::Fallo };
        std::string path;
    };
    // Writes the file of the patient's current session (paciente.idSesion) into carpeta
    // from its stored runs and records its path in the session row. A name that another
    // session's file holds already gets "_2", "_3" ... before ".csv" instead.
    static Resultado escribirSesion(AccessBBDD& acceso, Usuario const& paciente, std::string const& carpeta);
    // The session's recorded file when it is still there; otherwise it is written anew.
    static Resultado asegurarSesion(AccessBBDD& acceso, Usuario const& paciente, std::string const& carpeta);
};
