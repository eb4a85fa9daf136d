/*
 * Walks the page's HTML from one "<" to the next in a single forward pass, without building a
 * tree, and stops at the first start tag whose id matches. readTag reads a whole tag and says
 * where it ends, and listTotal resumes from there, so a "<" or ">" inside a quoted value is never
 * taken for markup. Markup that breaks off inside a tag, a comment or a script before the id is
 * found gives nothing. Tag names are views into the page; the id and value are copies.
 */
#include "list_total.h"

#include <cctype>
#include <string_view>

namespace {

// The cast matters: std::isspace is undefined for negative values, which GBK bytes can be where
// char is signed.
bool isNameByte(char c) { return c != '=' && c != '>' && c != '/' && std::isspace(static_cast<unsigned char>(c)) == 0; }

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The writer puts `&quot;` in a value that holds both quote characters;
// every other byte stands as it is.
Text unquoted(std::string_view value)
{
    Text text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Near the end substr gives fewer than six bytes, which simply compare unequal. On a
        // match, 5 here and the loop's own step pass all six: a&quot;b becomes a"b.
        if (value.substr(i, 6) == "&quot;") {
            text += '"';
            i += 5;
        } else {
            text += value[i];
        }
    }
    return text;
}

struct Tag {
    std::string_view name;
    std::optional<Text> id;
    std::optional<Text> value;
    // Stays npos when the page ends inside the tag, which listTotal takes as the end of its
    // search.
    std::size_t end = std::string_view::npos; // just past its ">"
};

// The start tag at `at` ("<" followed by a letter).
Tag readTag(std::string_view html, std::size_t at)
{
    Tag tag;
    std::size_t i = at + 1;
    const std::size_t nameStart = i;
    while (i < html.size() && isNameByte(html[i]))
        ++i;
    tag.name = html.substr(nameStart, i - nameStart);
    while (i < html.size() && html[i] != '>') {
        if (!isNameByte(html[i])) {
            // A blank, "/" or stray "=" must be stepped over here, or the loop would never
            // advance.
            ++i;
            continue;
        }
        const std::size_t attributeStart = i;
        while (i < html.size() && isNameByte(html[i]))
            ++i;
        const std::string_view attribute = html.substr(attributeStart, i - attributeStart);
        // A bare attribute such as CHECKED has no value; the outer loop looks at the byte that
        // ended its name.
        if (i >= html.size() || html[i] != '=')
            continue;
        ++i;
        std::string_view value;
        if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
            // Only the quote that opened the value closes it, so the other quote and ">" may stand
            // inside.
            const std::size_t close = html.find(html[i], i + 1);
            if (close == std::string_view::npos)
                return tag;
            value = html.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const std::size_t valueStart = i;
            while (i < html.size() && html[i] != '>' && std::isspace(static_cast<unsigned char>(html[i])) == 0)
                ++i;
            value = html.substr(valueStart, i - valueStart);
        }
        // The first of duplicate attributes counts, as in HTML parsing. Names are matched in lower
        // case only.
        if (attribute == "id" && !tag.id)
            tag.id = unquoted(value);
        else if (attribute == "value" && !tag.value)
            tag.value = unquoted(value);
    }
    if (i < html.size())
        tag.end = i + 1;
    return tag;
}

// Past the end tag of an element whose content is no markup.
std::size_t pastEndTag(std::string_view html, std::size_t from, std::string_view name)
{
    for (std::size_t i = html.find("</", from); i != std::string_view::npos; i = html.find("</", i + 2)) {
        // The position returned is just past the name, before the ">", which the caller's search
        // for "<" passes over.
        if (equalsIgnoringCase(html.substr(i + 2, name.size()), name))
            return i + 2 + name.size();
    }
    return std::string_view::npos;
}

} // namespace

std::optional<Text> listTotal(const Text& page)
{
    const std::string_view html = page;
    std::size_t at = html.find('<');
    while (at != std::string_view::npos && at + 1 < html.size()) {
        if (html.substr(at, 4) == "<!--") {
            const std::size_t close = html.find("-->", at + 4);
            if (close == std::string_view::npos)
                return std::nullopt;
            at = html.find('<', close + 3);
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(html[at + 1])) == 0) {
            at = html.find('<', at + 1);
            continue;
        }
        const Tag tag = readTag(html, at);
        if (tag.end == std::string_view::npos)
            return std::nullopt;
        // An element without a value attribute gives an empty text, distinct from nothing, and
        // still ends the search.
        if (tag.id && *tag.id == "total")
            return tag.value.value_or(Text{});
        std::size_t next = tag.end;
        if (equalsIgnoringCase(tag.name, "script") || equalsIgnoringCase(tag.name, "style")) {
            next = pastEndTag(html, tag.end, tag.name);
            if (next == std::string_view::npos)
                return std::nullopt;
        }
        at = html.find('<', next);
    }
    return std::nullopt;
}
