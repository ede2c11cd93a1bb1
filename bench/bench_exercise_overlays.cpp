#include "QtForBench.h"
#include "app/Application.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/Label.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

// A measuring scene drawn as a window draws it, with a collector and a stored density,
// one finger resting on the screen.
struct DrawnScene {
    std::filesystem::path dir;
    std::unique_ptr<Application> app;

    explicit DrawnScene(std::string const& scene)
    {
        ensureQtForBench();
        // As the program does, so that a new large picture costs here what it costs there.
        mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
        Platform::Log::setQuiet(true);
        dir = std::filesystem::temp_directory_path() / ("marevo-bench-overlays-" + scene);
        std::filesystem::remove_all(dir);
        app = std::make_unique<Application>(Application::Options { dir.string(), "", true });
        app->services().settings().setFloat("dpi", 160);
        auto& engine = app->engine();
        engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        engine.loadSceneNow(scene);
        engine.queueInput({ Platform::InputEvent::Type::TouchDown, 0, { 810, 1050 } });
        engine.runFrames(30, 1.0 / 60);
    }
    ~DrawnScene()
    {
        app.reset();
        std::filesystem::remove_all(dir);
    }
    Platform::Engine& engine() { return app->engine(); }

    // The frame in which the object is shown, timed alone; hiding it again is not timed.
    void showAndHide(benchmark::State& state, std::string const& name)
    {
        auto* o = engine().find(name);
        if (!o) {
            state.SkipWithError(("no object " + name).c_str());
            return;
        }
        for (auto _ : state) {
            o->setActive(true);
            auto begin = std::chrono::steady_clock::now();
            engine().frame(1e-7);
            std::chrono::duration<double> cost = std::chrono::steady_clock::now() - begin;
            state.SetIterationTime(cost.count());
            o->setActive(false);
            engine().frame(1e-7);
        }
        state.SetLabel(engine().sceneName() + " " + name);
    }

    // Every frame while the object is shown.
    void whileShown(benchmark::State& state, std::string const& name)
    {
        auto* o = engine().find(name);
        if (!o) {
            state.SkipWithError(("no object " + name).c_str());
            return;
        }
        o->setActive(true);
        engine().frame(1e-7);
        for (auto _ : state)
            engine().frame(1e-7);
        state.SetLabel(engine().sceneName() + " " + name);
    }
};

// The frame that opens the pause window, which the clinician can open at any moment of a
// run, and every frame while it stays open.
void PauseWindowOpens(benchmark::State& state, std::string const& scene)
{
    DrawnScene(scene).showAndHide(state, "VentanaPAusa");
}
void PauseWindowOpen(benchmark::State& state, std::string const& scene)
{
    DrawnScene(scene).whileShown(state, "VentanaPAusa");
}

// The tapping test's results card, shown in the frame the ten seconds end.
void TappingResultsCardOpens(benchmark::State& state)
{
    DrawnScene("Test_Tapping").showAndHide(state, "panelResultados");
}
void TappingResultsCardOpen(benchmark::State& state)
{
    DrawnScene("Test_Tapping").whileShown(state, "panelResultados");
}

// A scene's first frame, which draws everything of it for the first time.
void FirstFrame(benchmark::State& state, std::string const& scene)
{
    DrawnScene s(scene);
    auto& engine = s.engine();
    for (auto _ : state) {
        engine.loadSceneNow(scene);
        auto begin = std::chrono::steady_clock::now();
        engine.frame(1e-7);
        std::chrono::duration<double> cost = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(cost.count());
    }
    state.SetLabel(scene);
}

// An ordinary frame a second after the start, and the frame in which the countdown's
// number changes.
void SteadyFrame(benchmark::State& state, std::string const& scene)
{
    DrawnScene s(scene);
    for (auto _ : state)
        s.engine().frame(1e-7);
    state.SetLabel(scene);
}
void CountdownNumberChanges(benchmark::State& state, std::string const& scene)
{
    DrawnScene s(scene);
    auto& engine = s.engine();
    auto* countdown = engine.find("cuentaAtras");
    auto* number = engine.find("contadorText");
    if (!countdown || !number) {
        state.SkipWithError("no countdown");
        return;
    }
    countdown->setActive(true);
    engine.frame(1e-7);
    int second = 0;
    for (auto _ : state) {
        number->get<Platform::Label>()->setText(std::to_string(1 + second++ % 3));
        auto begin = std::chrono::steady_clock::now();
        engine.frame(1e-7);
        std::chrono::duration<double> cost = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(cost.count());
    }
    state.SetLabel(scene);
}

} // namespace

BENCHMARK_CAPTURE(PauseWindowOpens, Tapping, std::string("Test_Tapping"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PauseWindowOpens, FingerMovements, std::string("MovAnaliticos"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PauseWindowOpens, Pinch, std::string("Pinza"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PauseWindowOpens, Extension, std::string("Extension"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PauseWindowOpen, Pinch, std::string("Pinza"))->Unit(benchmark::kMicrosecond);
BENCHMARK(TappingResultsCardOpens)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TappingResultsCardOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstFrame, Tapping, std::string("Test_Tapping"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstFrame, FingerMovements, std::string("MovAnaliticos"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstFrame, Pinch, std::string("Pinza"))->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstFrame, Extension, std::string("Extension"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SteadyFrame, Tapping, std::string("Test_Tapping"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SteadyFrame, FingerMovements, std::string("MovAnaliticos"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SteadyFrame, Pinch, std::string("Pinza"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SteadyFrame, Extension, std::string("Extension"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CountdownNumberChanges, Tapping, std::string("Test_Tapping"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CountdownNumberChanges, FingerMovements, std::string("MovAnaliticos"))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
