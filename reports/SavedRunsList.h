#pragma once

#include "core/Ejercicio.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Object;
class ScrollList;
} // namespace Platform

// The hub's list of an exercise's saved repetitions: a row each, numbered as the chart
// numbers them, with what the repetition measured and a delete control of its own.
//
// Names for scripts: row i is "guardada[i]" with the labels "guardada[i][0]" (its number)
// and "guardada[i][1]" (its values), and the button "borrarGuardada[i]", which runs the
// handler PreguntarBorrarRepeticion with the argument i; a flagged run's row also has the
// mark "marcaGuardada[i]" and its reason "guardada[i][2]".
class SavedRunsList {
public:
    // What a saved repetition measured, in a line: "Taps (n) 10", "Thumb 4 · Index 6";
    // variables it did not measure are left out, and "-" stands for none. textos are the
    // hub's dictionary pieces.
    static std::string resumen(
        Ejercicio const& fila, int idEjercicio, std::vector<std::string> const& textos);

    // Fills the list with a row per saved repetition; borrar(i) runs when row i's delete
    // control is pressed, which it can be only while borrable. A row whose entry of avisos
    // is not empty is a flagged run: under its values, a warning mark and that reason.
    static void mostrar(Platform::ScrollList& lista, std::vector<Ejercicio> const& filas, int idEjercicio,
        std::vector<std::string> const& textos, bool borrable, std::function<void(int)> borrar,
        std::vector<std::string> avisos = {});

    // Three lines of values at the smallest size, or two above a quality warning.
    static constexpr float altoFila = 112;

private:
    static std::unique_ptr<Platform::Object> fila(int i, std::string const& numero,
        std::string const& valores, std::string const& aviso, std::string const& borrarTexto, bool borrable,
        std::function<void(int)> const& borrar);
};
