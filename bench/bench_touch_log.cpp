#include "core/AccessBBDD.h"
#include "core/TouchLog.h"
#include "platform/services/Log.h"

#include <SQLiteCpp/Database.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A 60-second run with ten fingers moving at the display's rate: every finger lands,
// moves once a frame along a circle of its own and lifts.
TouchLog sixtySecondsOfTenFingers(int hertz)
{
    TouchLog log;
    int const frames = 60 * hertz;
    log.samples.reserve(static_cast<size_t>(frames) * 10 + 20);
    for (int frame = 0; frame <= frames; ++frame) {
        double const t = frame * 1000.0 / hertz;
        for (int finger = 0; finger < 10; ++finger) {
            double const a = frame * 0.05 + finger;
            auto phase = frame == 0 ? TouchSample::Phase::Down
                                    : (frame == frames ? TouchSample::Phase::Up : TouchSample::Phase::Move);
            log.samples.push_back({ finger, phase, static_cast<float>(810 + 500 * std::cos(a) + finger),
                static_cast<float>(540 + 400 * std::sin(a)), t });
        }
    }
    log.quality.density = 192.772f;
    return log;
}

// Storing the run on acceptance: its Ejercicio row and its touch log in one transaction.
// The counter "addedMB" is what the file grew by for the last run stored (10^6 bytes).
// The second argument 1 stores into a file in long use, where SQLite needs more bytes for
// the numbers: runs past the 127th (the run's rowid in two bytes) and three million
// events stored (each row's rowid in four).
void StoreTouchLog(benchmark::State& state)
{
    Platform::Log::setQuiet(true);
    int const hertz = static_cast<int>(state.range(0));
    bool const longUsed = state.range(1) != 0;
    auto const log = sixtySecondsOfTenFingers(hertz);
    auto folder = std::filesystem::temp_directory_path()
        / ("marevo-bench-touchlog-" + std::to_string(getpid()) + "-" + std::to_string(hertz));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto const file = folder / "dudodacionManos.db";
    double addedMB = 0;
    {
        AccessBBDD db(folder.string());
        int user = db.createUser("Bench", "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
        int sesion = db.createSesion(std::to_string(user), "1;", "D", 0, "01/01/2024 10:00", 0);
        if (longUsed) {
            SQLite::Database raw(file.string(), SQLite::OPEN_READWRITE);
            raw.exec("INSERT INTO Ejercicio(rowid, idEjercicio, idSesion, resultados) VALUES (1000, 1, "
                + std::to_string(sesion) + ", '')");
            raw.exec("INSERT INTO TouchEvent(rowid, run, finger, phase, x, y, t) VALUES (3000000, 1000, 0, "
                     "'down', 0, 0, 0)");
        }
        for (auto _ : state) {
            auto before = std::filesystem::file_size(file);
            if (db.createEjercicio(Ejercicio(1, sesion, "0;0;0;0;0;0;0;0;0;0;0;"), 0, &log) <= 0)
                state.SkipWithError("the run was not stored");
            addedMB
                = (static_cast<double>(std::filesystem::file_size(file)) - static_cast<double>(before)) / 1e6;
        }
    }
    state.counters["events"] = static_cast<double>(log.samples.size());
    state.counters["addedMB"] = addedMB;
    std::filesystem::remove_all(folder);
}
BENCHMARK(StoreTouchLog)
    ->ArgsProduct({ { 60, 120 }, { 0, 1 } })
    ->ArgNames({ "hertz", "longUsed" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
