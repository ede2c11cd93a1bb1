#pragma once

#include "core/Ejercicio.h"

#include <array>
#include <optional>
#include <string>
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

    // A value as the screens and the report show it, with the decimals its measure has:
    // centimetres and square centimetres 1, seconds 2, counts none and means of counts 1.
    // `segundo` picks the second value of a two-value exercise; "-" for none. Files keep
    // the stored full form instead.
    static std::string mostrar(std::optional<float> valor, int idEjercicio, bool segundo, bool esMedia);
    // The decimals `mostrar` writes.
    static int decimales(int idEjercicio, bool segundo, bool esMedia);

    struct Medias {
        // None where no run measured the variable.
        std::vector<std::optional<float>> primero;
        std::vector<std::optional<float>> segundo;
        std::vector<int> repeticiones;
    };
    // Per variable, the means over the runs that measured it (its repetition count above
    // 0), and the summed repetition counts. A run that tested only the thumb leaves the
    // other fingers' means to the runs that tested them. Every screen, file and report
    // takes its means from here, so that they agree. Runs that stop short are logged once
    // per call.
    static Medias medias(std::vector<Ejercicio> const& filas, int idEjercicio);

private:
    static std::optional<float> numero(Ejercicio const& fila, int posicion);
};
