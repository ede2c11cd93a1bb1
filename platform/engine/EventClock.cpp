#include "platform/engine/EventClock.h"

#include <algorithm>

namespace Platform {

double EventClock::map(std::uint64_t stampMs, double arrival)
{
    if (stampMs == 0)
        return std::max(arrival, m_lastMapped);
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
