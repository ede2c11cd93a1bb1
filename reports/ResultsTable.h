#pragma once

#include <array>

// How a results table of an exercise is laid out on every results screen: which pieces of
// the results dictionary entry caption its four columns (-1 for an empty caption), which
// piece labels its first row (-1 when the rows carry no label), and in which column the
// row label, the first value, the second value and the repetitions stand (-1 for none).
struct ResultsTable {
    std::array<int, 4> cabecera;
    int primeraEtiqueta;
    int colEtiqueta, colPrimero, colSegundo, colReps;

    // The table of an exercise id, or nullptr for an id outside 0 to 5.
    static ResultsTable const* de(int idEjercicio)
    {
        static constexpr ResultsTable tablas[6] = {
            { { 6, 33, -1, -1 }, -1, -1, 0, -1, 1 },
            { { -1, 7, 33, -1 }, 15, 0, 1, -1, 2 },
            { { -1, 8, 9, 33 }, 16, 0, 1, 2, 3 },
            { { 10, 11, 33, -1 }, -1, -1, 0, 1, 2 },
            { { -1, 12, 33, -1 }, 20, 0, 1, -1, 2 },
            { { 13, 14, 33, -1 }, -1, -1, 0, 1, 2 },
        };
        return idEjercicio >= 0 && idEjercicio < 6 ? &tablas[idEjercicio] : nullptr;
    }
};
