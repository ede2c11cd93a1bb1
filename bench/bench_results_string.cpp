#include "core/Ejercicio.h"
#include "flow/CadenaResultados.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

namespace {

// One run of each exercise as long as a real one gets: a fast tapping run, and a full
// twenty seconds of coordination test at 60 frames a second.
Mediciones medicionesTipicas()
{
    Mediciones m;
    m.numToques = 70;
    m.repetitions = { 1, 1, 1, 1, 1 };
    m.tiempoReaccion = 0.4213f;
    for (int i = 0; i < 70; ++i)
        m.tiempoToques.push_back(0.1f + 0.001f * i);
    m.toquesDedos = { 21, 18, 17, 15, 12 };
    m.minimos = { 1.2f, 1.4f, 1.1f, 0.9f };
    m.maximos = { 8.5f, 7.3f, 6.2f, 5.1f };
    m.areaMinima = 12.3f;
    m.areaMaxima = 61.7f;
    m.tiempoFyE = 0.8333f;
    m.errorGrafo = { 1.5f, 2.1f, 0.7f, 3.3f };
    m.grafoDiscontinuo = { 1, 2, 1, 3 };
    m.pathGrafo = { "/data/M.png", "/data/3.png", "/data/S.png", "/data/Spiral.png" };
    m.tiempoTodosPulsados = 19.87f;
    m.contadorBotonesTiempoMaximo = 32;
    for (int i = 0; i < 1200; ++i)
        m.tiempoToquesPurdue.push_back(i / 60.f);
    return m;
}

} // namespace

// Builds the results string of one exercise and reads it back as a stored row would be.
static void ResultsStringBuildAndParse(benchmark::State& state)
{
    Platform::Log::setQuiet(true);
    int const id = static_cast<int>(state.range(0));
    Mediciones const m = medicionesTipicas();
    for (auto _ : state) {
        Ejercicio fila(id, 1, CadenaResultados::construir(m, id));
        benchmark::DoNotOptimize(fila.resultados.data());
    }
}
BENCHMARK(ResultsStringBuildAndParse)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
