#include "QtForBench.h"
#include "app/Application.h"
#include "core/EstadoJuego.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>

// The hub's first frame for an exercise with 1,000 saved repetitions: the scene built,
// the rows read from the database, the means, the chart filled and drawn.
static void HubStartWithThousandRepetitions(benchmark::State& state)
{
    ensureQtForBench();
    Platform::Log::setQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "marevo-bench-hub";
    std::filesystem::remove_all(dir);
    {
        Application app({ dir.string(), "", true });
        auto& engine = app.engine();
        engine.runFrames(1, 1.0 / 60);
        auto& estado = *EstadoJuego::estadoJuego;
        auto& paciente = estado.usuarioActual;
        paciente = Usuario(-1, "Bench", 1, "", "", "1", "1", "1950");
        paciente.CrearUserBBDD(*estado.acceso);
        int const id = static_cast<int>(state.range(0));
        paciente.setListaIDJuegos({ id });
        paciente.CrearSesion(*estado.acceso);
        paciente.setListaJuegos({ Ejercicio(id, paciente.idSesion) });
        engine.sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>();
        auto& datos = engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        ControlEjercicios::controlEjercicios->ActualizarEjercicios();
        datos.minimos = { 1.2f, 1.4f, 1.1f, 0.9f };
        datos.maximos = { 8.5f, 7.3f, 6.2f, 5.1f };
        datos.toquesDedos = { 21, 18, 17, 15, 12 };
        datos.repetitions = { 1, 1, 1, 1, 0 };
        for (int i = 0; i < 1000; ++i)
            datos.Guardar(0);

        for (auto _ : state) {
            engine.loadSceneNow("S5ResultadosEntreEjercicios");
            engine.frame(1.0 / 60);
        }
        state.SetLabel(engine.sceneName());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(HubStartWithThousandRepetitions)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
