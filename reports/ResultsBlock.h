#pragma once

#include "core/Ejercicio.h"
#include "reports/LecturaResultados.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Platform {
class Label;
class Object;
} // namespace Platform

// One exercise's block on the session results screen: its caption row, one row per
// result variable, and in them the means and summed repetitions of the saved rows.
class ResultsBlock {
public:
    using Plantilla = std::function<Platform::Object&(
        Platform::Object& parent, std::string const& name, std::string const& prefix)>;

    // The caption row is the first child of the first child of the header panel: two
    // leading children, the caption labels, and last the label of the exercise's name.
    // Fills `headers` with the caption labels, writes the captions and the name, and
    // sizes the row for the exercise (in `unidad` canvas units per layout unit). Returns
    // the row's width in canvas units, 0 when the panel holds no caption row.
    static float prepararCabecera(Platform::Object& headerPanel, std::array<Platform::Label*, 4>& headers,
        int idEjercicio, std::vector<std::string> const& T, std::string const& nombreEjercicio, float unidad);
    // The rows of the block, replacing earlier ones: row i is named "fila[id][i]", its
    // labels "valor[id][i][k]", each 30 layout units under the one before.
    static std::vector<Platform::Object*> crearFilas(
        Platform::Object& contenedor, int idEjercicio, Plantilla const& plantilla, float unidad);
    // Row i's label column shows textos[index + i]: left-aligned, centred, plain.
    static void ponerEtiquetas(std::vector<Platform::Object*> const& filas, int index, int cuantas,
        std::vector<std::string> const& textos, float unidad);
    // Means and summed repetitions; "-" where there is nothing to show.
    static void ponerMedias(std::vector<Platform::Object*> const& filas, int idEjercicio,
        std::vector<Ejercicio> const& guardadas, LecturaResultados::Medias const& medias);
};
