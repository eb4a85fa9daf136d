/*
 * Rewrites a page in one forward pass over its bytes. writtenOut() collects the text up to the
 * next '<', lets readTag() parse and rewrite the tag there, and only then decides what becomes of
 * the text, since that depends on the tags on both sides. The position is shared: readTag() moves
 * it past the '>' for the next round. The small helpers settle letter case, quoting and white
 * space.
 */
#include "written_out.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

// Looked up with Tag::name, so the entries must be lower case. Table cells and list items count as
// blocks; inline tags such as a, b and br do not.
const std::set<std::string> kBlock = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li", "dl",
                                      "dt", "dd", "table", "caption", "thead", "tbody", "tfoot", "tr", "td", "th",
                                      "form", "blockquote", "pre", "address", "center", "hr", "fieldset", "body"};

std::string lower(std::string s)
{
    // The parameter is unsigned char because tolower is undefined for negative values, which GBK
    // bytes from 0x80 up would be as signed char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string attributeName(const std::string& name)
{
    // The four names written in mixed case: COLSPAN becomes colSpan, while any other name, such as
    // onClick, just becomes lower case.
    static const std::pair<const char*, const char*> legacy[] = {
        {"cellspacing", "cellSpacing"}, {"cellpadding", "cellPadding"}, {"colspan", "colSpan"}, {"rowspan", "rowSpan"}};
    const std::string l = lower(name);
    for (const auto& [from, to] : legacy) {
        if (l == from)
            return to;
    }
    return l;
}

std::string attributeValue(const std::string& name, const std::string& value)
{
    // The name must already have gone through attributeName(), as href and src are compared in
    // lower case. A value of 0 stays bare; 100% and an empty value get quotes.
    const bool quoted = value.empty() || name == "href" || name == "src" ||
                        value.find_first_of(" \t\r\n\"'%<>") != std::string::npos;
    return quoted ? "\"" + value + "\"" : value;
}

// name serves the lookups in writtenOut(), and written is the finished tag from '<' to '>'.
struct Tag {
    bool end = false;
    std::string name; // lower case
    std::string written;
};

// The tag starting at html[at] ('<'), and where it ends (after '>').
Tag readTag(const Text& html, std::size_t& at)
{
    Tag tag;
    std::size_t i = at + 1;
    if (html[i] == '/') {
        tag.end = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < html.size() && std::isalnum(static_cast<unsigned char>(html[i])))
        ++i;
    tag.name = lower(html.substr(nameStart, i - nameStart));
    tag.written = std::string("<") + (tag.end ? "/" : "") + upper(tag.name);
    while (i < html.size() && html[i] != '>') {
        // White space between attributes is skipped here and put back as one space before each, so
        // a line break inside a tag disappears.
        if (std::isspace(static_cast<unsigned char>(html[i]))) {
            ++i;
            continue;
        }
        const std::size_t attrStart = i;
        // A name that stops at white space or '>' instead of '=' has no value, as in checked, and
        // is written alone.
        while (i < html.size() && html[i] != '=' && html[i] != '>' && !std::isspace(static_cast<unsigned char>(html[i])))
            ++i;
        const std::string name = attributeName(html.substr(attrStart, i - attrStart));
        std::string value;
        if (html[i] == '=') {
            ++i;
            if (html[i] == '"' || html[i] == '\'') {
                const char quote = html[i];
                const std::size_t close = html.find(quote, i + 1);
                // The search runs to the matching quote, so the value may hold spaces or '>'. The
                // quotes are left off and attributeValue() decides anew: align='left' becomes
                // align=left.
                value = html.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < html.size() && html[i] != '>' && !std::isspace(static_cast<unsigned char>(html[i])))
                    ++i;
                value = html.substr(valueStart, i - valueStart);
            }
            tag.written += " " + name + "=" + attributeValue(name, value);
        } else {
            tag.written += " " + name;
        }
    }
    tag.written += ">";
    // i stands on the '>', so the text after the tag begins one further on.
    at = i + 1;
    return tag;
}

bool blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string squeezedRuns(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!space)
            out += c;
        else if (out.empty() || out.back() != ' ')
            out += ' ';
    }
    return out;
}

} // namespace

Text writtenOut(const Text& html)
{
    Text out;
    std::string pendingText;
    // The start of the page counts as a block, so white space before a first block tag is dropped.
    bool previousWasBlock = true;
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t open = html.find('<', at);
        pendingText += html.substr(at, open == Text::npos ? Text::npos : open - at);
        if (open == Text::npos)
            break;
        at = open;
        if (html.compare(at, 2, "<!") == 0) { // the DOCTYPE
            // pendingText is not cleared, so white space before and after the declaration joins
            // into one run.
            at = html.find('>', at) + 1;
            continue;
        }
        const Tag tag = readTag(html, at);
        const bool block = kBlock.count(tag.name) > 0;
        // White space goes only if both neighbours are block tags: the line break in "</tr>\n<tr>"
        // is dropped, the one in "</b>\n<i>" becomes a space.
        if (!(blank(pendingText) && block && previousWasBlock))
            out += squeezedRuns(pendingText);
        pendingText.clear();
        // Only opening tags get a line break, and never the very first output: <div><p>x</p></div>
        // becomes <DIV>, CR LF, then <P>x</P></DIV>.
        if (block && !tag.end && !out.empty())
            out += "\r\n";
        out += tag.written;
        previousWasBlock = block;
        if (!tag.end && (tag.name == "script" || tag.name == "style")) {
            // Lowering keeps the length, so a position found in the lowered copy holds for html
            // too. The next round then starts at the closing tag and reads it as usual.
            const std::size_t close = lower(html).find("</" + tag.name, at);
            out += html.substr(at, close - at);
            at = close;
            previousWasBlock = false;
        }
    }
    // Text after the last tag is kept, but a mere line break at the end of the page is not.
    if (!blank(pendingText))
        out += squeezedRuns(pendingText);
    return out;
}
