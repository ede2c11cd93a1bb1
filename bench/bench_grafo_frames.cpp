#include "QtForBench.h"
#include "app/Application.h"
#include "core/EstadoJuego.h"
#include "exercises/grafo/Grafomotricidad.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Where a finger circling the middle of the screen is after k frames, about 6 pixels a
// frame.
Platform::Vec2 circling(int k)
{
    float a = k * 0.02f;
    float r = 300 + 40 * std::sin(k * 0.013f);
    return { 810 + r * std::cos(a), 560 + r * std::sin(a) };
}

} // namespace

// One drawing frame of the drawing test, drawn, with an ink stroke already `range(0)`
// points long under the finger: the cost must not grow with the stroke.
static void GrafoDrawingFrameWithLongStroke(benchmark::State& state)
{
    ensureQtForBench();
    Platform::Log::setQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "marevo-bench-grafo-frames";
    std::filesystem::remove_all(dir);
    {
        Application app({ dir.string(), "", true });
        auto& engine = app.engine();
        app.services().settings().setFloat("dpi", 160);
        engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        engine.loadSceneNow("GrafoTest");
        engine.runFrames(70, 1.0 / 60);
        int k = 0;
        engine.queueInput({ Platform::InputEvent::Type::TouchDown, 0, circling(k++) });
        engine.frame(1.0 / 60);
        for (int i = 0; i < state.range(0); ++i) {
            engine.queueInput({ Platform::InputEvent::Type::TouchMove, 0, circling(k++) });
            engine.frame(1.0 / 60);
        }
        for (auto _ : state) {
            engine.queueInput({ Platform::InputEvent::Type::TouchMove, 0, circling(k++) });
            // A tiny frame time, so that a long benchmark run never reaches anything timed.
            engine.frame(1e-7);
        }
        state.counters["strokePoints"] = static_cast<double>(k);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(GrafoDrawingFrameWithLongStroke)
    ->Arg(60)
    ->Arg(1200)
    ->Arg(3600)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The frames a new figure costs, as the test moves from one figure to the next: the
// figure's load, which ends the last frame of the figure before (`range(0)` = 0), its
// first frame (1: the page, the header and the ink drawn for the first time) and its
// second (2: the model handed over by the worker thread). Large pictures are given back
// to the system when freed, as the program does, so that a picture allocated afresh
// pays for its new pages.
static void GrafoFigureStartFrames(benchmark::State& state)
{
    ensureQtForBench();
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
    Platform::Log::setQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "marevo-bench-grafo-start";
    std::filesystem::remove_all(dir);
    {
        Application app({ dir.string(), "", true });
        auto& engine = app.engine();
        app.services().settings().setFloat("dpi", 160);
        engine.sceneRoot().addChild("Estado").add<EstadoJuego>("dictionary.xml");
        engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        engine.loadSceneNow("GrafoTest");
        engine.runFrames(70, 1.0 / 60);
        int const measured = static_cast<int>(state.range(0));
        int figura = 0;
        for (auto _ : state) {
            state.PauseTiming();
            EstadoJuego::estadoJuego->escena = ++figura % Grafomotricidad::figuras;
            for (int step = 0; step <= 2; ++step) {
                // The worker's decode is not the frame's cost: a run waits for it.
                engine.settleBackgroundWork();
                if (step == measured)
                    state.ResumeTiming();
                if (step == 0)
                    engine.loadSceneNow("GrafoTest");
                else
                    engine.frame(1.0 / 60);
                if (step == measured)
                    state.PauseTiming();
            }
            engine.runFrames(10, 1.0 / 60);
            state.ResumeTiming();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(GrafoFigureStartFrames)->DenseRange(0, 2)->Iterations(40)->Unit(benchmark::kMillisecond);
