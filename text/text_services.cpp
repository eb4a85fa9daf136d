#include "text_services.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

bool matchesAt(std::string_view text, std::size_t at, std::string_view sub, bool ignoreCase)
{
    if (sub.empty())
        return true;
    // Bytes equal as they are match either way; pages mostly spell the
    // markers as they are written here.
    if (std::memcmp(text.data() + at, sub.data(), sub.size()) == 0)
        return true;
    if (!ignoreCase)
        return false;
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

// How often a byte turns up in a page's HTML as the legacy writer wrote it,
// roughly: of a marker's bytes, the one that turns up least is looked for.
constexpr std::array<unsigned char, 256> anchorCosts()
{
    std::array<unsigned char, 256> costs{};
    for (int b = 0; b < 256; ++b)
        costs[static_cast<std::size_t>(b)] = ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b >= 0x80) ? 2 : 1;
    for (const char c : std::string_view("etaoinsrhldcu.:\r\n\tADTRIVPB"))
        costs[static_cast<unsigned char>(c)] = 3;
    for (const char c : std::string_view("<>=\" /"))
        costs[static_cast<unsigned char>(c)] = 4;
    return costs;
}
constexpr std::array<unsigned char, 256> kAnchorCosts = anchorCosts();

// The position in `sub` of the byte to look for, or npos when every byte is
// a letter and letter case is ignored. Without regard to case only a byte
// that is no ASCII letter must match as it is.
std::size_t anchorOf(std::string_view sub, bool ignoreCase)
{
    // The markers of a page end in their most telling bytes ("?sDealID=",
    // "_blank>"); looking at the last few keeps the choice cheap.
    const std::size_t tail = sub.size() > 16 ? sub.size() - 16 : 0;
    std::size_t best = std::string_view::npos;
    int bestCost = 99;
    auto consider = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const auto b = static_cast<unsigned char>(sub[i]);
            if (ignoreCase && ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')))
                continue;
            if (const int cost = kAnchorCosts[b]; cost < bestCost) {
                best = i;
                bestCost = cost;
            }
        }
    };
    consider(tail, sub.size());
    if (best == std::string_view::npos)
        consider(0, tail);
    return best;
}

// Whether `at` starts a character, reading `text` from `known`, a position
// known to start one: the bytes before `at` that could be lead bytes pair
// up from the last byte that cannot (it ends a character), or from `known`.
bool startsCharacter(std::string_view text, std::size_t known, std::size_t at)
{
    std::size_t p = at;
    while (p > known && isGbkLeadByte(static_cast<unsigned char>(text[p - 1])))
        --p;
    return (at - p) % 2 == 0;
}

} // namespace

long long findText(std::string_view text, std::string_view sub, long long start, bool ignoreCase)
{
    if (start < 1)
        start = 1;
    const auto from = static_cast<std::size_t>(start - 1);
    if (from > text.size() || sub.size() > text.size() - from)
        return -1;
    if (sub.empty())
        return start;
    // Candidates come from a byte search for one byte of `sub`; a candidate
    // counts when all of it matches and it starts a character, characters
    // being read from `start`.
    const std::size_t anchor = anchorOf(sub, ignoreCase);
    const std::size_t last = text.size() - sub.size();
    std::size_t known = from;
    std::size_t at = from;
    while (at <= last) {
        std::size_t candidate = std::string_view::npos;
        if (anchor != std::string_view::npos) {
            const void* hit = std::memchr(text.data() + at + anchor, sub[anchor], last - at + 1);
            if (hit == nullptr)
                return -1;
            candidate = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) - anchor;
        } else {
            const unsigned char first = foldAscii(static_cast<unsigned char>(sub[0]));
            for (std::size_t i = at; i <= last; ++i) {
                if (foldAscii(static_cast<unsigned char>(text[i])) == first) {
                    candidate = i;
                    break;
                }
            }
            if (candidate == std::string_view::npos)
                return -1;
        }
        at = candidate + 1;
        if (!matchesAt(text, candidate, sub, ignoreCase))
            continue;
        if (startsCharacter(text, known, candidate))
            return static_cast<long long>(candidate) + 1;
        // The candidate is the trail byte of a character: the next byte starts one.
        known = candidate + 1;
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
    for (const std::string_view piece : splitTextViews(text, delimiter))
        pieces.emplace_back(piece);
    return pieces;
}

std::vector<std::string_view> splitTextViews(std::string_view text, std::string_view delimiter)
{
    std::vector<std::string_view> pieces;
    if (text.empty())
        return pieces;
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    std::size_t from = 0;
    for (long long at = findText(text, delimiter, 1, false); at > 0;
         at = findText(text, delimiter, static_cast<long long>(from) + 1, false)) {
        const auto pos = static_cast<std::size_t>(at - 1);
        pieces.push_back(text.substr(from, pos - from));
        from = pos + delimiter.size();
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

bool isAllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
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

int hexDigitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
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
