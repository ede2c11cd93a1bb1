#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Platform {

// One worker thread for slow work that must not hold a frame, such as encoding and
// writing a capture from a copy of it. A job sees only what it was given (never an
// object of the scenes) and returns whether it succeeded; the owner collects the results
// on its own thread with takeFinished(). Jobs run one at a time in the order posted, and
// every job posted is run before the worker is destroyed, so no capture is lost on quit.
class BackgroundWork {
public:
    using Job = std::function<bool()>;

    BackgroundWork() = default;
    ~BackgroundWork();
    BackgroundWork(BackgroundWork const&) = delete;
    BackgroundWork& operator=(BackgroundWork const&) = delete;

    // Queues the job and returns its number, counted from 1.
    long long post(Job job);
    // The jobs finished since the last call, as (number, result), in the order posted.
    std::vector<std::pair<long long, bool>> takeFinished();
    // Blocks until every job posted so far has finished.
    void waitUntilIdle();
    bool idle() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::pair<long long, Job>> m_queue;
    std::vector<std::pair<long long, bool>> m_finished;
    long long m_posted { 0 };
    long long m_completed { 0 };
    bool m_stopping { false };
    std::thread m_thread;
};

} // namespace Platform
