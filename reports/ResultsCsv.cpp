/*
 * Builds the results CSV in three pieces that grow sideways together: the caption line, the
 * repetition lines and the mean line. The order is comenzar, prepararRepeticiones, anadirEjercicio
 * for each exercise, terminar, and then contenido or escribir. Each step must add the same number
 * of cells to all three pieces, or the columns after it no longer line up. comenzar also drops the
 * repetition lines, so they have to be prepared after it.
 */
#include "reports/ResultsCsv.h"

#include "flow/CsvSesion.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/FileNames.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Text.h"
#include "reports/ResultsTable.h"

#include <filesystem>

using Platform::Numbers;
using Platform::Text;

namespace {

std::string pieza(std::vector<std::string> const& t, int k)
{
    return k >= 0 && k < static_cast<int>(t.size()) ? t[k] : std::string();
}

// The separator follows the last cell too, so each line ends in ";". Nothing is escaped here: the
// patient's texts and the arm pass through CsvSesion::celdaTexto first.
std::string celda(std::string const& texto)
{
    return texto + ";";
}

// A missing value becomes a blank cell, which keeps it distinct from a measured 0.
std::string celdaNumero(std::optional<float> v)
{
    return v ? celda(Numbers::formatFloat(*v)) : ResultsCsv::vacia;
}

// Turns "10:30" into "10_30"; used for both the caption line and the date in the file name.
std::string sinSeparadores(std::string texto)
{
    for (char const* c : { "\\", "/", ":" })
        texto = Text::replaceAll(texto, c, "_");
    return texto;
}

// A file name part is kept well under the 255 bytes most file systems allow, so that the
// whole name fits.
constexpr std::size_t maxNombre = 180;
// With the 12 bytes of "_Dudodation_" the two limits come to 232, leaving 23 of the 255 for the
// order suffix and the extension.
constexpr std::size_t maxFecha = 40;

} // namespace

void ResultsCsv::comenzar(std::vector<std::string> const& S, std::vector<std::string> const& T,
    Usuario const& paciente, std::optional<int> edad)
{
    header.clear();
    // Five captions from S and one from T make six leading columns, matched by six cells in the
    // mean line and six in each repetition line.
    for (int k = 11; k <= 15; ++k)
        header += celda(pieza(S, k));
    header += celda(pieza(T, 33));
    mean = celda(CsvSesion::celdaTexto(paciente.nombre));
    mean += celda(Numbers::formatInt(paciente.sexo));
    mean += edad ? celda(Numbers::formatInt(*edad)) : vacia;
    mean += celda(CsvSesion::celdaTexto(paciente.patologia));
    mean += celda(CsvSesion::celdaTexto(paciente.fechaSesion));
    mean += celda("Mean");
    variablesCSV.clear();
}

void ResultsCsv::prepararRepeticiones(int repeticiones)
{
    variablesCSV.clear();
    // A negative count converted to an unsigned size would ask for an enormous reserve, so it
    // counts as 0.
    variablesCSV.reserve(repeticiones > 0 ? repeticiones : 0);
    for (int k = 1; k <= repeticiones; ++k)
        variablesCSV.push_back(" ; ; ; ; ;" + std::to_string(k) + ";");
}

void ResultsCsv::anadirEjercicio(int id, std::vector<std::string> const& T,
    std::string const& nombreEjercicio, std::vector<Ejercicio> const& filas,
    LecturaResultados::Medias const& medias)
{
    auto const* tabla = ResultsTable::de(id);
    // An unknown id adds no cell to any piece, so the columns stay aligned.
    if (!tabla)
        return;
    int const n = LecturaResultados::variables(id);
    bool const dos = LecturaResultados::dosValores(id);
    // With two values per variable the cells interleave: first and second of variable 0, then of
    // variable 1. Three such variables take 6 cells, in this same order in the captions, the
    // repetition lines and the means.
    int const columnas = dos ? 2 * n : n;

    for (int i = 0; i < n; ++i) {
        std::string variable = nombreEjercicio;
        // A negative primeraEtiqueta means the variables have no label of their own, and the
        // caption is just the exercise's name and the column's.
        if (tabla->primeraEtiqueta >= 0)
            variable += "_" + pieza(T, tabla->primeraEtiqueta + i);
        header += celda(variable + "_" + pieza(T, tabla->cabecera[tabla->colPrimero]));
        if (dos)
            header += celda(variable + "_" + pieza(T, tabla->cabecera[tabla->colSegundo]));
    }

    std::string vacias;
    for (int c = 0; c < columnas; ++c)
        vacias += vacia;
    // An exercise without saved rows still fills its columns with blanks, so that the exercises
    // added after it stay under their captions.
    if (filas.empty()) {
        for (auto& linea : variablesCSV)
            linea += vacias;
        mean += vacias;
        return;
    }
    for (std::size_t r = 0; r < variablesCSV.size(); ++r) {
        if (r >= filas.size()) {
            variablesCSV[r] += vacias;
            continue;
        }
        for (int i = 0; i < n; ++i) {
            // A variable the run did not test is an empty cell, not a 0.
            bool const medida = LecturaResultados::repeticiones(filas[r], id, i) > 0;
            variablesCSV[r]
                += celdaNumero(medida ? LecturaResultados::primerValor(filas[r], id, i) : std::nullopt);
            if (dos)
                variablesCSV[r]
                    += celdaNumero(medida ? LecturaResultados::segundoValor(filas[r], id, i) : std::nullopt);
        }
    }
    for (int i = 0; i < n; ++i) {
        // Means shorter than the variable count give blank cells instead of a read past the end.
        mean += celdaNumero(i < static_cast<int>(medias.primero.size()) ? medias.primero[i] : std::nullopt);
        if (dos)
            mean += celdaNumero(
                i < static_cast<int>(medias.segundo.size()) ? medias.segundo[i] : std::nullopt);
    }
}

