#include "platform/services/Log.h"
#include "reports/ResultsWorkbook.h"
#include "reports/TouchCsv.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A stored 60-second pinch run of ten fingers moving at the display's rate, as the
// session results read it back for an export.
SessionTouches::Run sixtySecondsOfTenFingers(int hertz)
{
    SessionTouches::Run run;
    run.idEjercicio = 2;
    run.repeticion = 1;
    run.run = 1;
    RunQuality q;
    q.density = 192.772f;
    run.quality = q;
    int const frames = 60 * hertz;
    for (int frame = 0; frame <= frames; ++frame) {
        for (int finger = 0; finger < 10; ++finger) {
            double const a = frame * 0.05 + finger;
            auto phase = frame == 0 ? TouchSample::Phase::Down
                                    : (frame == frames ? TouchSample::Phase::Up : TouchSample::Phase::Move);
            run.samples.push_back({ finger, phase, std::round(static_cast<float>(810 + 500 * std::cos(a))),
                std::round(static_cast<float>(540 + 400 * std::sin(a))),
                std::round(frame * 1000.0 / hertz) });
        }
    }
    return run;
}

std::filesystem::path scratch(char const* what, int hertz)
{
    auto folder = std::filesystem::temp_directory_path()
        / ("marevo-bench-" + std::string(what) + "-" + std::to_string(getpid()) + "-"
            + std::to_string(hertz));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The session workbook of one such run: the results sheets, the quality sheet and the
// run's touch sheet, built, zipped and written in one piece. "fileMB" is its size.
void ExportTouchWorkbook(benchmark::State& state)
{
    Platform::Log::setQuiet(true);
    int const hertz = static_cast<int>(state.range(0));
    ResultsWorkbook::Datos datos;
    datos.nombres = { "Tapping", "Fingers", "Pinch", "Flexion-extension", "Drawing", "Coordination" };
    datos.corridas.push_back(sixtySecondsOfTenFingers(hertz));
    auto const folder = scratch("touch-workbook", hertz);
    std::optional<std::string> path;
    for (auto _ : state) {
        path = ResultsWorkbook::escribir(folder.string(), "session.xlsx", datos);
        if (!path)
            state.SkipWithError("the workbook was not written");
    }
    state.counters["events"] = static_cast<double>(datos.corridas.front().samples.size());
    state.counters["fileMB"] = path ? static_cast<double>(std::filesystem::file_size(*path)) / 1e6 : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(ExportTouchWorkbook)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same run as the touches CSV: its lines made and written in one piece.
void ExportTouchCsv(benchmark::State& state)
{
    Platform::Log::setQuiet(true);
    int const hertz = static_cast<int>(state.range(0));
    std::vector<SessionTouches::Run> runs { sixtySecondsOfTenFingers(hertz) };
    std::array<std::string, 6> const nombres { "Tapping", "Fingers", "Pinch", "Flexion-extension", "Drawing",
        "Coordination" };
    auto const folder = scratch("touch-csv", hertz);
    TouchCsv::Resultado r;
    for (auto _ : state) {
        r = TouchCsv::escribir(folder.string(), "touches.csv", TouchCsv::contenido(runs, nombres));
        if (!r.ruta)
            state.SkipWithError("the file was not written");
    }
    state.counters["fileMB"] = r.ruta ? static_cast<double>(std::filesystem::file_size(*r.ruta)) / 1e6 : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(ExportTouchCsv)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
