#include "BenchSession.h"
#include "platform/services/Services.h"
#include "reports/ReportControls.h"
#include "reports/TabSnapshots.h"
#include "reports/pdfBuilder.h"

#include <benchmark/benchmark.h>

namespace {

// The session results screen of a session with runs of all six exercises.
struct ResultsScreen {
    BenchSession session;
    ReportControls* controls { nullptr };

    explicit ResultsScreen(char const* name)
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
        auto& engine = session.engine();
        engine.loadSceneNow("S9resultados");
        engine.setRenderingEnabled(false);
        engine.runFrames(90, 1.0 / 60);
        controls = engine.find("Canvas")->get<ReportControls>();
    }

    TabSnapshots::Paths capture()
    {
        std::optional<TabSnapshots::Paths> paths;
        controls->snapshots->TakeScreenShot([&](TabSnapshots::Paths const& p) { paths = p; });
        while (!paths)
            session.engine().frame(1.0 / 60);
        return *paths;
    }
};

} // namespace

// Render, cut, scale and write as JPEG the patient page and the three exercise tabs.
static void FourTabSnapshots(benchmark::State& state)
{
    ResultsScreen screen("marevo-bench-snapshots");
    for (auto _ : state) {
        auto paths = screen.capture();
        benchmark::DoNotOptimize(paths);
    }
}
BENCHMARK(FourTabSnapshots)->Unit(benchmark::kMillisecond);

// The four-page report from those snapshots, over the background, with the logo.
static void FourPageReport(benchmark::State& state)
{
    ResultsScreen screen("marevo-bench-report");
    auto paths = screen.capture();
    auto& services = screen.session.engine().services();
    auto resources = services.resourcePath("MediaPosturographyReport");
    auto out = (screen.session.dir / "report.pdf").string();
    for (auto _ : state) {
        auto error = screen.controls->builder->buildNow(
            resources, { true, true, true, true, true, true }, paths, resources + "/background.jpg", out, 1);
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
}
BENCHMARK(FourPageReport)->Unit(benchmark::kMillisecond);
