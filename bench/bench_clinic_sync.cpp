// Pushing a tablet's 1,000 sessions with their touch logs to the clinic's server, and
// pulling them onto a fresh tablet, against a PostgreSQL server the benchmark starts.
#include "QtForBench.h"
#include "core/ClinicSync.h"
#include "support/TestSupport.h"
#include "sync/ClinicSeed.h"
#include "sync/PgServer.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 100 patients x 10 sessions, 3 runs each with 600 touch events (ten seconds of one
// finger at 60 Hz).
constexpr int patients = 100, sessionsEach = 10, runsEach = 3, eventsEach = 600;

// Each folder gets its own passfile, written before connectionString is given that same folder.
// The name tells the tablets apart: the pushing side runs as "bench-a", the pulling side as
// "bench-b".
ClinicSync::Options optionsFor(Testing::PgServer const& server, std::string const& folder, char const* name)
{
    server.writePassfile(folder);
    std::string why;
    return { folder, ClinicSync::connectionString(server.tabletConnection(), folder, why).value_or(""), name,
        0 };
}

// One server serves both iterations, while the schema and the tablet's folder are made anew for
// each, with the clock paused, so that each timed run has all the sessions to push.
void BM_PushThousandSessions(benchmark::State& state)
{
    ensureQtForBench();
    Testing::PgServer server;
    if (!server.ok()) {
        state.SkipWithError(server.failure().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // CASCADE takes the tables and rows of the previous iteration with the schema; left there,
        // they would meet the second push. The new schema belongs to marevo_tablet, so that role
        // may create its tables in it.
        server.admin("DROP SCHEMA marevo CASCADE; CREATE SCHEMA marevo AUTHORIZATION marevo_tablet");
        auto dir = std::make_unique<Testing::TempDir>();
        Testing::seedClinic(dir->path().string(), "bench", patients, sessionsEach, runsEach, eventsEach);
        auto options = optionsFor(server, dir->path().string(), "bench-a");
        state.ResumeTiming();
        auto result = ClinicSync::run(options);
        if (result.outcome != ClinicSync::Outcome::Done)
            state.SkipWithError(result.message.c_str());
    }
    state.counters["sessions"] = patients * sessionsEach;
    // The total of one push, not of both iterations: 100 x 10 x 3 x 600 = 1,800,000 events.
    state.counters["touch_events"] = patients * sessionsEach * runsEach * eventsEach;
}
BENCHMARK(BM_PushThousandSessions)->Unit(benchmark::kMillisecond)->Iterations(2);

// The server is filled once, before the loop, and keeps its rows; each iteration then pulls them
// into a new folder.
void BM_PullThousandSessionsOnAFreshTablet(benchmark::State& state)
{
    ensureQtForBench();
    Testing::PgServer server;
    if (!server.ok()) {
        state.SkipWithError(server.failure().c_str());
        return;
    }
    Testing::TempDir source;
    Testing::seedClinic(source.path().string(), "bench", patients, sessionsEach, runsEach, eventsEach);
    if (ClinicSync::run(optionsFor(server, source.path().string(), "bench-a")).outcome
        != ClinicSync::Outcome::Done) {
        state.SkipWithError("the push failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<Testing::TempDir>();
        // A fresh tablet: its tables, the touch log's among them, and no rows.
        Testing::seedClinic(dir->path().string(), "none", 0, 0, 0, 0);
        auto options = optionsFor(server, dir->path().string(), "bench-b");
        state.ResumeTiming();
        auto result = ClinicSync::run(options);
        // Finishing is not enough: a pull that brings fewer than 100 x 10 = 1,000 sessions would
        // give a time for less work, so it counts as an error.
        if (result.outcome != ClinicSync::Outcome::Done || result.pulled.sessions != patients * sessionsEach)
            state.SkipWithError(result.message.c_str());
    }
    state.counters["sessions"] = patients * sessionsEach;
}
BENCHMARK(BM_PullThousandSessionsOnAFreshTablet)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
