#pragma once

#include "core/ClinicSync.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

// Runs clinic syncs on a worker thread of its own, one at a time, so that no frame
// waits for the server. The worker opens its own connections and touches nothing of the
// engine; its result is taken on the main thread by polling.
class ClinicSyncService {
public:
    explicit ClinicSyncService(ClinicSync::Options options);
    ~ClinicSyncService();
    ClinicSyncService(ClinicSyncService const&) = delete;
    ClinicSyncService& operator=(ClinicSyncService const&) = delete;

    // Starts a sync unless one is running; true when one was started.
    bool start();
    bool running() const { return m_running.load(); }
    // The result of the sync that ended since the last call, if any.
    std::optional<ClinicSync::Result> takeResult();

private:
    ClinicSync::Options m_options;
    std::thread m_worker;
    std::atomic<bool> m_running { false };
    std::mutex m_mutex;
    std::optional<ClinicSync::Result> m_result;
};
