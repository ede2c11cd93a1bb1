#include "BenchSession.h"
#include "ClinicFiles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "reports/SResultados.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

// Results strings as the exercises store them, one per exercise id.
auto const& filas = ClinicFiles::resultRows;

// A patient's finished session with 200 saved rows of every exercise, and the screen
// open on it; the data folder goes with the object.
struct SesionGrande {
    BenchSession session;

    explicit SesionGrande(char const* nombre)
        : session(
            nombre, Usuario(-1, "Bench Paciente", 1, "Artrosis", "", "5", "3", "1950"), { 0, 1, 2, 3, 4, 5 })
    {
        int const idSesion = session.patient().idSesion;
        for (int r = 0; r < 200; ++r) {
            for (int id = 0; id < 6; ++id)
                session.acceso().createEjercicio(Ejercicio(id, idSesion, filas[id]), 0);
        }
        session.acceso().setFinalizado(idSesion);
    }
    Platform::Engine& engine() { return session.engine(); }
};

} // namespace

// The screen's start: the database reads, the six blocks, the CSV lines and the first
// frame drawn.
static void ResultsScreenStartWith200RowsOfEveryExercise(benchmark::State& state)
{
    SesionGrande s("marevo-bench-results-start");
    for (auto _ : state) {
        s.engine().loadSceneNow("S9resultados");
        s.engine().frame(1.0 / 60);
    }
    state.SetLabel(s.engine().sceneName());
}
BENCHMARK(ResultsScreenStartWith200RowsOfEveryExercise)->Unit(benchmark::kMillisecond);

// The results CSV of that session written to the data folder, replacing the last one.
static void ResultsExportWith200RowsOfEveryExercise(benchmark::State& state)
{
    SesionGrande s("marevo-bench-results-export");
    s.engine().loadSceneNow("S9resultados");
    s.engine().frame(1.0 / 60);
    auto* pantalla = s.engine().findComponent<SResultados>("Canvas");
    for (auto _ : state)
        pantalla->printCsvDudodation();
    state.SetLabel(std::to_string(pantalla->csv.variablesCSV.size()) + " lines");
}
BENCHMARK(ResultsExportWith200RowsOfEveryExercise)->Unit(benchmark::kMillisecond);

namespace {

// The session results screen of "Paciente Frecuente" (500 finished sessions) in a clinic
// of that many patients with two sessions each, showing one of its sessions.
void resultsStart(benchmark::State& state, bool newest)
{
    auto const& h = ClinicFiles::instance().history(static_cast<int>(state.range(0)));
    ensureQtForBench();
    Platform::Log::setQuiet(true);
    Application app({ h.folder, "", true });
    app.engine().runFrames(2, 1.0 / 60);
    auto& estado = *EstadoJuego::estadoJuego;
    auto paciente = estado.acceso->selectUsuario(h.idUser);
    if (!paciente) {
        state.SkipWithError("the patient is not stored");
        return;
    }
    auto sesiones = estado.acceso->selectSesion(h.idUser);
    int shown = newest ? h.newestSession : h.olderSession;
    for (auto const& s : sesiones) {
        if (s.idSesion == shown)
            paciente->setFechaSesion(s.fecha);
    }
    paciente->setSesion(shown);
    estado.setUsuario(*paciente);
    int options = 0;
    for (auto _ : state) {
        app.engine().loadSceneNow("S9resultados");
        app.engine().frame(1.0 / 60);
        state.PauseTiming();
        if (auto* screen = app.engine().findComponent<SResultados>("Canvas"))
            options = static_cast<int>(screen->listaSesionesBuena.size());
        state.ResumeTiming();
    }
    state.counters["sessions"] = options;
    state.SetLabel(app.engine().sceneName());
}

// 500 finished sessions in the selector; the session shown has one run of each exercise.
void ResultsScreenStartWith500Sessions(benchmark::State& state)
{
    resultsStart(state, false);
}
BENCHMARK(ResultsScreenStartWith500Sessions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same patient's newest session: 200 runs of every exercise, and 500 sessions listed.
void ResultsScreenStartWith200RowsInAClinic(benchmark::State& state)
{
    resultsStart(state, true);
}
BENCHMARK(ResultsScreenStartWith200RowsInAClinic)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
