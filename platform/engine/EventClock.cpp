/*
 * Turns a source's stamps into engine time, by the measured delay if the stamp fits the steady
 * clock, else by the smallest offset seen. The first way returns before touching m_offset and
 * m_lastStamp, which therefore describe only the second.
 */
#include "platform/engine/EventClock.h"

#include <algorithm>
#include <cmath>

namespace Platform {

double EventClock::map(std::uint64_t stampMs, double arrival, std::optional<double> steadyMs)
{
    if (stampMs == 0)
        return std::max(arrival, m_lastMapped);
    if (steadyMs && *steadyMs >= 0) {
        // The difference of the two readings in the 32 bits the stamp may have wrapped in.
        auto const steadyWhole = static_cast<std::uint64_t>(std::floor(*steadyMs));
        // Unsigned subtraction survives the wrap: steady 4294967301.5 has low bits 5, and 5 less a
        // stamp of 4294967290 gives 11, so the delay is 11.5 ms.
        auto const wrapped = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(steadyWhole) - static_cast<std::uint32_t>(stampMs));
        double const delayMs = wrapped + (*steadyMs - static_cast<double>(steadyWhole));
        if (delayMs >= 0 && delayMs < sharedClockMs) {
            m_lastMapped = std::max(arrival - delayMs / 1000.0, m_lastMapped);
            return m_lastMapped;
        }
    }
    double stamp = static_cast<double>(stampMs) / 1000.0;
    double offset = arrival - stamp;
    if (!m_started || stampMs < m_lastStamp) {
        m_started = true;
        m_offset = offset;
    } else {
        m_offset = std::min(m_offset, offset);
    }
    m_lastStamp = stampMs;
    m_lastMapped = std::max(stamp + m_offset, m_lastMapped);
    return m_lastMapped;
}

} // namespace Platform
