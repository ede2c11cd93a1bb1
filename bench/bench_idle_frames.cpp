#include "BenchSession.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"

#include <benchmark/benchmark.h>

namespace {

// A run on the screen of the given scene, with a session of the tapping test that holds
// one saved run, so that the hub shows its table and chart.
struct Screen {
    BenchSession session;

    explicit Screen(char const* scene)
        : session("marevo-bench-idle", Usuario(-1, "Bench", 1, "", "", "1", "1", "1950"), { 0 })
    {
        auto& engine = session.engine();
        auto& paciente = session.patient();
        paciente.setListaJuegos({ Ejercicio(0, paciente.idSesion) });
        engine.sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>();
        engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        ControlEjercicios::controlEjercicios->ActualizarEjercicios();
        session.acceso().createEjercicio(Ejercicio(0, paciente.idSesion, "12;1;0.4;0.4;"), 0);
        engine.loadSceneNow(scene);
        engine.runFrames(30, 1.0 / 60);
    }
};

char const* const scenes[] = { "S1login", "S2buscarUsuario", "S5ResultadosEntreEjercicios" };

} // namespace

// A frame in which nothing changed: input, steps, delayed calls and routines run, and
// nothing is drawn. This is what a static screen costs sixty times a second.
static void IdleFrame(benchmark::State& state)
{
    Screen s(scenes[state.range(0)]);
    auto& engine = s.session.engine();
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
    auto& engine = s.session.engine();
    for (auto _ : state) {
        engine.requestRepaint();
        engine.frame(1.0 / 60);
    }
    state.SetLabel(engine.sceneName());
}
BENCHMARK(DrawnFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
