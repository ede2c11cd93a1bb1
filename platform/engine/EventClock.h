#pragma once

#include <cstdint>

namespace Platform {

// Maps one input source's own stamps (whole milliseconds on a clock of its own, such as
// the window system's) onto the engine's clock. The offset between the two clocks is
// taken from the first event and lowered whenever an event arrives sooner after its stamp
// than any before, so that it settles on the shortest delivery delay seen and no event is
// placed after its own arrival. Mapped times never go backwards; a stamp that does (the
// source's clock restarted or wrapped) measures the offset afresh.
class EventClock {
public:
    // The event's time in seconds on the engine's clock; `arrival` is when it reached
    // the program, on the same clock. A stamp of 0 means none, and gives the arrival.
    double map(std::uint64_t stampMs, double arrival);

private:
    bool m_started { false };
    double m_offset { 0 };
    std::uint64_t m_lastStamp { 0 };
    double m_lastMapped { 0 };
};

} // namespace Platform
