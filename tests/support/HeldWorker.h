#pragma once

#include "core/AccessBBDD.h"

#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace Testing {

// A worker that runs each job only when the test says so, on a thread of its own, and
// hands the result back on this one as the program's engine does.
struct HeldWorker {
    std::vector<std::pair<std::function<void()>, std::function<void()>>> jobs;

    AccessBBDD::BackgroundRunner runner()
    {
        return [this](std::function<void()> work, std::function<void()> done) {
            jobs.emplace_back(std::move(work), std::move(done));
        };
    }
    // The job's work only, on the worker: its result waits to be handed back.
    void work(size_t job) { std::thread(jobs.at(job).first).join(); }
    void finish(size_t job)
    {
        work(job);
        jobs.at(job).second();
    }
};

} // namespace Testing
