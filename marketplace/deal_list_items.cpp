#include "deal_list_items.h"

#include "platform/encoding.h"
#include "text/text_array.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

bool startsTag(const Text& text, std::size_t at)
{
    if (at + 1 >= text.size() || text[at] != '<')
        return false;
    const char next = text[at + 1];
    return (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || next == '/' || next == '!';
}

// The character an entity of the list page stands for, and its length.
std::optional<std::pair<Text, std::size_t>> entityAt(const Text& text, std::size_t at)
{
    static const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
    for (const auto& [name, character] : entities) {
        if (text.compare(at, std::char_traits<char>::length(name), name) == 0)
            return std::pair<Text, std::size_t>{character, std::char_traits<char>::length(name)};
    }
    return std::nullopt;
}

} // namespace

Text plainDealTitle(const Text& title)
{
    static const Text fullWidthBar = gbk("｜");
    Text plain;
    for (std::size_t at = 0; at < title.size();) {
        const auto byte = static_cast<unsigned char>(title[at]);
        if (byte >= 0x81 && byte <= 0xFE && at + 1 < title.size()) {
            plain.append(title, at, 2); // a two-byte character: its second byte may look like "|"
            at += 2;
        } else if (startsTag(title, at) && title.find('>', at) != Text::npos) {
            at = title.find('>', at) + 1;
        } else if (const auto entity = title[at] == '&' ? entityAt(title, at) : std::nullopt) {
            plain += entity->first;
            at += entity->second;
        } else {
            plain += title[at] == '|' ? fullWidthBar : Text(1, title[at]);
            ++at;
        }
    }
    return plain;
}

namespace {

// The field without half a character at its end: read on characters, a
// lead byte there would take the "|" after it for its second byte.
Text wholeCharacters(Text field)
{
    std::size_t at = 0;
    while (at < field.size())
        at += isGbkLeadByte(static_cast<unsigned char>(field[at])) ? 2 : 1;
    if (at > field.size())
        field.pop_back();
    return field;
}

} // namespace

Text dealListItemText(const PendingDeal& deal)
{
    return concatText(wholeCharacters(plainDealTitle(deal.title)), "|", wholeCharacters(deal.dealId), "|",
                      wholeCharacters(deal.counterpartUin));
}

Text dealListSummary(const Text& total, const Text& pageCount)
{
    return concatText(gbk("需要评价的交易数量："), total, gbk("，页数："), pageCount);
}

Text dealRatingPageAddress(const SiteConfig& sites, const Text& dealId)
{
    return concatText(sites.accountBase, "/cgi-bin/rate?sDealID=", dealId);
}

Text dealIdOfRatingPageAddress(const Text& address)
{
    const Text withoutFragment = address.substr(0, address.find('#'));
    const std::size_t query = withoutFragment.find('?');
    if (query == Text::npos)
        return {};
    const Text fields = concatText("&", withoutFragment.substr(query + 1), "&");
    const std::size_t at = fields.find("&sDealID=");
    if (at == Text::npos)
        return {};
    const std::size_t begin = at + 9;
    return fields.substr(begin, fields.find('&', begin) - begin);
}

std::optional<Text> dealIdOfListItem(const Text& item)
{
    // The split keeps empty fields: "||" has three, its deal number empty.
    const TextArray fields = splitText(item, "|");
    if (elementCount(fields) < 2)
        return std::nullopt;
    return elementAt(fields, 2);
}

std::optional<PendingDeal> dealOfListItem(const Text& item)
{
    // Split on characters as the deal number is, so the deal recorded is
    // the one whose page was opened; a "|" only a counterpart could hold
    // stays in it.
    const std::vector<std::string_view> fields = splitTextViews(item, "|");
    if (fields.size() < 3)
        return std::nullopt;
    const std::size_t uinAt = static_cast<std::size_t>(fields[2].data() - item.data());
    return PendingDeal{Text(fields[0]), Text(fields[1]), item.substr(uinAt)};
}

bool isBuyerRatingListAddress(const Text& address)
{
    const Text withoutFragment = address.substr(0, address.find('#'));
    const std::size_t query = withoutFragment.find('?');
    if (query == Text::npos)
        return false;
    return concatText("&", withoutFragment.substr(query + 1), "&").find("&type=0&") != Text::npos;
}
