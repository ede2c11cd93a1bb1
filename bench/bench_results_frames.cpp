#include "BenchSession.h"
#include "platform/engine/Object.h"
#include "reports/ReportControls.h"
#include "reports/SResultados.h"
#include "reports/TabSnapshots.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

namespace {

// The session results screen of a session with three runs of each of the six exercises,
// drawn every frame it changes, as in a window; the worker's writes are waited for
// between frames and are not the frame's cost.
struct ResultsFrames {
    BenchSession session;
    SResultados* screen { nullptr };
    ReportControls* controls { nullptr };

    explicit ResultsFrames(char const* name)
        : session(name, Usuario(-1, "Bench Núñez", 1, "Artrosis", "Diestro", "1", "1", "1950"),
            { 0, 1, 2, 3, 4, 5 })
    {
        char const* rows[6]
            = { "10;1;0.45;0.45;0.5;", "3;4;2;5;1;1;1;1;1;1;", "1;2;3;4;8;9;10;11;1;1;1;1;0;0;0;0;",
                  "2.5;9.1;1;", "0.42;0.38;0.51;0.77;1;1;1;1;;;;;", "21.5;3;1;1;" };
        int const idSesion = session.patient().idSesion;
        for (int id = 0; id < 6; ++id) {
            for (int k = 0; k < 3; ++k)
                session.acceso().createEjercicio(Ejercicio(id, idSesion, rows[id]), 0);
        }
        session.engine().loadSceneNow("S9resultados");
        frames(90);
        screen = session.engine().findComponent<SResultados>("Canvas");
        controls = session.engine().find("Canvas")->get<ReportControls>();
    }

    // The cost of one frame in milliseconds.
    double frame()
    {
        auto& engine = session.engine();
        engine.settleBackgroundWork();
        auto begin = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
};

} // namespace

// The frame in which a tab pressed is first shown, over the four tabs in turn.
static void ResultsTabChangeFrame(benchmark::State& state)
{
    ResultsFrames r("marevo-bench-results-tabs");
    int tab = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tab = (tab + 1) % 4;
        r.screen->ChangePanel(tab);
        r.session.engine().settleBackgroundWork();
        state.ResumeTiming();
        r.session.engine().frame(1.0 / 60);
    }
}
BENCHMARK(ResultsTabChangeFrame)->Unit(benchmark::kMillisecond);

// A frame drawn again with nothing new on it: the floor of every frame that draws.
static void ResultsRedrawFrame(benchmark::State& state)
{
    ResultsFrames r("marevo-bench-results-redraw");
    for (auto _ : state) {
        state.PauseTiming();
        r.session.engine().requestRepaint();
        r.session.engine().settleBackgroundWork();
        state.ResumeTiming();
        r.session.engine().frame(1.0 / 60);
    }
}
BENCHMARK(ResultsRedrawFrame)->Unit(benchmark::kMillisecond);

// The report's four tab captures, from the press to the last picture written: the time
// given is the slowest frame of each capture, and "frames" how many it took.
static void ResultsCaptureSlowestFrame(benchmark::State& state)
{
    ResultsFrames r("marevo-bench-results-capture");
    int frames = 0;
    for (auto _ : state) {
        std::optional<TabSnapshots::Paths> paths;
        auto* snapshots = r.controls->snapshots;
        snapshots->TakeScreenShot([&](TabSnapshots::Paths const& p) {
            snapshots->Oclusion->setActive(false);
            paths = p;
        });
        double slowest = 0;
        frames = 0;
        while (!paths) {
            slowest = std::max(slowest, r.frame());
            ++frames;
        }
        // The frame after, in which the screen comes back from under the cover.
        slowest = std::max(slowest, r.frame());
        state.SetIterationTime(slowest / 1000);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(ResultsCaptureSlowestFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
