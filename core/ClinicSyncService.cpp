#include "core/ClinicSyncService.h"

#include <utility>

ClinicSyncService::ClinicSyncService(ClinicSync::Options options)
    : m_options(std::move(options))
{
}

ClinicSyncService::~ClinicSyncService()
{
    // A sync in progress finishes its transaction; quitting waits for it rather than
    // leaving the server's side to time out.
    if (m_worker.joinable())
        m_worker.join();
}

bool ClinicSyncService::start()
{
    if (m_running.load())
        return false;
    if (m_worker.joinable())
        m_worker.join();
    m_running = true;
    m_worker = std::thread([this] {
        auto result = ClinicSync::run(m_options);
        {
            std::lock_guard lock(m_mutex);
            m_result = std::move(result);
        }
        m_running = false;
    });
    return true;
}

std::optional<ClinicSync::Result> ClinicSyncService::takeResult()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_result, std::nullopt);
}
