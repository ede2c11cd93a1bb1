#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// Local wall-clock time for the dates the system stores and shows. Tests fix it so that
// stored dates and file names can be checked exactly.
class Clock {
public:
    struct LocalDateTime {
        int year { 1970 };
        int month { 1 };
        int day { 1 };
        int hour { 0 };
        int minute { 0 };
        int second { 0 };

        bool operator==(LocalDateTime const&) const = default;
    };

    static LocalDateTime now();
    static void setFixed(std::optional<LocalDateTime> fixed);
    // Milliseconds since 1970 UTC, for times kept and compared across days (a fixed clock
    // gives its local time's moment).
    static int64_t nowMs();
    // The local date and time of such a moment.
    static LocalDateTime localTimeOf(int64_t ms);

    // "dd/MM/yyyy HH:mm", 24-hour clock.
    static std::string formatFechaHora(LocalDateTime const& time);
    // Reads "dd/MM/yyyy HH:mm" back, with or without leading zeros and with or without the
    // time (midnight then); none when it is not a date of the calendar and a time of day.
    static std::optional<LocalDateTime> parseFechaHora(std::string const& text);
    // "HH-mm-ss", usable inside a file name.
    static std::string formatHora(LocalDateTime const& time);
};

} // namespace Platform
