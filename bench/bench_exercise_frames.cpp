#include "QtForBench.h"
#include "app/Application.h"
#include "exercises/purdue/TestPurdue.h"
#include "flow/CadenaResultados.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A measuring scene past its countdown, with a collector, drawn nowhere: what is timed
// is the frame's input and steps.
struct MeasuringScene {
    std::filesystem::path dir;
    std::unique_ptr<Application> app;

    explicit MeasuringScene(std::string const& scene)
    {
        ensureQtForBench();
        Platform::Log::setQuiet(true);
        dir = std::filesystem::temp_directory_path() / ("marevo-bench-" + scene);
        std::filesystem::remove_all(dir);
        app = std::make_unique<Application>(Application::Options { dir.string(), "", true });
        auto& engine = app->engine();
        engine.setRenderingEnabled(false);
        engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        engine.loadSceneNow(scene);
        engine.runFrames(215, 1.0 / 60);
    }
    ~MeasuringScene()
    {
        app.reset();
        std::filesystem::remove_all(dir);
    }
    Platform::Engine& engine() { return app->engine(); }
};

// Ten fingers rest on the screen and all of them move in every frame. The frame time is
// tiny so that the test is still running after millions of frames.
void tenMovingFingers(benchmark::State& state, std::string const& scene)
{
    MeasuringScene s(scene);
    auto& engine = s.engine();
    for (int f = 0; f < 10; ++f)
        engine.queueInput({ Platform::InputEvent::Type::TouchDown, f, { 100.f + 140 * f, 1050 } });
    engine.frame(1e-7);
    float wobble = 0;
    for (auto _ : state) {
        wobble = wobble > 5 ? 0 : wobble + 1;
        for (int f = 0; f < 10; ++f)
            engine.queueInput(
                { Platform::InputEvent::Type::TouchMove, f, { 100.f + 140 * f + wobble, 1050 } });
        engine.frame(1e-7);
    }
    state.SetLabel(engine.sceneName() + " with " + std::to_string(engine.input().touchCount()) + " touches");
}

void TappingFrameTenTouches(benchmark::State& state)
{
    tenMovingFingers(state, "Test_Tapping");
}
void CoordinationFrameTenTouches(benchmark::State& state)
{
    tenMovingFingers(state, "PurduePegboardTest");
}

// The results string of a coordination run that went the full twenty seconds at 60 Hz,
// one elapsed time per frame.
void CoordinationResultsStringAfterTwentySeconds(benchmark::State& state)
{
    MeasuringScene s("PurduePegboardTest");
    auto& engine = s.engine();
    engine.runFrames(1300, 1.0 / 60);
    auto& datos = *engine.find("Datos")->get<DatosQueGuardar>();
    size_t length = 0;
    for (auto _ : state) {
        auto text = CadenaResultados::construir(datos, 5);
        length = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(std::to_string(datos.tiempoToquesPurdue.size()) + " frame times, " + std::to_string(length)
        + " characters");
}

// The frame step of the coordination test after a number of whole runs before it, each
// with all thirty-two points pressed: a run must leave nothing behind that the frames of
// later runs pay for, so the figure is the same after 300 runs as after none.
void CoordinationFrameAfterRuns(benchmark::State& state)
{
    MeasuringScene s("PurduePegboardTest");
    auto& engine = s.engine();
    auto pressAll = [&engine] {
        for (int i = 0; i < TestPurdue::numeroPuntos; ++i) {
            auto* point = engine.find("botones[" + std::to_string(i) + "]");
            auto at = engine.canvasToScreen(point->box().center());
            engine.queueInput({ Platform::InputEvent::Type::TouchDown, 0, at });
            engine.frame(1.0 / 60);
            engine.queueInput({ Platform::InputEvent::Type::TouchUp, 0, at });
            engine.frame(1.0 / 60);
        }
    };
    for (int run = 0; run < state.range(0); ++run) {
        pressAll();
        engine.loadSceneNow("PurduePegboardTest");
        engine.runFrames(215, 1.0 / 60);
    }
    for (auto _ : state)
        engine.frame(1e-7);
    state.SetLabel(std::to_string(state.range(0)) + " runs before, "
        + std::to_string(engine.pendingCallCount()) + " delayed calls waiting");
}

// A frame of the coordination test drawn as a window draws it: its thirty-two points,
// header and countdown, one finger resting on the screen.
void CoordinationFrameDrawn(benchmark::State& state)
{
    MeasuringScene s("PurduePegboardTest");
    auto& engine = s.engine();
    engine.setRenderingEnabled(true);
    engine.queueInput({ Platform::InputEvent::Type::TouchDown, 0, { 810, 1050 } });
    engine.frame(1e-7);
    for (auto _ : state)
        engine.frame(1e-7);
    state.SetLabel(std::to_string(engine.framesDrawn()) + " frames drawn");
}

} // namespace

BENCHMARK(CoordinationFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(CoordinationFrameAfterRuns)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(TappingFrameTenTouches)->Unit(benchmark::kMicrosecond);
BENCHMARK(CoordinationFrameTenTouches)->Unit(benchmark::kMicrosecond);
BENCHMARK(CoordinationResultsStringAfterTwentySeconds)->Unit(benchmark::kMicrosecond);
