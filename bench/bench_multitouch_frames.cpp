#include "QtForBench.h"
#include "app/Application.h"
#include "exercises/extension/CalculoArea.h"
#include "exercises/fingers/BotonesEnLosDedos.h"
#include "exercises/pinch/Test.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Polyline.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Platform::InputEvent;
using Platform::Vec2;

// A measuring scene with a collector and a stored density; what is timed is the frame's
// input and steps (and the contacts after them), drawn nowhere unless a case says so.
struct Scene {
    std::filesystem::path dir;
    std::unique_ptr<Application> app;

    explicit Scene(std::string const& scene)
    {
        ensureQtForBench();
        Platform::Log::setQuiet(true);
        dir = std::filesystem::temp_directory_path() / ("marevo-bench-multitouch-" + scene);
        std::filesystem::remove_all(dir);
        app = std::make_unique<Application>(Application::Options { dir.string(), "", true });
        app->services().settings().setFloat("dpi", 160);
        auto& engine = app->engine();
        engine.setRenderingEnabled(false);
        engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        engine.loadSceneNow(scene);
        engine.frame(1.0 / 60);
    }
    ~Scene()
    {
        app.reset();
        std::filesystem::remove_all(dir);
    }
    Platform::Engine& engine() { return app->engine(); }

    // Fingers spread round a circle that breathes in and out, so that every frame moves
    // every fingertip and the polygon's area changes.
    void down(int fingers)
    {
        for (int f = 0; f < fingers; ++f)
            engine().queueInput({ InputEvent::Type::TouchDown, f, at(f, fingers, 0) });
    }
    void move(int fingers, int step)
    {
        for (int f = 0; f < fingers; ++f)
            engine().queueInput({ InputEvent::Type::TouchMove, f, at(f, fingers, step) });
    }
    static Vec2 at(int f, int fingers, int step)
    {
        float radius = 200 + 150 * std::sin(step * 0.05f);
        float angle = 6.2831853f * f / fingers;
        return { 810 + radius * std::cos(angle), 540 + radius * std::sin(angle) };
    }
    void framesMoving(benchmark::State& state, int fingers)
    {
        int step = 0;
        for (auto _ : state) {
            move(fingers, ++step);
            engine().frame(1e-7);
        }
        state.SetLabel(
            engine().sceneName() + " with " + std::to_string(engine().input().touchCount()) + " touches");
    }
};

// Placing: ten fingers drive the ten touch buttons every frame.
void FingerMovementsPlacingTenTouches(benchmark::State& state)
{
    Scene s("MovAnaliticos");
    s.down(10);
    s.engine().frame(1e-7);
    s.framesMoving(state, 10);
}

// Counting a finger's taps while ten fingers rest and move on the screen.
void FingerMovementsCountingTenTouches(benchmark::State& state)
{
    Scene s("MovAnaliticos");
    auto& engine = s.engine();
    s.down(5);
    engine.runFrames(215, 1.0 / 60);
    for (int f = 0; f < 5; ++f)
        engine.queueInput({ InputEvent::Type::TouchUp, f });
    engine.runFrames(2, 1.0 / 60);
    auto& test = *engine.findComponent<BotonesEnLosDedos>("Main Camera");
    test.dedosIdentificar(1);
    for (int i = 0; i < 3; ++i)
        test.toques(3);
    test.ComenzarTest();
    test.dedosIdentificar(1);
    engine.runFrames(215, 1.0 / 60);
    s.down(10);
    engine.frame(1e-7);
    s.framesMoving(state, 10);
    if (!test.cuantaAtrasToques)
        state.SkipWithError("the finger's counting is not running");
}

void PinchTwoTouchesMeasuring(benchmark::State& state)
{
    Scene s("Pinza");
    s.engine().findComponent<Test>("Test")->dedosIdentificar(0);
    s.down(2);
    s.engine().frame(1e-7);
    s.framesMoving(state, 2);
}

void PinchTenTouches(benchmark::State& state)
{
    Scene s("Pinza");
    s.down(10);
    s.engine().frame(1e-7);
    s.framesMoving(state, 10);
}

// Five fingertips: markers, the tour, five segments with their boxes, the contacts
// between the boxes and the area, every frame. Ten touches count as five.
void ExtensionFrame(benchmark::State& state)
{
    Scene s("Extension");
    int fingers = static_cast<int>(state.range(0));
    s.down(fingers);
    s.engine().frame(1e-7);
    s.framesMoving(state, fingers);
}

// The same with the frame drawn: the five lines and markers through the main camera.
void ExtensionFrameDrawn(benchmark::State& state)
{
    Scene s("Extension");
    s.engine().setRenderingEnabled(true);
    s.down(5);
    s.engine().frame(1e-7);
    s.framesMoving(state, 5);
}

// An ink stroke that has grown to N points gets one more point and is drawn, as a
// finger drawing does every frame: the cost must not grow with the stroke.
void PolylineAppendAndDraw(benchmark::State& state)
{
    ensureQtForBench();
    Platform::Log::setQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "marevo-bench-polyline";
    std::filesystem::remove_all(dir);
    {
        Application app(Application::Options { dir.string(), "", true });
        auto& engine = app.engine();
        engine.setSceneList({ "Ink" });
        Platform::Polyline* line = nullptr;
        engine.registerScene("Ink", [&line](Platform::Object& root) {
            auto& camera = root.addChild(Platform::Camera::mainName);
            camera.add<Platform::Camera>();
            line = &camera.addChild("stroke").add<Platform::Polyline>();
            line->setWidth(6);
        });
        engine.loadSceneNow("Ink");
        auto point = [](long i) { return Vec2 { 600 * std::sin(i * 0.013f), 400 * std::sin(i * 0.0071f) }; };
        long i = 0;
        for (; i < state.range(0); ++i)
            line->addPoint(point(i));
        engine.render();
        for (auto _ : state) {
            line->addPoint(point(i++));
            engine.render();
        }
        state.SetLabel(std::to_string(state.range(0)) + " points before");
    }
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(FingerMovementsPlacingTenTouches)->Unit(benchmark::kMicrosecond);
BENCHMARK(FingerMovementsCountingTenTouches)->Unit(benchmark::kMicrosecond);
BENCHMARK(PinchTwoTouchesMeasuring)->Unit(benchmark::kMicrosecond);
BENCHMARK(PinchTenTouches)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExtensionFrame)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExtensionFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(PolylineAppendAndDraw)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);
