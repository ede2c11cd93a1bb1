#include "BenchSession.h"
#include "core/TouchLog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "reports/ReportControls.h"
#include "reports/SessionReport.h"
#include "reports/TabSnapshots.h"
#include "reports/pdfBuilder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <optional>

namespace {

// A finished session holding one 60-second pinch run of ten fingers moving at the
// display's rate, with its touch log stored, and the session results screen open on it.
struct SesionConToques {
    BenchSession session;

    SesionConToques(char const* nombre, int hertz)
        : session(nombre, Usuario(-1, "Bench Paciente", 1, "Artrosis", "", "5", "3", "1950"), { 2 })
    {
        TouchLog log;
        log.quality.density = 192.772f;
        int const frames = 60 * hertz;
        for (int frame = 0; frame <= frames; ++frame) {
            for (int finger = 0; finger < 10; ++finger) {
                double const a = frame * 0.05 + finger;
                auto phase = frame == 0
                    ? TouchSample::Phase::Down
                    : (frame == frames ? TouchSample::Phase::Up : TouchSample::Phase::Move);
                log.samples.push_back(
                    { finger, phase, std::round(static_cast<float>(810 + 500 * std::cos(a))),
                        std::round(static_cast<float>(540 + 400 * std::sin(a))),
                        std::round(frame * 1000.0 / hertz), {}, {} });
            }
        }
        int const idSesion = session.patient().idSesion;
        session.acceso().createEjercicio(Ejercicio(2, idSesion, "1.125;2;3;4;8;9;10;11;1;1;0;2;"), 0, &log);
        session.acceso().setFinalizado(idSesion);
        engine().loadSceneNow("S9resultados");
        engine().frame(1.0 / 60);
        // A window never waits for the worker; neither does the frame measured here.
        engine().setWaitForBackgroundWork(false);
    }
    Platform::Engine& engine() { return session.engine(); }
};

// The frame of a press on one of the screen's export buttons, as the main thread spends
// it: the press's handlers and the frame drawn after them. The worker's writing is waited
// for outside the measured time; "doneFrameMs" is the frame that hands its result back.
void exportPress(benchmark::State& state, char const* boton)
{
    int const hertz = static_cast<int>(state.range(0));
    SesionConToques s("marevo-bench-results-exports", hertz);
    auto* button = s.engine().find(boton)->get<Platform::Button>();
    double doneSeconds = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        button->press();
        s.engine().frame(1.0 / 60);
        auto const pressed = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(pressed - start).count());
        s.engine().settleBackgroundWork();
        auto const before = std::chrono::steady_clock::now();
        s.engine().frame(1.0 / 60);
        doneSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    }
    state.counters["doneFrameMs"] = 1000 * doneSeconds / static_cast<double>(state.iterations());
}

void PressExportWorkbook(benchmark::State& state)
{
    exportPress(state, "bExportWorkbook");
}
void PressExportTouches(benchmark::State& state)
{
    exportPress(state, "bExportTouches");
}
void PressExportCsv(benchmark::State& state)
{
    exportPress(state, "bExportar");
}

} // namespace

BENCHMARK(PressExportWorkbook)
    ->Arg(60)
    ->Arg(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(PressExportTouches)
    ->Arg(60)
    ->Arg(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(PressExportCsv)->Arg(60)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

namespace {

// A session of every exercise with the results screen open, its tab snapshots taken.
struct PantallaConInforme {
    BenchSession session;
    ReportControls* controls { nullptr };
    TabSnapshots::Paths paths;

    PantallaConInforme()
        : session("marevo-bench-results-report",
            Usuario(-1, "Bench Núñez", 1, "Artrosis", "Diestro", "1", "1", "1950"), { 0, 1, 2, 3, 4, 5 })
    {
        char const* rows[6]
            = { "10;1;0.45;0.45;0.5;", "3;4;2;5;1;1;1;1;1;1;", "1;2;3;4;8;9;10;11;1;1;1;1;0;0;0;0;",
                  "2.5;9.1;1;", "0.42;0.38;0.51;0.77;1;1;1;1;;;;;", "21.5;3;1;1;" };
        int const idSesion = session.patient().idSesion;
        for (int id = 0; id < 6; ++id)
            session.acceso().createEjercicio(Ejercicio(id, idSesion, rows[id]), 0);
        session.acceso().setFinalizado(idSesion);
        auto& engine = session.engine();
        engine.loadSceneNow("S9resultados");
        engine.runFrames(90, 1.0 / 60);
        controls = engine.find("Canvas")->get<ReportControls>();
        std::optional<TabSnapshots::Paths> taken;
        controls->snapshots->TakeScreenShot([&](TabSnapshots::Paths const& p) { taken = p; });
        while (!taken)
            engine.frame(1.0 / 60);
        paths = *taken;
        engine.setWaitForBackgroundWork(false);
    }
};

} // namespace

// The PDF report of that session from its snapshots, as the main thread spends it: the
// frames from the call until the builder is done, the longest of them in "maxFrameMs".
// The measured time is the sum of those frames, not the worker's.
static void ReportFrames(benchmark::State& state)
{
    PantallaConInforme s;
    auto& engine = s.session.engine();
    double longest = 0;
    for (auto _ : state) {
        double spent = 0;
        auto timed = [&](auto&& step) {
            auto const start = std::chrono::steady_clock::now();
            step();
            double const seconds
                = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            spent += seconds;
            longest = std::max(longest, seconds);
        };
        timed([&] {
            s.controls->report->ShowsReportPosturography(EstadoJuego::estadoJuego->usuarioActual, s.paths);
            engine.frame(1.0 / 60);
        });
        while (s.controls->builder->building())
            timed([&] { engine.frame(1.0 / 60); });
        state.SetIterationTime(spent);
        // The report's routine looks every two seconds; it is let go outside the measure.
        while (s.controls->report->running())
            engine.frame(0.5);
    }
    state.counters["maxFrameMs"] = 1000 * longest;
}
BENCHMARK(ReportFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
