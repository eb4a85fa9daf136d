#pragma once
// The text helpers every other layer builds on: joining, cutting a field out
// between markers, squeezing blanks out, comparing and measuring.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "text.h"

// Bytes before the first NUL.
std::size_t textLength(std::string_view text);

// The texts one after another, measured once and allocated once.
Text concatText(std::initializer_list<std::string_view> parts);

template <typename... Parts>
Text concatText(const Parts&... parts)
{
    return concatText({std::string_view(parts)...});
}

// -1, 0 or +1: bytes compared as unsigned values up to the first NUL.
int compareText(std::string_view left, std::string_view right);

// What textBetween keeps of the markers around the field.
namespace Between {
inline constexpr int Inside = 0;        // neither marker
inline constexpr int WithBoth = 1;      // both markers
inline constexpr int WithLeft = 2;      // the left marker
inline constexpr int WithRight = 3;     // the right marker
} // namespace Between

// The field between the first `left` marker and the first `right` marker at
// or after it. Letter case is ignored unless `caseSensitive`. Modes:
// 1 keeps both markers, 2 keeps the left one, 3 keeps the right one, any
// other value keeps neither. The left marker is removed by an exact-case
// replace, so a marker the text spells in another case stays in the field.
// An absent left marker, or no right marker after it, gives "".
Text textBetween(std::string_view text, std::string_view left, std::string_view right, bool caseSensitive = false,
                 int mode = Between::Inside);

// The text without its first exact-case occurrence of `find` (as
// replaceText with a count of 1 gives it).
Text removeFirst(std::string_view text, std::string_view find);

// The text without CR, LF, TAB and space bytes. Full-width spaces stay.
Text squeezeText(std::string_view text);

// Rounds toward zero whatever the floating-point rounding mode; values
// beyond the 64-bit range saturate and NaN gives 0.
std::int64_t truncateToInteger(double value);
