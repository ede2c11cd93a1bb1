#pragma once

#include <array>
#include <string>
#include <vector>

// The measurements of the run in progress, exactly as the exercise scenes write them.
// Times are in seconds, distances in centimetres and areas in square centimetres. A
// value-initialised object holds the reset values: zeros, empty lists, empty paths.
struct Mediciones {
    // Tapping
    int numToques { 0 };
    float tiempoReaccion { 0 };
    std::vector<float> tiempoToques;
    // Flexion-extension
    float areaMaxima { 0 };
    float areaMinima { 0 };
    float tiempoFyE { 0 };
    // Eye-hand coordination
    float tiempoTodosPulsados { 0 };
    int contadorBotonesTiempoMaximo { 0 };
    int toquesFueraDelospuntos { 0 };
    std::vector<float> tiempoToquesPurdue;
    // Analytic finger movements
    std::array<int, 5> toquesDedos {};
    int falsosPositivos { 0 };
    // Pinch, one entry per finger pair
    std::array<float, 4> maximos {};
    std::array<float, 4> minimos {};
    std::array<int, 4> falsosPositivosPinza {};
    // Graphomotor drawing, one entry per figure: M, 3, S, spiral
    std::array<float, 4> errorGrafo {};
    std::array<float, 4> grafoDiscontinuo {};
    std::array<std::string, 4> pathGrafo;
    // Every exercise
    std::array<int, 5> repetitions {};
};
