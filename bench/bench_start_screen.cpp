#include "QtForBench.h"
#include "app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>

// One frame of the start screen at 1620 x 1080: input, steps and the full render.
static void StartScreenFrame(benchmark::State& state)
{
    ensureQtForBench();
    Platform::Log::setQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "marevo-bench-start";
    std::filesystem::remove_all(dir);
    Application app({ dir.string(), "", true });
    app.engine().runFrames(3, 1.0 / 60);
    for (auto _ : state)
        app.engine().frame(1.0 / 60);
    state.SetLabel(app.engine().sceneName());
    std::filesystem::remove_all(dir);
}
BENCHMARK(StartScreenFrame)->Unit(benchmark::kMillisecond);
