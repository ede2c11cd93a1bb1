#include "QtForBench.h"
#include "app/Application.h"
#include "core/EstadoJuego.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

// A run on the screen of the given scene, with a session of the tapping test that holds
// one saved run, so that the hub shows its table and chart.
struct Screen {
    std::filesystem::path dir;
    std::unique_ptr<Application> app;

    explicit Screen(char const* scene)
        : dir(std::filesystem::temp_directory_path() / "marevo-bench-idle")
    {
        ensureQtForBench();
        Platform::Log::setQuiet(true);
        std::filesystem::remove_all(dir);
        app = std::make_unique<Application>(Application::Options { dir.string(), "", true });
        auto& engine = app->engine();
        engine.runFrames(1, 1.0 / 60);
        auto& estado = *EstadoJuego::estadoJuego;
        auto& paciente = estado.usuarioActual;
        paciente = Usuario(-1, "Bench", 1, "", "", "1", "1", "1950");
        paciente.CrearUserBBDD(*estado.acceso);
        paciente.setListaIDJuegos({ 0 });
        paciente.CrearSesion(*estado.acceso);
        paciente.setListaJuegos({ Ejercicio(0, paciente.idSesion) });
        engine.sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>();
        engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        ControlEjercicios::controlEjercicios->ActualizarEjercicios();
        estado.acceso->createEjercicio(Ejercicio(0, paciente.idSesion, "12;1;0.4;0.4;"), 0);
        engine.loadSceneNow(scene);
        engine.runFrames(30, 1.0 / 60);
    }
    ~Screen()
    {
        app.reset();
        std::filesystem::remove_all(dir);
    }
};

char const* const scenes[] = { "S1login", "S2buscarUsuario", "S5ResultadosEntreEjercicios" };

} // namespace

// A frame in which nothing changed: input, steps, delayed calls and routines run, and
// nothing is drawn. This is what a static screen costs sixty times a second.
static void IdleFrame(benchmark::State& state)
{
    Screen s(scenes[state.range(0)]);
    auto& engine = s.app->engine();
    long long drawn = engine.framesDrawn();
    for (auto _ : state)
        engine.frame(1.0 / 60);
    state.counters["drawn"] = static_cast<double>(engine.framesDrawn() - drawn);
    state.SetLabel(engine.sceneName());
}
BENCHMARK(IdleFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The same frame when something asked for it to be drawn, at the framebuffer's size.
static void DrawnFrame(benchmark::State& state)
{
    Screen s(scenes[state.range(0)]);
    auto& engine = s.app->engine();
    for (auto _ : state) {
        engine.requestRepaint();
        engine.frame(1.0 / 60);
    }
    state.SetLabel(engine.sceneName());
}
BENCHMARK(DrawnFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
