// The numbers a page answers, checked before they size a wait, a buffer or
// a list of requests: whatever the page says, a wait stays within 1 s and
// 20 s, a markup is taken in only as the page cuts it and never beyond the
// cap, and a collection is walked at most to its cap.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/page_answers.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The part size as a double, because the page's numbers arrive as doubles and the cases calculate
// with it.
constexpr double kPart = static_cast<double>(kMarkupPartChars);

} // namespace

TEST(page_answers, an_html_read_waits_one_to_twenty_seconds_whatever_the_element_count)
{
    struct Case {
        std::optional<double> elements;
        int timeoutMs;
    };
    // The wait is 1000 ms plus 1 ms for every 50 elements: 125000 elements give 1000 + 2500 =
    // 3500, and 950000 just reach the limit of 20000. No count, NaN, a negative count and either
    // infinity get the shortest wait, while a huge finite count gets the longest.
    const Case cases[] = {
        {std::nullopt, 1000}, {0, 1000},          {50000, 2000},        {125000, 3500},    {950000, 20000},
        {1e15, 20000},        {kNaN, 1000},       {-1, 1000},           {-1e12, 1000},     {kInfinity, 1000},
        {-kInfinity, 1000},   {std::numeric_limits<double>::max(), 20000},
    };
    // A missing count shows as -0.5 in the message, a value that no case uses.
    for (const Case& c : cases)
        EXPECT_EQ(htmlReadTimeoutMs(c.elements), c.timeoutMs) << (c.elements ? *c.elements : -0.5);
}

TEST(page_answers, a_markup_in_parts_is_taken_only_as_the_page_cuts_it)
{
    struct Case {
        const char* what;
        double length, parts, read;
        std::size_t first;
        bool taken;
    };
    // An announcement is taken if its numbers agree with each other. The part count must be the
    // length divided by the part size, rounded up: kPart + 5 makes 2 parts, so 3 is refused. There
    // must be at least two parts, a whole read number from 1 up, and a first part that is full or
    // one unit short, the latter when a cut would split a character. Most refused rows spoil one
    // number of an otherwise good announcement, so a failure points at the rule that broke.
    const Case cases[] = {
        {"two parts", kPart + 5, 2, 1, kMarkupPartChars, true},
        {"first part ends before a character's second half", 3 * kPart, 3, 7, kMarkupPartChars - 1, true},
        {"the longest markup", static_cast<double>(kMaxMarkupChars), static_cast<double>(kMaxMarkupChars) / kPart,
         1, kMarkupPartChars, true},
        {"one unit beyond the longest", static_cast<double>(kMaxMarkupChars) + 1,
         static_cast<double>(kMaxMarkupChars) / kPart + 1, 1, kMarkupPartChars, false},
        {"a length of 1e15", 1e15, 1e15 / kPart, 1, kMarkupPartChars, false},
        {"a part count of 1e15", kPart + 5, 1e15, 1, kMarkupPartChars, false},
        {"more parts than the length makes", kPart + 5, 3, 1, kMarkupPartChars, false},
        {"fewer parts than the length makes", 3 * kPart, 2, 1, kMarkupPartChars, false},
        {"one part is no read in parts", 10, 1, 1, 10, false},
        {"NaN length", kNaN, 2, 1, kMarkupPartChars, false},
        {"NaN parts", kPart + 5, kNaN, 1, kMarkupPartChars, false},
        {"negative length", -kPart - 5, 2, 1, kMarkupPartChars, false},
        {"infinite length", kInfinity, 2, 1, kMarkupPartChars, false},
        {"fractional length", kPart + 0.5, 2, 1, kMarkupPartChars, false},
        {"fractional parts", kPart + 5, 2.5, 1, kMarkupPartChars, false},
        {"no read number", kPart + 5, 2, 0, kMarkupPartChars, false},
        {"NaN read number", kPart + 5, 2, kNaN, kMarkupPartChars, false},
        {"read number beyond exact integers", kPart + 5, 2, 1e300, kMarkupPartChars, false},
        {"first part too short", kPart + 5, 2, 1, 10, false},
        {"first part too long", kPart + 5, 2, 1, kMarkupPartChars + 1, false},
    };
    for (const Case& c : cases) {
        const auto parts = MarkupParts::announced(c.length, c.parts, c.read, c.first);
        EXPECT_EQ(parts.has_value(), c.taken) << c.what;
        // A refused announcement holds no numbers to compare.
        if (parts) {
            EXPECT_EQ(parts->length(), static_cast<std::size_t>(c.length)) << c.what;
            EXPECT_EQ(parts->partCount(), static_cast<std::size_t>(c.parts)) << c.what;
            EXPECT_EQ(parts->read(), static_cast<std::int64_t>(c.read)) << c.what;
            // The first part is already counted by the announcement, but at least one more is
            // still to come.
            EXPECT_FALSE(parts->complete()) << c.what;
        }
    }
}

TEST(page_answers, the_parts_that_come_must_make_the_announced_markup)
{
    // 3 parts of 65536, 65537 (its start moved back a unit), 9.
    const std::size_t length = 2 * kMarkupPartChars + 9;
    // The result is used without a check because these numbers agree: 2 full parts and 9 units
    // make 3 parts, and the first may be one unit short. Each call starts a new count, since take
    // changes the object.
    auto fresh = [&] { return *MarkupParts::announced(static_cast<double>(length), 3, 4, kMarkupPartChars - 1); };

    MarkupParts whole = fresh();
    // The unit missing from the first part comes with the second: (kPart - 1) + (kPart + 1) + 9 is
    // the announced length.
    EXPECT_TRUE(whole.take(kMarkupPartChars + 1));
    EXPECT_FALSE(whole.complete());
    EXPECT_TRUE(whole.take(9));
    EXPECT_TRUE(whole.complete());
    EXPECT_FALSE(whole.take(0)); // no part is left

    MarkupParts tooLong = fresh();
    // One unit more than a full part is the most a middle part can bring, so this one is refused
    // at once, before the total is known.
    EXPECT_FALSE(tooLong.take(kMarkupPartChars + 2));
    MarkupParts beyond = fresh();
    EXPECT_TRUE(beyond.take(kMarkupPartChars + 1));
    EXPECT_FALSE(beyond.take(10)); // one unit more than announced
    MarkupParts shortOne = fresh();
    EXPECT_TRUE(shortOne.take(kMarkupPartChars));
    // Each part has a permitted size and is taken, yet the sum is one unit short. Callers
    // therefore have to ask complete() as well; a true from the last take is not enough.
    EXPECT_TRUE(shortOne.take(9));
    EXPECT_FALSE(shortOne.complete()); // a unit is missing
}

TEST(page_answers, a_collection_is_walked_to_a_whole_length_within_the_cap)
{
    struct Case {
        double length;
        std::int64_t walked;
    };
    // Fractions are cut off, so 3.9 walks 3 members, and NaN or a negative length walks none.
    // Unlike in the element count above, positive infinity counts as very large here and gets the
    // cap. The last row shows that a length just under the cap is left as it is.
    const Case cases[] = {
        {0, 0},       {3, 3},         {3.9, 3},      {-1, 0},
        {kNaN, 0},    {-kInfinity, 0}, {kInfinity, kMaxCollectionMembers},
        {1e15, kMaxCollectionMembers}, {static_cast<double>(kMaxCollectionMembers) - 1, kMaxCollectionMembers - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collectionLength(c.length), c.walked) << c.length;
}
