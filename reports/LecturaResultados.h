#pragma once

#include "core/Ejercicio.h"

#include <array>
#include <optional>
#include <vector>

// How the results screens read stored runs: how many result variables each exercise
// has, which carry two values, and where a variable's values and repetition count
// stand among the run's numbers. A run whose numbers stop short reads as far as it goes;
// what is missing counts as 0 and is never read past the end.
class LecturaResultados {
public:
    static constexpr std::array<int, 6> numberResults { 1, 5, 4, 1, 4, 1 };

    // Variables of the exercise; 0 for an id outside 0 to 5.
    static int variables(int idEjercicio);
    // Pinch, flexion-extension and eye-hand coordination carry two values per variable.
    static bool dosValores(int idEjercicio);

    static std::optional<float> primerValor(Ejercicio const& fila, int idEjercicio, int variable);
    static std::optional<float> segundoValor(Ejercicio const& fila, int idEjercicio, int variable);
    // The count as stored, cut to a whole number; 0 when the run does not hold it.
    static int repeticiones(Ejercicio const& fila, int idEjercicio, int variable);
    // The value the chart plots: the second value for pinch and flexion-extension.
    static std::optional<float> valorGrafico(Ejercicio const& fila, int idEjercicio, int variable);

    struct Medias {
        std::vector<float> primero;
        std::vector<float> segundo;
        std::vector<int> repeticiones;
    };
    // Per variable, the means over every run (whatever its repetition count) and the summed
    // repetition counts. Runs that stop short are logged once per call.
    static Medias medias(std::vector<Ejercicio> const& filas, int idEjercicio);

private:
    static std::optional<float> numero(Ejercicio const& fila, int posicion);
};
