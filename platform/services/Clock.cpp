#include "platform/services/Clock.h"

#include <cstdio>
#include <ctime>

namespace Platform {

namespace {
std::optional<Clock::LocalDateTime>& fixedTime()
{
    static std::optional<Clock::LocalDateTime> fixed;
    return fixed;
}
} // namespace

Clock::LocalDateTime Clock::now()
{
    if (auto const& fixed = fixedTime())
        return *fixed;
    std::time_t seconds = std::time(nullptr);
    std::tm local {};
    if (!localtime_r(&seconds, &local))
        return {};
    return { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec };
}

void Clock::setFixed(std::optional<LocalDateTime> fixed)
{
    fixedTime() = fixed;
}

std::string Clock::formatFechaHora(LocalDateTime const& time)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d", time.day, time.month, time.year,
        time.hour, time.minute);
    return buffer;
}

std::string Clock::formatHora(LocalDateTime const& time)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%02d", time.hour, time.minute, time.second);
    return buffer;
}

} // namespace Platform
