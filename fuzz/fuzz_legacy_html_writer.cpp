// Input: a flags byte (outerHTML or innerHTML, the element's namespace, its
// name), the markup, then after a 0x01 byte the raw-text extents as byte
// pairs (name, length). Bytes of the markup from 0x80 up stand for a
// no-break space or Chinese characters. The engine's markup is well formed;
// this checks that no markup, and no extent the page gets wrong, makes the
// writer read out of bounds or write without end, and that the markup
// written while it comes, cut in steps the input sets, is written as the
// whole.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "legacy_html/legacy_html_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const std::u16string_view names[] = {u"div", u"pre", u"script", u"textarea",
                                                u"template", u"svg", u"annotation-xml", u"img"};
    const std::uint8_t flags = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = input.find('\x01');
    const std::string_view markupBytes = input.substr(0, split);

    std::u16string markup;
    for (const char byte : markupBytes) {
        const auto b = static_cast<unsigned char>(byte);
        markup += b < 0x80 ? static_cast<char16_t>(b) : b == 0xA0 ? char16_t(0xA0) : static_cast<char16_t>(0x4E00 + b);
    }
    const auto& rawNames = rawTextElementNames();
    std::vector<std::u16string> rawNameStrings;
    for (std::string_view name : rawNames)
        rawNameStrings.emplace_back(name.begin(), name.end());

    EngineMarkup element;
    element.outer = (flags & 1) != 0;
    element.space = static_cast<MarkupSpace>((flags >> 1) & 3);
    element.localName = names[(flags >> 3) & 7];
    element.mathEncoding = (flags & 0x40) != 0 ? u"text/html" : u"";
    if ((flags & 0x80) != 0)
        element.htmlAncestors.push_back(u"pre");
    element.markup = markup;
    if (split != std::string_view::npos) {
        const std::string_view extents = input.substr(split + 1);
        for (std::size_t i = 0; i + 1 < extents.size(); i += 2)
            element.rawTexts.emplace_back(rawNameStrings[static_cast<unsigned char>(extents[i]) % rawNameStrings.size()],
                                          static_cast<unsigned char>(extents[i + 1]));
    }

    const Text written = writeLegacyHtml(element);
    // Each character is written at most a few times over: an escape, a
    // quote, an end tag the markup left open.
    if (written.size() > 16 * markup.size() + 16)
        std::abort();

    const std::size_t step = 1 + (markupBytes.size() + flags) % 13;
    LegacyHtmlWriter inSteps(element, markup.size());
    for (std::size_t length = 0; length < markup.size(); length += step)
        inSteps.write(std::u16string_view(markup).substr(0, length));
    if (inSteps.finish(markup) != written)
        std::abort();
    return 0;
}
