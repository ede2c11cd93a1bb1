/*
 * Pins the text forms of dates and times, the replaceable clock, and the reading of stored dates.
 * The forms put the day first and pad with zeros, while reading also takes unpadded numbers and a
 * date without a time. The fixed time is shared state, so a test that sets it has to release it.
 */
#include "platform/services/Clock.h"

#include <ctime>
#include <gtest/gtest.h>
#include <optional>

using Platform::Clock;

TEST(Clock, FormatsPadEveryField)
{
    Clock::LocalDateTime morning { 2024, 3, 5, 7, 4, 9 };
    EXPECT_EQ(Clock::formatFechaHora(morning), "05/03/2024 07:04");
    EXPECT_EQ(Clock::formatHora(morning), "07-04-09");

    Clock::LocalDateTime evening { 1999, 12, 31, 23, 59, 58 };
    EXPECT_EQ(Clock::formatFechaHora(evening), "31/12/1999 23:59");
    EXPECT_EQ(Clock::formatHora(evening), "23-59-58");

    EXPECT_EQ(Clock::formatFechaHora({ 987, 1, 1, 0, 0, 0 }), "01/01/0987 00:00");
}

TEST(Clock, FixedTimeUntilReleased)
{
    Clock::LocalDateTime fixed { 2023, 6, 15, 10, 30, 0 };
    Clock::setFixed(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    Clock::setFixed(std::nullopt);

    // The clock is read twice, a moment apart, so day and hour are checked only against a bound.
    // The tm fields count years from 1900 and months from 0.
    std::time_t seconds = std::time(nullptr);
    std::tm local {};
    localtime_r(&seconds, &local);
    auto now = Clock::now();
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_EQ(now.month, local.tm_mon + 1);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.hour, 23);
}

TEST(Clock, StoredDatesReadBack)
{
    using T = Clock::LocalDateTime;
    struct {
        char const* text;
        std::optional<T> read;
    } const cases[] = {
        { "05/03/2021 14:07", T { 2021, 3, 5, 14, 7, 0 } },
        { "5/3/2021 9:05", T { 2021, 3, 5, 9, 5, 0 } },
        { "29/02/2024", T { 2024, 2, 29, 0, 0, 0 } },
        { "29/02/2023 10:00", std::nullopt },
        { "31/04/2021 10:00", std::nullopt },
        { "05/03/2021 24:00", std::nullopt },
        { "05/03/2021 14:07x", std::nullopt },
        { "05/03/20211 14:07", std::nullopt },
        { "2021-03-05 14:07", std::nullopt },
        { "", std::nullopt },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Clock::parseFechaHora(c.text), c.read) << c.text;
        // The written form has no seconds, so the round trip works because these values hold 0
        // there. "5/3/2021 9:05" is written as "05/03/2021 09:05" and reads back equal. The row
        // without a time has hour 0 and is skipped.
        if (c.read && c.read->hour) {
            EXPECT_EQ(Clock::parseFechaHora(Clock::formatFechaHora(*c.read)), c.read)
                << "written and read back";
        }
    }
}
