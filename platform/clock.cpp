/*
 * Converts date-times to and from a fixed-width local text, and to a number of seconds. The text
 * holds whole seconds, so a round trip loses the fraction that dateTimeNumber keeps.
 * dateTimeFromText checks the shape before it reads a digit, and the positions it reads from must
 * stay in step with the format in dateTimeText.
 */
#include "clock.h"

#include <cstdio>
#include <ctime>

Text dateTimeText(DateTime when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    // Both variants fill the caller's struct rather than a shared static one, but they take their
    // arguments in opposite order.
    localtime_r(&seconds, &local);
#endif
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return Text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::optional<DateTime> dateTimeFromText(std::string_view text)
{
    // Digits where dateTimeText writes them, and its separators between.
    constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i])
            return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    std::tm local{};
    // tm counts years from 1900 and months from 0: "2024-03-05" gives 124 and 2.
    local.tm_year = number(0, 4) - 1900;
    local.tm_mon = number(5, 2) - 1;
    local.tm_mday = number(8, 2);
    local.tm_hour = number(11, 2);
    local.tm_min = number(14, 2);
    local.tm_sec = number(17, 2);
    local.tm_isdst = -1; // as the zone's rules say for that date
    const std::time_t seconds = std::mktime(&local);
    // mktime reports a time it cannot represent as -1.
    if (seconds == static_cast<std::time_t>(-1))
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

double dateTimeNumber(DateTime when)
{
    return std::chrono::duration<double>(when.time_since_epoch()).count();
}
