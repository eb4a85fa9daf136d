#pragma once
// What a run works with, read and checked once, at Start: the rating text,
// the user's QQ number, the role and the interval. The boxes may change
// while the run goes on; the run does not see it, except for a valid
// interval, which the next list request takes.

#include <optional>
#include <string_view>
#include <variant>

#include "rating/rating_request.h"
#include "text/text.h"

struct RunInputs {
    RatingInputs rating; // text, own number, role
    int intervalSeconds = 10;
};

inline constexpr int kMinimumIntervalSeconds = 8;
inline constexpr int kMaximumIntervalSeconds = 86400;

// The interval a box's text gives, or nothing when it is out of 8..86400 or
// no number (a box the user is still typing in).
std::optional<int> intervalFromText(const Text& text);

// The inputs, or the message that says why a run cannot start with them.
// `typedText` is the rating text as typed (UTF-8), so that a character GBK
// cannot hold is refused by name instead of going out as "?". With
// `textsInTurn` the ratings take the list of texts and the box may be empty.
std::variant<RunInputs, Text> readRunInputs(std::string_view typedText, const Text& qq, bool buyer,
                                            const Text& interval, bool textsInTurn);
