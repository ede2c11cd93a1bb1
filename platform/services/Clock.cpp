/*
 * Gives the current local time and converts between moments, calendar fields and text. setFixed()
 * stores a time that now() and nowMs() consult before the system clock, and the other functions do
 * not look at it.
 */
#include "platform/services/Clock.h"

#include <chrono>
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
    // A failed conversion gives the default date, 1 January 1970 at midnight.
    if (!localtime_r(&seconds, &local))
        return {};
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec };
}

int64_t Clock::nowMs()
{
    if (auto const& fixed = fixedTime()) {
        std::tm local {};
        local.tm_year = fixed->year - 1900;
        local.tm_mon = fixed->month - 1;
        local.tm_mday = fixed->day;
        local.tm_hour = fixed->hour;
        local.tm_min = fixed->minute;
        local.tm_sec = fixed->second;
        // Lets mktime work out whether summer time applies on that date; 0 would declare standard
        // time and shift summer moments by an hour.
        local.tm_isdst = -1;
        return static_cast<int64_t>(std::mktime(&local)) * 1000;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Clock::LocalDateTime Clock::localTimeOf(int64_t ms)
{
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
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

std::optional<Clock::LocalDateTime> Clock::parseFechaHora(std::string const& text)
{
    LocalDateTime t;
    int used = 0;
    // %n stores the characters read so far and does not count as a field, hence 3. For "05/03/2024
    // 14:30" used is 11, the space included.
    int fields = std::sscanf(text.c_str(), "%2d/%2d/%4d %n", &t.day, &t.month, &t.year, &used);
    if (fields != 3)
        return std::nullopt;
    if (used < static_cast<int>(text.size())) {
        int more = 0;
        // The time must end exactly at the end of the text: 11 + 5 matches the 16 characters
        // above, while one more character makes the result none.
        if (std::sscanf(text.c_str() + used, "%2d:%2d%n", &t.hour, &t.minute, &more) != 2
            || used + more != static_cast<int>(text.size()))
            return std::nullopt;
    }
    static constexpr int days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    bool const leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    // The month is checked before it indexes the table, and the order of the tests keeps that
    // index within 0 to 11. February has 29 days in 2000 but 28 in 1900.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1
        || t.day > (t.month == 2 && leap ? 29 : days[t.month - 1]) || t.hour < 0 || t.hour > 23
        || t.minute < 0 || t.minute > 59)
        return std::nullopt;
    return t;
}

std::string Clock::formatHora(LocalDateTime const& time)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%02d", time.hour, time.minute, time.second);
    return buffer;
}

} // namespace Platform
