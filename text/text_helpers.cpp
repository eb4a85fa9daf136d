#include "text_helpers.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "text_services.h"

std::size_t textLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const void* nul = std::memchr(text.data(), '\0', text.size());
    return nul == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
}

Text concatText(std::initializer_list<std::string_view> parts)
{
    std::size_t total = 0;
    for (auto& part : parts)
        total += textLength(part);
    Text out;
    out.reserve(total);
    for (auto& part : parts)
        out.append(part.data(), textLength(part));
    return out;
}

int compareText(std::string_view left, std::string_view right)
{
    left = left.substr(0, textLength(left));
    right = right.substr(0, textLength(right));
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto l = static_cast<unsigned char>(left[i]);
        const auto r = static_cast<unsigned char>(right[i]);
        if (l != r)
            return l < r ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

Text textBetween(std::string_view text, std::string_view left, std::string_view right, bool caseSensitive, int mode)
{
    const bool ignoreCase = !caseSensitive;
    const long long p = findText(text, left, 1, ignoreCase);
    if (p < 0)
        return {};
    // The right marker is searched from the first byte of the left marker, so
    // one that overlaps the left marker can be seen.
    const long long q = findText(text, right, p, ignoreCase);
    if (q < 0)
        return {};
    // q >= p: the bytes from the left marker up to the right one.
    const std::string_view piece = text.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(q - p));
    switch (mode) {
    case Between::WithBoth:
        return concatText(piece, right);
    case Between::WithLeft:
        return Text(piece);
    case Between::WithRight:
        return concatText(replaceText(piece, left, {}, 1, 1), right);
    default:
        return removeFirst(piece, left);
    }
}

Text removeFirst(std::string_view text, std::string_view find)
{
    const long long at = find.empty() ? -1 : findText(text, find, 1, false);
    if (at < 0)
        return Text(text);
    const auto pos = static_cast<std::size_t>(at - 1);
    Text out;
    out.reserve(text.size() - find.size());
    out.append(text.substr(0, pos));
    out.append(text.substr(pos + find.size()));
    return out;
}

Text squeezeText(std::string_view text)
{
    text = text.substr(0, textLength(text));
    Text out;
    out.reserve(text.size());
    // GBK trail bytes lie in 0x40..0xFE, so none of these four bytes can be
    // part of a double-byte character.
    for (const char c : text) {
        if (c != '\r' && c != '\n' && c != '\t' && c != ' ')
            out.push_back(c);
    }
    return out;
}

std::int64_t truncateToInteger(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -limit)
        return std::numeric_limits<std::int64_t>::min();
    // The conversion itself truncates toward zero regardless of the
    // rounding mode in force, and leaves that mode alone.
    return static_cast<std::int64_t>(value);
}
