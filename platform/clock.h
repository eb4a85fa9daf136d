#pragma once
// Time as the system uses it: the current date-time, its text form and its
// numeric value (the seed of the list address's random number), and a
// monotonic instant for durations and time limits, which setting the system
// clock does not move.

#include <chrono>
#include <optional>
#include <string_view>

#include "text/text.h"

using DateTime = std::chrono::system_clock::time_point;
using Instant = std::chrono::steady_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
    virtual Instant monotonicNow() const = 0;
};

class SystemClock final : public Clock {
public:
    DateTime now() const override { return std::chrono::system_clock::now(); }
    Instant monotonicNow() const override { return std::chrono::steady_clock::now(); }
};

// Local date and time as "YYYY-MM-DD HH:MM:SS".
Text dateTimeText(DateTime when);
// The time a dateTimeText gave, read back as local time; nothing for any
// other text.
std::optional<DateTime> dateTimeFromText(std::string_view text);

// Seconds since 1970-01-01 UTC, with fractions: the whole part changes
// every second.
double dateTimeNumber(DateTime when);
