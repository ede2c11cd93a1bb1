/*
 * Fills a bench session with repetitions through the collector's own save call, then times only
 * the loading of the hub scene and one frame after it.
 */
#include "BenchSession.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"

#include <benchmark/benchmark.h>

// The hub's first frame for an exercise with 1,000 saved repetitions: the scene built,
// the rows read from the database, the means, the chart filled and drawn.
static void HubStartWithThousandRepetitions(benchmark::State& state)
{
    // The benchmark argument is the exercise id, so Arg(2) puts exercise 2 in both the session and
    // the patient's list.
    int const id = static_cast<int>(state.range(0));
    {
        BenchSession session("marevo-bench-hub", Usuario(-1, "Bench", 1, "", "", "1", "1", "1950"), { id });
        auto& engine = session.engine();
        auto& paciente = session.patient();
        paciente.setListaJuegos({ Ejercicio(id, paciente.idSesion) });
        engine.sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>();
        auto& datos = engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        // Goes through the static pointer, so the component has to be added first.
        ControlEjercicios::controlEjercicios->ActualizarEjercicios();
        datos.minimos = { 1.2f, 1.4f, 1.1f, 0.9f };
        datos.maximos = { 8.5f, 7.3f, 6.2f, 5.1f };
        datos.toquesDedos = { 21, 18, 17, 15, 12 };
        datos.repetitions = { 1, 1, 1, 1, 0 };
        // Saving comes before the timed loop, which keeps its cost out of the figure.
        for (int i = 0; i < 1000; ++i)
            datos.Guardar(0);

        for (auto _ : state) {
            // Reloading in each pass makes the next frame a first one again; without it, later
            // passes would time a scene already started.
            engine.loadSceneNow("S5ResultadosEntreEjercicios");
            engine.frame(1.0 / 60);
        }
        state.SetLabel(engine.sceneName());
    }
}
BENCHMARK(HubStartWithThousandRepetitions)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
