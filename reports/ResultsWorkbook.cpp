/*
 * Turns the results of one session into a spreadsheet and saves it. construir lays out the sheets
 * in a Workbook held by the caller; escribir prepares the folder, runs construir on a fresh
 * Workbook and saves that. The summary sheet and the sheets per exercise take their captions from
 * ResultsTable and their figures from LecturaResultados, so the two must agree on which exercises
 * have a second value. Rows and columns count from 0, with the captions in row 0 and run r in row
 * r + 1.
 */
#include "reports/ResultsWorkbook.h"

#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Workbook.h"
#include "reports/LecturaResultados.h"
#include "reports/ResultsCsv.h"
#include "reports/ResultsTable.h"
#include "reports/TouchSheets.h"

#include <algorithm>

using Platform::Workbook;

namespace {

// An entry with fewer pieces than expected, or the index -1 of an empty caption, gives an empty
// text instead of a read outside the vector.
std::string pieza(std::vector<std::string> const& t, int k)
{
    return k >= 0 && k < static_cast<int>(t.size()) ? t[k] : std::string();
}

// A variable's caption: its row label (a finger, a figure) and its column's caption.
std::string variable(ResultsTable const& tabla, std::vector<std::string> const& T, int i, int columna)
{
    // For exercise 1 and i = 2 this joins piece 17 (15 + 2), a space and piece 7. cabecera is read
    // without a range check, so callers pass colSegundo, which is -1 in a table with one value,
    // only when dosValores holds.
    std::string etiqueta = tabla.primeraEtiqueta >= 0 ? pieza(T, tabla.primeraEtiqueta + i) + " " : "";
    return etiqueta + pieza(T, tabla.cabecera[columna]);
}

// Leaves the cell untouched when there is no value, so a missing figure is not mistaken for a
// measured 0.
void numero(Workbook& libro, Workbook::SheetId hoja, int fila, int columna, std::optional<float> v)
{
    if (v)
        libro.setNumber(hoja, fila, columna, *v);
}

} // namespace

