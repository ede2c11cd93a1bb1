#include "ClinicFiles.h"
#include "core/AccessBBDD.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

namespace {

// Opening the database at start-up in a clinic of that size: the integrity check, the
// schema check and the marking of interrupted sessions, on a file already brought up
// to date by an earlier start.
void DatabaseOpen(benchmark::State& state)
{
    Platform::Log::setQuiet(true);
    auto const& clinic = ClinicFiles::instance().history(static_cast<int>(state.range(0)));
    {
        AccessBBDD first(clinic.folder);
    }
    for (auto _ : state) {
        AccessBBDD db(clinic.folder);
        if (db.openState() != AccessBBDD::OpenState::Open)
            state.SkipWithError("the database did not open");
    }
}
BENCHMARK(DatabaseOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The opening that the program makes at start-up: the file is read at once and its
// integrity check is left to a connection of its own after the first screen shows.
void DatabaseOpenCheckDeferred(benchmark::State& state)
{
    Platform::Log::setQuiet(true);
    auto const& clinic = ClinicFiles::instance().history(static_cast<int>(state.range(0)));
    {
        AccessBBDD first(clinic.folder);
    }
    for (auto _ : state) {
        AccessBBDD db(clinic.folder, AccessBBDD::defaultBusyTimeoutMs, AccessBBDD::Check::Deferred);
        if (db.openState() != AccessBBDD::OpenState::Open)
            state.SkipWithError("the database did not open");
    }
}
BENCHMARK(DatabaseOpenCheckDeferred)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// That check, which runs meanwhile on the worker thread.
void DeferredIntegrityCheck(benchmark::State& state)
{
    Platform::Log::setQuiet(true);
    auto const& clinic = ClinicFiles::instance().history(static_cast<int>(state.range(0)));
    auto path = AccessBBDD::pathIn(clinic.folder);
    for (auto _ : state) {
        if (AccessBBDD::checkIntegrity(path) != "ok")
            state.SkipWithError("the check did not pass");
    }
}
BENCHMARK(DeferredIntegrityCheck)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
