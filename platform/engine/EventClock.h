#pragma once

#include <cstdint>
#include <optional>

namespace Platform {

// Maps one input source's own stamps (whole milliseconds on a clock of its own, such as
// the window system's) onto the engine's clock. Where the source stamps on the steady
// clock itself, as the X server and the kernel do on Linux (its milliseconds since boot,
// a 32-bit count that wraps), a stamp that lies less than a second before the steady
// clock's reading at arrival is taken for what it says: the event happened that long
// before it arrived, however late it was delivered. Otherwise the offset between the two
// clocks is taken from the first event and lowered whenever an event arrives sooner after
// its stamp than any before, so that it settles on the shortest delivery delay seen and
// no event is placed after its own arrival. Mapped times never go backwards; a stamp that
// does (the source's clock restarted or wrapped) measures the offset afresh.
class EventClock {
public:
    // The event's time in seconds on the engine's clock; `arrival` is when it reached
    // the program, on the same clock, and `steadyMs` the steady clock's reading then in
    // milliseconds, where it is known. A stamp of 0 means none, and gives the arrival.
    double map(std::uint64_t stampMs, double arrival, std::optional<double> steadyMs = std::nullopt);

    // The longest a stamp on the steady clock may lie before its arrival.
    static constexpr double sharedClockMs = 1000;

private:
    bool m_started { false };
    double m_offset { 0 };
    std::uint64_t m_lastStamp { 0 };
    double m_lastMapped { 0 };
};

} // namespace Platform