void ResultsWorkbook::construir(Workbook& libro, Datos const& d)
{
    auto const resultados = libro.addSheet(pieza(d.S, 0));
    // The exercise with the most runs sets the height: with 3 runs of one and 2 of another, k is
    // 3, the runs fill rows 1 to 3 and the means go to row 4.
    std::size_t k = 0;
    for (auto const& filas : d.filas)
        k = std::max(k, filas.size());
    int const lineaMedia = static_cast<int>(k) + 1;

    int columna = 0;
    for (int i = 11; i <= 15; ++i)
        libro.setText(resultados, 0, columna++, pieza(d.S, i), true);
    libro.setText(resultados, 0, columna++, pieza(d.T, 33), true);
    libro.setText(resultados, lineaMedia, 0, d.paciente.nombre);
    libro.setNumber(resultados, lineaMedia, 1, d.paciente.sexo);
    if (d.edad)
        libro.setNumber(resultados, lineaMedia, 2, *d.edad);
    libro.setText(resultados, lineaMedia, 3, d.paciente.patologia);
    // The session date as stored ("05/03/2021 14:07"), or its text when it is not one.
    if (auto fecha = Platform::Clock::parseFechaHora(d.paciente.fechaSesion))
        libro.setDate(resultados, lineaMedia, 4, *fecha, "dd/mm/yyyy hh:mm");
    else
        libro.setText(resultados, lineaMedia, 4, d.paciente.fechaSesion);
    libro.setText(resultados, lineaMedia, 5, "Mean");
    for (std::size_t r = 0; r < k; ++r)
        libro.setNumber(resultados, static_cast<int>(r) + 1, 5, static_cast<double>(r + 1));

    // An exercise keeps its columns even without runs, because n and dos depend only on the id; a
    // column therefore means the same in the workbook of any session.
    for (int id = 0; id < 6; ++id) {
        auto const* tabla = ResultsTable::de(id);
        int const n = LecturaResultados::variables(id);
        bool const dos = LecturaResultados::dosValores(id);
        auto const& filas = d.filas[id];
        auto medias = LecturaResultados::medias(filas, id);
        for (int i = 0; i < n; ++i) {
            int const c = columna;
            std::string nombre = d.nombres[id] + " ";
            libro.setText(resultados, 0, c, nombre + variable(*tabla, d.T, i, tabla->colPrimero), true);
            if (dos)
                libro.setText(
                    resultados, 0, c + 1, nombre + variable(*tabla, d.T, i, tabla->colSegundo), true);
            // Runs of different exercises on one row share only their number within their own
            // exercise. An exercise with fewer than k runs leaves its lower cells empty.
            for (std::size_t r = 0; r < filas.size(); ++r) {
                // A variable the run did not test stays an empty cell.
                if (LecturaResultados::repeticiones(filas[r], id, i) <= 0)
                    continue;
                int const linea = static_cast<int>(r) + 1;
                numero(libro, resultados, linea, c, LecturaResultados::primerValor(filas[r], id, i));
                if (dos)
                    numero(libro, resultados, linea, c + 1, LecturaResultados::segundoValor(filas[r], id, i));
            }
            numero(libro, resultados, lineaMedia, c, medias.primero[i]);
            if (dos)
                numero(libro, resultados, lineaMedia, c + 1, medias.segundo[i]);
            columna += dos ? 2 : 1;
        }
    }
    libro.setText(resultados, 0, columna, pieza(d.S, 22), true);
    if (!d.brazo.empty())
        libro.setText(resultados, lineaMedia, columna, d.brazo);
    libro.setColumnWidth(resultados, 0, 28);
    libro.setColumnWidth(resultados, 3, 24);
    libro.setColumnWidth(resultados, 4, 17);

    // One sheet per exercise measured: every stored run, its values and its counts.
    for (int id = 0; id < 6; ++id) {
        auto const& filas = d.filas[id];
        if (filas.empty())
            continue;
        auto const* tabla = ResultsTable::de(id);
        int const n = LecturaResultados::variables(id);
        bool const dos = LecturaResultados::dosValores(id);
        auto hoja = libro.addSheet(d.nombres[id].empty() ? std::to_string(id) : d.nombres[id]);
        libro.setText(hoja, 0, 0, pieza(d.T, 39), true);
        int c = 1;
        for (int i = 0; i < n; ++i) {
            libro.setText(hoja, 0, c++, variable(*tabla, d.T, i, tabla->colPrimero), true);
            if (dos)
                libro.setText(hoja, 0, c++, variable(*tabla, d.T, i, tabla->colSegundo), true);
        }
        // The counts come after all the values: with n = 2 and two values each, the values take
        // columns 1 to 4 and the counts columns 5 and 6.
        for (int i = 0; i < n; ++i) {
            std::string etiqueta
                = tabla->primeraEtiqueta >= 0 ? pieza(d.T, tabla->primeraEtiqueta + i) + " " : "";
            libro.setText(hoja, 0, c++, etiqueta + pieza(d.T, 33), true);
        }
        for (std::size_t r = 0; r < filas.size(); ++r) {
            int const linea = static_cast<int>(r) + 1;
            libro.setNumber(hoja, linea, 0, static_cast<double>(r + 1));
            int col = 1;
            for (int i = 0; i < n; ++i) {
                // An untested variable passes nullopt instead of being skipped, since col must
                // still move on for the next values to stay under their captions.
                bool const medida = LecturaResultados::repeticiones(filas[r], id, i) > 0;
                numero(libro, hoja, linea, col++,
                    medida ? LecturaResultados::primerValor(filas[r], id, i) : std::nullopt);
                if (dos)
                    numero(libro, hoja, linea, col++,
                        medida ? LecturaResultados::segundoValor(filas[r], id, i) : std::nullopt);
            }
            for (int i = 0; i < n; ++i)
                libro.setNumber(hoja, linea, col++, LecturaResultados::repeticiones(filas[r], id, i));
        }
        libro.setColumnWidth(hoja, 0, 14);
    }
    TouchSheets::add(libro, d.corridas, d.nombres, d.Q);
}

std::optional<std::string> ResultsWorkbook::escribir(
    std::string const& carpeta, std::string const& nombreFichero, Datos const& datos)
{
    if (!ResultsCsv::prepararCarpeta(carpeta, "ResultsWorkbook"))
        return std::nullopt;
    Workbook libro;
    construir(libro, datos);
    std::string ruta = carpeta + "/" + nombreFichero;
    if (!libro.save(ruta)) {
        Platform::Log::line("ResultsWorkbook: the results could not be written to " + ruta);
        return std::nullopt;
    }
    return ruta;
}
