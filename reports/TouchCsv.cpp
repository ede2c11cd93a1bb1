/*
 * Builds the whole text of a session's touch file in memory and writes it in a separate step, so
 * composing never touches the disk. Names and folder preparation are shared with the results CSV.
 * A failed write is sorted into a few causes that a caller can tell apart.
 */
#include "reports/TouchCsv.h"

#include "flow/CsvSesion.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "reports/ResultsCsv.h"

#include <cmath>

using Platform::Numbers;

namespace {

// Whole values are written without a decimal part, so 12.0 becomes "12" while 12.5 goes through
// the float format. The limit of 1e15 keeps the cast within the range of long long.
std::string numero(double v)
{
    // Positions and times are stored whole; a value of another source keeps its decimals.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return Numbers::formatInt(static_cast<long long>(v));
    return Numbers::formatFloat(static_cast<float>(v));
}

// No value gives an empty cell; the separators around it are still written, so the columns stay
// aligned.
std::string centimetros(std::optional<double> cm)
{
    return cm ? Numbers::formatFloat(static_cast<float>(*cm)) : std::string();
}

} // namespace

std::string TouchCsv::contenido(
    std::vector<SessionTouches::Run> const& runs, std::array<std::string, 6> const& nombres)
{
    std::string texto = caption;
    texto += '\n';
    for (auto const& r : runs) {
        // The first three cells are the same for a run's every event, so they are built once. A
        // run without samples adds no line. An exercise number outside 0 to 5 gets an empty name.
        std::string const delante = std::to_string(r.run) + ";"
            + CsvSesion::celdaTexto(r.idEjercicio >= 0 && r.idEjercicio < 6 ? nombres[r.idEjercicio] : "")
            + ";" + std::to_string(r.repeticion) + ";";
        for (auto const& s : r.samples) {
            // The cells must follow the order of the caption's columns.
            texto += delante;
            texto += std::to_string(s.finger);
            texto += ';';
            texto += TouchSample::phaseName(s.phase);
            texto += ';';
            texto += numero(s.x);
            texto += ';';
            texto += numero(s.y);
            texto += ';';
            texto += centimetros(SessionTouches::centimetres(s.x, r.quality));
            texto += ';';
            texto += centimetros(SessionTouches::centimetres(s.y, r.quality));
            texto += ';';
            texto += numero(s.t);
            texto += '\n';
        }
    }
    return texto;
}

std::string TouchCsv::nombreFichero(std::string const& nombre, std::string const& fechaSesion, int orden)
{
    return ResultsCsv::nombreFichero(nombre, fechaSesion, orden, "_touches.csv");
}

TouchCsv::Resultado TouchCsv::escribir(
    std::string const& carpeta, std::string const& nombreFichero, std::string const& contenido)
{
    if (!ResultsCsv::prepararCarpeta(carpeta, "TouchCsv"))
        return { std::nullopt, Fallo::CarpetaNoEscribible };
    std::string ruta = carpeta + "/" + nombreFichero;
    if (!Platform::AtomicFile::write(ruta, contenido)) {
        auto const causa = Platform::AtomicFile::lastFailure();
        Platform::Log::line("TouchCsv: the touches could not be written to " + ruta + ": " + causa);
        if (causa == Platform::AtomicFile::diskFull)
            return { std::nullopt, Fallo::DiscoLleno };
        if (causa == Platform::AtomicFile::folderReadOnly)
            return { std::nullopt, Fallo::CarpetaNoEscribible };
        return { std::nullopt, Fallo::Otro };
    }
    // On success `fallo` only holds its default, so test `ruta` first.
    return { ruta, Fallo::Otro };
}