// The arm belongs to the whole session, so the repetition lines get a blank in its column; an
// empty arm leaves one in the mean line too.
void ResultsCsv::terminar(std::string const& caption, std::string const& brazo)
{
    header += celda(caption);
    for (auto& linea : variablesCSV)
        linea += vacia;
    mean += brazo.empty() ? std::string(vacia) : celda(CsvSesion::celdaTexto(brazo));
}

std::string ResultsCsv::contenido()
{
    // The cleaned captions are stored back in header: "Time 1: a/b" becomes "Time-1_-a_b". A
    // second call finds nothing left to replace and gives the same text.
    header = Text::replaceAll(sinSeparadores(header), " ", "-");
    std::string texto;
    // Only an estimate of the capacity, taking the first repetition line's length for all; the
    // last terms count the line feeds, one per repetition line and two for the caption and mean
    // lines.
    texto.reserve(header.size()
        + (variablesCSV.empty() ? 0 : variablesCSV.size() * variablesCSV.front().size()) + mean.size()
        + variablesCSV.size() + 2);
    texto += header;
    texto += '\n';
    for (auto const& linea : variablesCSV) {
        texto += linea;
        texto += '\n';
    }
    texto += mean;
    texto += '\n';
    return texto;
}

// Name and date are shortened before the suffix and extension are added, so the cut cannot remove
// what tells two sessions apart. An orden of 0 adds nothing and 1 adds "_2".
std::string ResultsCsv::nombreFichero(
    std::string const& nombre, std::string const& fechaSesion, int orden, char const* extension)
{
    std::string parteNombre = Text::replaceAll(Text::replaceAll(nombre, "/", "_"), "\\", "_");
    parteNombre = Platform::FileNames::fitName(Platform::FileNames::safePart(parteNombre), maxNombre);
    std::string fecha = sinSeparadores(Text::replaceAll(fechaSesion, " ", "-"));
    fecha = Platform::FileNames::fitName(Platform::FileNames::safePart(fecha), maxFecha);
    std::string sufijo = orden > 0 ? "_" + std::to_string(orden + 1) : std::string();
    return parteNombre + "_Dudodation_" + fecha + sufijo + extension;
}

bool ResultsCsv::prepararCarpeta(std::string const& carpeta, std::string const& quien)
{
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    // The check reuses ec, so the log gives the reason of whichever call failed; with no error
    // set, the path exists but is something other than a folder.
    if (ec || !std::filesystem::is_directory(carpeta, ec)) {
        Platform::Log::line(quien + ": the folder " + carpeta + " cannot be made: "
            + (ec ? ec.message() : std::string("it is not a folder")) + "; nothing was exported");
        return false;
    }
    return true;
}

// The folder comes first: when it fails, contenido has not run and header is unchanged.
std::optional<std::string> ResultsCsv::escribir(
    std::string const& carpeta, std::string const& nombre, std::string const& fechaSesion, int orden)
{
    if (!prepararCarpeta(carpeta, "ResultsCsv"))
        return std::nullopt;
    std::string ruta = carpeta + "/" + nombreFichero(nombre, fechaSesion, orden);
    if (!Platform::AtomicFile::write(ruta, contenido())) {
        Platform::Log::line("ResultsCsv: the results could not be written to " + ruta);
        return std::nullopt;
    }
    return ruta;
}
