#include "BenchSession.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>

namespace {

// A 60-second run with ten fingers moving once a frame at 60 Hz: 36,010 events.
TouchLog sixtySecondsOfTenFingers()
{
    TouchLog log;
    int const frames = 60 * 60;
    for (int frame = 0; frame <= frames; ++frame) {
        for (int finger = 0; finger < 10; ++finger) {
            double const a = frame * 0.05 + finger;
            auto phase = frame == 0 ? TouchSample::Phase::Down
                                    : (frame == frames ? TouchSample::Phase::Up : TouchSample::Phase::Move);
            log.samples.push_back({ finger, phase, static_cast<float>(810 + 500 * std::cos(a)),
                static_cast<float>(540 + 400 * std::sin(a)), frame * 1000.0 / 60 });
        }
    }
    log.quality.density = 192.772f;
    return log;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// The hub's frame in which the clinician's finger lifts from Accept on a finger-movements
// run of 60 s x 10 fingers at 60 Hz, on the main thread, as a window runs it (the frame
// never waits for the worker). Arg 0: the write in that frame, as the hub made it before
// (no worker); arg 1: the write on the worker. The counter "resultMs" is the later frame
// that takes the worker's result and shows the means (0 when the write was in the frame).
static void AcceptFrame(benchmark::State& state)
{
    bool const onWorker = state.range(0) != 0;
    BenchSession session("marevo-bench-accept", Usuario(-1, "Bench", 1, "", "", "1", "1", "1950"), { 1 });
    auto& engine = session.engine();
    engine.setRenderingEnabled(false);
    auto& paciente = session.patient();
    paciente.setListaJuegos({ Ejercicio(1, paciente.idSesion) });
    engine.sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>();
    auto& datos = engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
    ControlEjercicios::controlEjercicios->ActualizarEjercicios();
    if (!onWorker)
        session.acceso().setBackgroundRunner({});
    engine.setWaitForBackgroundWork(false);
    auto const log = sixtySecondsOfTenFingers();
    double resultMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        datos.LastTask = Ejercicio(0, 0);
        datos.toquesDedos = { 21, 18, 17, 15, 12 };
        datos.repetitions = { 1, 1, 1, 1, 1 };
        auto& touches = datos.touchRecorder();
        touches.start(engine, engine.time());
        touches.stop(engine, engine.time());
        touches.restoreLog(log);
        engine.loadSceneNow("S5ResultadosEntreEjercicios");
        engine.frame(1.0 / 60);
        auto* accept = engine.find("Accept");
        if (!accept) {
            state.SkipWithError("the hub offers no Accept");
            break;
        }
        auto at = engine.canvasToScreen(accept->box().center());
        engine.queueInput({ Platform::InputEvent::Type::TouchDown, 1, at });
        engine.frame(1.0 / 60);
        engine.queueInput({ Platform::InputEvent::Type::TouchUp, 1, at });
        state.ResumeTiming();
        engine.frame(1.0 / 60);
        state.PauseTiming();
        engine.settleBackgroundWork();
        auto start = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60);
        resultMs = onWorker ? msSince(start) : 0;
        if (datos.LastTask)
            state.SkipWithError("the run was not stored");
        state.ResumeTiming();
    }
    state.counters["events"] = static_cast<double>(log.samples.size());
    state.counters["resultMs"] = resultMs;
    state.SetLabel(onWorker ? "write on the worker" : "write in the frame");
}
BENCHMARK(AcceptFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
