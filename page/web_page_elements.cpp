// WebPage: one element's content, focus and visibility, the element at a
// point and the document's properties that take an argument.

#include "web_page.h"

#include <string_view>

#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

// The content properties the read and write members work on; each member
// is one read or one write of its property.
enum class Content { InnerHtml, InnerText, OuterHtml, OuterText };

constexpr std::string_view contentProperty(Content content)
{
    constexpr std::string_view names[] = {"innerHTML", "innerText", "outerHTML", "outerText"};
    return names[static_cast<int>(content)];
}

Text readContent(const AutoObject& element, Content content) { return element.readText(contentProperty(content)); }

bool writeContent(const AutoObject& element, Content content, const Text& text)
{
    return element.write(contentProperty(content), AutoVariant(text));
}

// Kept on the element by the page while showElement has it hidden: the
// input type or display that hiding replaced.
constexpr std::string_view kHiddenFrom = "__bulkrateHiddenFrom";

} // namespace

AutoObject WebPage::elementAtPoint(int x, int y)
{
    return document_.callObject("elementFromPoint", {AutoVariant(x), AutoVariant(y)});
}

Text WebPage::innerHtml(const AutoObject& element) { return readContent(element, Content::InnerHtml); }
Text WebPage::innerText(const AutoObject& element) { return readContent(element, Content::InnerText); }
Text WebPage::outerHtml(const AutoObject& element) { return readContent(element, Content::OuterHtml); }
Text WebPage::outerText(const AutoObject& element) { return readContent(element, Content::OuterText); }

bool WebPage::setInnerHtml(const AutoObject& element, const Text& text)
{
    return writeContent(element, Content::InnerHtml, text);
}
bool WebPage::setInnerText(const AutoObject& element, const Text& text)
{
    return writeContent(element, Content::InnerText, text);
}
bool WebPage::setOuterHtml(const AutoObject& element, const Text& text)
{
    return writeContent(element, Content::OuterHtml, text);
}
bool WebPage::setOuterText(const AutoObject& element, const Text& text)
{
    return writeContent(element, Content::OuterText, text);
}

void WebPage::focusElement(const AutoObject& element) { element.call("focus"); }

bool WebPage::showElement(const AutoObject& element, bool visible)
{
    const bool input = compareText(toLowerAscii(element.readText("tagName")), "input") == 0;
    const AutoObject target = input ? element : element.readObject("style");
    const std::string_view property = input ? "type" : "display";
    const Text hiddenValue = input ? "hidden" : "none";
    if (!visible) {
        // Remembered once, and only a visible state: hiding twice, or hiding
        // what was hidden already, must not make showing restore a hidden one.
        const Text before = target.readText(property);
        if (element.readVariant(kHiddenFrom).isEmpty() && compareText(toLowerAscii(before), hiddenValue) != 0)
            element.write(kHiddenFrom, AutoVariant(before));
        return target.write(property, AutoVariant(hiddenValue));
    }
    const AutoVariant remembered = element.readVariant(kHiddenFrom);
    const Text shown = remembered.isEmpty() ? Text(input ? "text" : "block") : remembered.text();
    const bool written = target.write(property, AutoVariant(shown));
    if (!remembered.isEmpty())
        element.write(kHiddenFrom, AutoVariant{});
    return written;
}

Text WebPage::documentProperty(const Text& name, const Text& argument)
{
    return document_.readText(name, AutoVariant(argument));
}
