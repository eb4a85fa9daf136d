/*
 * Fills page templates and escapes text for them. Escaping is left to the caller, since fillPage
 * cannot tell plain text from finished markup.
 */
#include "page_template.h"

#include "platform/encoding.h"

Text fillPage(std::string_view templateUtf8, PageValues values)
{
    const Text page = gbk(templateUtf8);
    Text out;
    out.reserve(page.size() + 256);
    std::size_t at = 0;
    while (at < page.size()) {
        const std::size_t open = page.find('$', at);
        // A "$" without a partner cannot open a placeholder, so the rest of the page is copied
        // unchanged.
        const std::size_t close = open == Text::npos ? Text::npos : page.find('$', open + 1);
        if (close == Text::npos) {
            out.append(page, at, Text::npos);
            break;
        }
        const std::string_view name(page.data() + open + 1, close - open - 1);
        const std::pair<std::string_view, std::string_view>* found = nullptr;
        // The search runs to the end, so the last of two equal names wins.
        for (const auto& value : values) {
            if (value.first == name)
                found = &value;
        }
        if (found == nullptr) {
            // Not a placeholder: keep the first "$" and look again from the second.
            out.append(page, at, close - at);
            // In "$5 $UIN$" the name "5 " is unknown, and its closing "$" turns out to open the
            // real placeholder.
            at = close;
            continue;
        }
        out.append(page, at, open - at);
        out.append(found->second);
        at = close + 1;
    }
    return out;
}

// An apostrophe passes unchanged, so attributes filled with the result need double quotes.
Text htmlEscape(std::string_view gbkText)
{
    Text out;
    out.reserve(gbkText.size());
    for (const char c : gbkText) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}
