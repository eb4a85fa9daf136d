// The list readers and the text services under them as they stood before
// the readers were made faster: the reference the fast ones must match byte
// for byte. Test code only; the one change is that it calls itself.

#include "reference_readers.h"

#include <cstring>

#include "platform/encoding.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace reference {
namespace {

// Maps 'A' to 'Z' onto 'a' to 'z' and returns other bytes as they are, so GBK bytes of 0x80 and
// above pass through unchanged.
constexpr unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Tells whether `sub` stands at byte `at` of `text`. There is no bounds check here: the caller
// must have made sure that at + sub.size() does not pass the end of the text, as findText does
// with `last`.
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
        // The text's own byte decides whether a double-byte character starts here. Both of its
        // bytes must then match exactly, so 0xB0 0x41 does not match 0xB0 0x61 although 'A' and
        // 'a' fold together.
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

// Returns the one-based byte position of the first match at or after `start`, or -1. Searching
// 0xB0 'a' 'a' for "a" first gives byte offset 1; the boundary walk steps from 0 to 2 and so
// rejects it, and the next candidate, offset 2, is returned as 3. An empty `sub` matches right at
// `start`, up to one past the end of the text.
long long findText(std::string_view text, std::string_view sub, long long start, bool ignoreCase)
{
    if (start < 1)
        start = 1;
    const auto from = static_cast<std::size_t>(start - 1);
    // The first test must come first: with `from` past the end, the unsigned subtraction in the
    // second would wrap to a huge number. Passing both also ensures that `last` below does not
    // wrap and is not less than `from`.
    if (from > text.size() || sub.size() > text.size() - from)
        return -1;
    // Candidates come from a plain byte search; a candidate only counts when
    // it starts a character, which the forward walk in `boundary` tells.
    std::size_t boundary = from;
    // Both cursors only move forward, so the boundary walk covers the text at most once however
    // many candidates are rejected. The walk takes `from` as the start of a character; a `start`
    // in the middle of one would shift the boundaries after it.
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
        // A lead byte that is the last byte of the text counts as one byte, which keeps `boundary`
        // from stepping past the end.
        while (boundary < candidate)
            boundary += (isGbkLeadByte(static_cast<unsigned char>(text[boundary])) && boundary + 1 < text.size()) ? 2 : 1;
        if (boundary == candidate)
            return static_cast<long long>(candidate) + 1;
        // The walk went past the candidate, so it was a trail byte. The search goes on one byte
        // later, not a whole `sub` later, because a true match may overlap the rejected one.
        searchFrom = candidate + 1;
    }
    return -1;
}

// Replaces exact-case matches from the one-based `start` on, at most `count` of them; a negative
// `count` means no limit. Text before `start` is kept, since copying begins at byte 0 whatever
// `start` is.
Text replaceText(std::string_view text, std::string_view find, std::string_view replacement, long long start,
                 long long count)
{
    // An empty `find` would match at the same place each time without moving `copied` on, so with
    // a negative count the loop would not end.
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
        // The search goes on in the original text behind the match, so text that was put in is not
        // searched again. The + 1 turns the byte offset into a one-based position.
        at = findText(text, find, static_cast<long long>(copied) + 1, false);
    }
    out.append(text.substr(copied));
    return out;
}

