/*
 * Checks times turned into a number and a text, and draws made from a seed. None of the tests
 * depends on the hour or on an unrepeatable draw.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/clock.h"
#include "platform/random.h"

TEST(clock, date_time_number_counts_seconds)
{
    const DateTime t0{std::chrono::seconds(1'700'000'000)};
    EXPECT_DOUBLE_EQ(dateTimeNumber(t0), 1'700'000'000.0);
    EXPECT_DOUBLE_EQ(dateTimeNumber(t0 + std::chrono::milliseconds(1500)), 1'700'000'001.5);
}

TEST(clock, date_time_text_is_local_date_and_time)
{
    // The real clock is read here, so the shape of the text can be checked but not its value.
    const Text text = dateTimeText(SystemClock().now());
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << text;
}

TEST(seeded_random, same_seed_same_draw_within_bounds)
{
    for (std::int64_t seed : {0LL, 1LL, 1'700'000'000LL, -5LL}) {
        const long long a = seededRandom(seed, 100000, 999999);
        EXPECT_EQ(a, seededRandom(seed, 100000, 999999));
        EXPECT_GE(a, 100000);
        EXPECT_LE(a, 999999);
    }
    EXPECT_NE(seededRandom(1'700'000'000, 100000, 999999), seededRandom(1'700'000'001, 100000, 999999));
    // Both bounds can be drawn, so equal bounds leave one answer.
    EXPECT_EQ(seededRandom(3, 5, 5), 5);
}
