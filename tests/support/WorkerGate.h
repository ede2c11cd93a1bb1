#pragma once

#include "platform/engine/Engine.h"

#include <future>
#include <utility>

namespace Testing {

// Holds the engine's worker thread at a job of its own until released, so that work queued
// behind it waits there for as long as a test needs to look at the screen meanwhile;
// released at the latest when it goes, so that no test ends with the worker stuck.
struct WorkerGate {
    std::promise<void> go;
    bool open { false };

    explicit WorkerGate(Platform::Engine& engine)
    {
        engine.runInBackground({}, [wait = go.get_future().share()] { return wait.wait(), true; }, {});
    }
    ~WorkerGate() { release(); }
    WorkerGate(WorkerGate const&) = delete;
    WorkerGate& operator=(WorkerGate const&) = delete;
    void release()
    {
        if (!std::exchange(open, true))
            go.set_value();
    }
};

} // namespace Testing
