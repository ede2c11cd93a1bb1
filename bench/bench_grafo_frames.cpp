#include "QtForBench.h"
#include "app/Application.h"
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