// Cuts at exact-case delimiters and keeps empty pieces: n delimiters give n + 1 pieces, so "||"
// cut at "|" gives three empty ones. Empty text is the exception and gives no piece at all.
std::vector<Text> splitText(std::string_view text, std::string_view delimiter)
{
    std::vector<Text> pieces;
    if (text.empty())
        return pieces;
    // An empty delimiter would be found at `from` again and again without moving it, so the whole
    // text is returned as one piece.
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

// Takes the piece from the left marker up to the right one, then drops or adds markers by mode. In
// "x<B>id</B>y" the markers are at p = 2 and q = 7, so the piece is the 5 bytes "<B>id". Mode 1
// gives "<B>id</B>", mode 2 "<B>id", mode 3 "id</B>" and any other mode "id". Text without either
// marker gives empty text.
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
    const Text piece = middleText(text, p, truncateToInteger(static_cast<double>(q) - static_cast<double>(p)));
    switch (mode) {
    case 1:
        return concatText(piece, right);
    case 2:
        return piece;
    case 3:
        return concatText(replaceText(piece, left, {}, 1, 1), right);
    default:
        // The removal is exact in case even when the search was not. A marker found as "<b>" for
        // "<B>" therefore stays in the result.
        return replaceText(piece, left, {}, 1, 1);
    }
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

namespace {

// The byte strings that bracket each field in the page source. The Chinese ones go through gbk()
// because pages are compared as GBK bytes, and those with a link are built from the addresses in
// SiteConfig.
struct Markers {
    Text row = "<TD class=tdSide>";
    Text titleLeft = "target=_blank>";
    Text titleRight = gbk("一口价");
    Text dealIdLeft;
    Text dealIdRight = gbk("\">评价");
    Text counterpartLeft;
    Text counterpartRight = "\" target=_blank";
    Text chatCounterpartLeft;
    Text chatCounterpartRight = ":17";
    Text chatLinkLeft;
    Text regionLeft = "<DIV class=sideT>";
    Text regionRight = "<DIV id=footV3 class=m950>";
    Text pageCountLeft = "<SCRIPT>PageInfo(\"eval_list\",1,";
    Text pageCountRight = ");";

    explicit Markers(const SiteConfig& sites)
        : dealIdLeft(concatText("<DIV><A href=\"", sites.accountBase, "/cgi-bin/rate?sDealID=")),
          counterpartLeft(concatText("<A href=\"", sites.shopBase, "/cgi-bin/user_info?uin=")),
          chatCounterpartLeft(concatText(sites.chatBase, "/pa?p=1:")),
          chatLinkLeft(concatText("<A href=\"", sites.chatBase, "/pa?p=1:"))
    {
    }
};

} // namespace

// Makes one deal per piece of the page, including the piece ahead of the first row marker. A page
// with no row marker thus still gives one deal, while an empty page gives none. A field whose
// markers are absent is left empty.
std::vector<PendingDeal> parsePendingDeals(const Text& page, const SiteConfig& sites)
{
    const Markers m(sites);
    std::vector<PendingDeal> rows;
    for (const Text& segment : splitText(page, m.row)) {
        PendingDeal deal;
        deal.title = replaceText(squeezeText(textBetween(segment, m.titleLeft, m.titleRight)), "</A>", {}, 1, 1);
        deal.dealId = squeezeText(textBetween(segment, m.dealIdLeft, m.dealIdRight));
        deal.counterpartUin = textBetween(segment, m.counterpartLeft, m.counterpartRight);
        const long long left = findText(segment, m.chatLinkLeft, 1, true);
        if (left > 0) {
            // The end marker must be looked for behind the whole link start, which itself ends in
            // "1:". For a number beginning with 17, as in "p=1:1712345:17", a search from the
            // start of the link would take the colon before the number for the end.
            const long long from = left + static_cast<long long>(m.chatLinkLeft.size());
            const long long right = findText(segment, m.chatCounterpartRight, from, true);
            if (right > 0)
                deal.chatUin = replaceText(middleText(segment, left, right - left), m.chatLinkLeft, {}, 1, 1);
        }
        rows.push_back(std::move(deal));
    }
    return rows;
}

// Reads only the part of the page between the region markers. When either is absent the region is
// empty, so the page count is empty and there are no rows. Unlike parsePendingDeals it leaves a
// "</A>" in the title and takes counterpartUin from the chat link.
DealListRegion parseDealListRegion(const Text& page, const SiteConfig& sites)
{
    const Markers m(sites);
    const Text region = textBetween(page, m.regionLeft, m.regionRight);
    DealListRegion result;
    result.pageCount = textBetween(region, m.pageCountLeft, m.pageCountRight);
    // One deal per row marker, the last one included; the chat link's end is
    // looked for after the whole start of it.
    const std::vector<Text> segments = splitText(region, m.row);
    // Piece 0 is what stands ahead of the first row marker and is no deal.
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const Text& segment = segments[i];
        PendingDeal deal;
        deal.title = squeezeText(textBetween(segment, m.titleLeft, m.titleRight));
        deal.dealId = squeezeText(textBetween(segment, m.dealIdLeft, m.dealIdRight));
        const long long left = findText(segment, m.chatCounterpartLeft, 1, true);
        if (left > 0) {
            const long long from = left + static_cast<long long>(m.chatCounterpartLeft.size());
            const long long right = findText(segment, m.chatCounterpartRight, from, true);
            if (right > 0)
                deal.counterpartUin = replaceText(middleText(segment, left, right - left), m.chatCounterpartLeft, {}, 1, 1);
        }
        result.rows.push_back(std::move(deal));
    }
    return result;
}
} // namespace reference
