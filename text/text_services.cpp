#include "text_services.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

bool matchesAt(std::string_view text, std::size_t at, std::string_view sub, bool ignoreCase)
{
    if (sub.empty())
        return true;
    if (!ignoreCase)
        return std::memcmp(text.data() + at, sub.data(), sub.size()) == 0;
    // Fold only bytes that are single-byte characters on both sides; the
    // bytes of a double-byte character are compared as they are.
    bool inDoubleByte = false;
    for (std::size_t i = 0; i < sub.size(); ++i) {
        const auto t = static_cast<unsigned char>(text[at + i]);
        const auto s = static_cast<unsigned char>(sub[i]);
        if (inDoubleByte) {
            if (t != s)
                return false;
            inDoubleByte = false;
            continue;
        }
        if (isGbkLeadByte(t)) {
            if (t != s)
                return false;
            inDoubleByte = true;
            continue;
        }
        if (foldAscii(t) != foldAscii(s))
            return false;
    }
    return true;
}

} // namespace

long long findText(std::string_view text, std::string_view sub, long long start, bool ignoreCase)
{
    if (start < 1)
        start = 1;
    const auto from = static_cast<std::size_t>(start - 1);
    if (from > text.size() || sub.size() > text.size() - from)
        return -1;
    // Candidates come from a plain byte search; a candidate only counts when
    // it starts a character, which the forward walk in `boundary` tells.
    std::size_t boundary = from;
    std::size_t searchFrom = from;
    const unsigned char first = sub.empty() ? 0 : foldAscii(static_cast<unsigned char>(sub[0]));
    const std::size_t last = text.size() - sub.size();
    while (searchFrom <= last) {
        std::size_t candidate = std::string_view::npos;
        if (!ignoreCase) {
            candidate = text.find(sub, searchFrom);
        } else {
            for (std::size_t i = searchFrom; i <= last; ++i) {
                if ((sub.empty() || foldAscii(static_cast<unsigned char>(text[i])) == first) &&
                    matchesAt(text, i, sub, true)) {
                    candidate = i;
                    break;
                }
            }
        }
        if (candidate == std::string_view::npos)
            return -1;
        while (boundary < candidate)
            boundary += (isGbkLeadByte(static_cast<unsigned char>(text[boundary])) && boundary + 1 < text.size()) ? 2 : 1;
        if (boundary == candidate)
            return static_cast<long long>(candidate) + 1;
        searchFrom = candidate + 1;
    }
    return -1;
}

Text middleText(std::string_view text, long long start, long long length)
{
    if (start < 1 || length < 1 || static_cast<unsigned long long>(start - 1) >= text.size())
        return {};
    return Text(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

Text replaceText(std::string_view text, std::string_view find, std::string_view replacement, long long start,
                 long long count)
{
    if (find.empty() || count == 0)
        return Text(text);
    Text out;
    out.reserve(text.size());
    std::size_t copied = 0;
    long long at = findText(text, find, start, false);
    while (at > 0 && count != 0) {
        const auto pos = static_cast<std::size_t>(at - 1);
        out.append(text.substr(copied, pos - copied));
        out.append(replacement);
        copied = pos + find.size();
        if (count > 0)
            --count;
        at = findText(text, find, static_cast<long long>(copied) + 1, false);
    }
    out.append(text.substr(copied));
    return out;
}

TextArray splitText(std::string_view text, std::string_view delimiter)
{
    TextArray pieces;
    if (text.empty())
        return pieces;
    if (delimiter.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t from = 0;
    for (long long at = findText(text, delimiter, 1, false); at > 0;
         at = findText(text, delimiter, static_cast<long long>(from) + 1, false)) {
        const auto pos = static_cast<std::size_t>(at - 1);
        pieces.emplace_back(text.substr(from, pos - from));
        from = pos + delimiter.size();
    }
    pieces.emplace_back(text.substr(from));
    return pieces;
}

Text toLowerAscii(std::string_view text)
{
    Text out(text);
    bool trail = false;
    for (auto& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (trail)
            trail = false;
        else if (isGbkLeadByte(b))
            trail = true;
        else
            c = static_cast<char>(foldAscii(b));
    }
    return out;
}

double textToNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                           std::chars_format::fixed);
    (void)end;
    if (ec != std::errc{} || !std::isfinite(value))
        return 0;
    return value;
}

Text integerToText(long long value)
{
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return Text(buffer, end);
}

Text numberToText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e18)
        return integerToText(static_cast<long long>(value));
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return Text(buffer, end);
}

Text rightText(std::string_view text, long long count)
{
    if (count < 1)
        return {};
    const auto n = std::min(text.size(), static_cast<std::size_t>(count));
    return Text(text.substr(text.size() - n));
}

Text charFromCode(int code) { return Text(1, static_cast<char>(static_cast<unsigned char>(code & 0xFF))); }

Text byteToHex(unsigned char byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return Text{digits[byte >> 4], digits[byte & 0x0F]};
}

Text urlEncode(std::string_view text, char spaceAs)
{
    Text out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) {
            out.push_back(c);
        } else if (b == ' ') {
            out.push_back(spaceAs);
        } else {
            out.push_back('%');
            out.append(byteToHex(b));
        }
    }
    return out;
}
