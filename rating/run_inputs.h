#pragma once
// What a run works with, read and checked once, at Start: the rating text,
// the user's QQ number, the role and the interval. The boxes may change
// while the run goes on; the run does not see it, except for a valid
// interval, which the next list request takes.

#include <optional>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "marketplace/rating_request.h"
#include "text/text.h"

struct RunInputs {
    RatingInputs rating; // text, own number, role
    int intervalSeconds = 10;
    // When it holds any, each rating takes the next of these texts in turn
    // instead of `rating.ratingText`.
    std::vector<Text> ratingTexts;
};

inline constexpr int kMinimumIntervalSeconds = 8;
inline constexpr int kMaximumIntervalSeconds = 86400;

// Why a text is no interval.
enum class IntervalFault { NotANumber, TooSmall, TooLarge };

// The one rule for an interval, wherever it comes from (the box, the
// settings file, the command line): whole seconds in decimal digits, from 8
// to 86400. "8.5", "7.99999995", "" and "1e3" are not numbers here.
tl::expected<int, IntervalFault> checkInterval(const Text& text);
// "数字不要小于8", "数字不要大于86400", or what a number should look like.
Text intervalFaultMessage(IntervalFault fault);

// The interval a text gives, or nothing when checkInterval refuses it.
std::optional<int> intervalFromText(const Text& text);

// Whether a text is a QQ number as a rating request may carry it: digits
// only, nothing around them.
bool isQqNumber(const Text& text);

// The inputs, or the message that says why a run cannot start with them.
// `typedText` is the rating text as typed (UTF-8), so that a character GBK
// cannot hold is refused by name instead of going out as "?". With
// `textsInTurn` the ratings take the list of texts and the box may be empty.
tl::expected<RunInputs, Text> readRunInputs(std::string_view typedText, const Text& qq, bool buyer,
                                            const Text& interval, bool textsInTurn);
