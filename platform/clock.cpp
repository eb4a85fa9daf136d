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
    localtime_r(&seconds, &local);
#endif
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return Text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

double dateTimeNumber(DateTime when)
{
    return std::chrono::duration<double>(when.time_since_epoch()).count();
}
