/*
 * Runs posted jobs one after another on a single thread and keeps their results until the owner
 * takes them. One mutex guards the queue, the results and the counters, and run() releases it
 * while a job works, so posting does not wait for slow work.
 */
#include "platform/services/BackgroundWork.h"

namespace Platform {

BackgroundWork::~BackgroundWork()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and
        // falling asleep.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

long long BackgroundWork::post(Job job)
{
    long long number;
    {
        std::lock_guard lock(m_mutex);
        number = ++m_posted;
        m_queue.emplace_back(number, std::move(job));
        // The thread starts with the first job: most runs never need one.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
    return number;
}

std::vector<std::pair<long long, bool>> BackgroundWork::takeFinished()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_finished, {});
}

void BackgroundWork::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    // An empty queue would not do as the test, since a running job has already left it.
    m_done.wait(lock, [this] { return m_completed == m_posted; });
}

bool BackgroundWork::idle() const
{
    std::lock_guard lock(m_mutex);
    return m_completed == m_posted;
}

void BackgroundWork::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // An empty queue here means stopping, so jobs still queued at destruction run first.
        if (m_queue.empty())
            return;
        auto [number, job] = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        bool ok = job();
        // The job's captures (a copy of the frame) go before the result is seen.
        job = nullptr;
        lock.lock();
        m_finished.emplace_back(number, ok);
        ++m_completed;
        m_done.notify_all();
    }
}

} // namespace Platform
