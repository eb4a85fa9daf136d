/*
 * Binds to a browser document, directly or by searching a window tree, and then reads its text,
 * fills fields and clicks links and buttons. Attach first, since the page operations start from
 * the held document. Clicks by id or name go through findElement; the other click modes walk a tag
 * collection and click the first member that passes a test. Calls between the operations are
 * virtual, so an overridden lookup also changes the clicks and field access built on it.
 */
#include "web_page.h"

#include "page/collection.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

// The match rule of the text and address searches: whole and exact, or
// anywhere without regard to letter case.
bool matches(const Text& value, const Text& wanted, bool exact)
{
    if (exact)
        return compareText(value, wanted) == 0;
    // The search starts at position 1 and a result above 0 is a hit, so "Next" is found in "go to
    // next page".
    return findText(value, wanted, 1, true) > 0;
}

// Expects a type already in lower case; the callers lower it first, since the comparison is exact.
bool isInputButton(const Text& lowerType)
{
    return lowerType == "submit" || lowerType == "button" || lowerType == "reset" || lowerType == "image";
}

bool clickElement(const AutoObject& element)
{
    // A lookup that found nothing ends here as false. True says that the click was called, not
    // what the page did with it.
    if (element.isEmpty())
        return false;
    element.call("click");
    return true;
}

// Walks the collection once ("length" read once, each member fetched by
// position) and clicks the first member `hit` accepts.
template <typename Hit>
bool clickFirst(const AutoObject& collection, Hit hit)
{
    // The walk ends at the first hit, so changes that the click makes to the collection do not
    // affect it.
    const std::int64_t count = memberCount(collection);
    for (std::int64_t position = 1; position <= count; ++position) {
        const AutoObject member = memberAt(collection, position);
        if (hit(member, position))
            return clickElement(member);
    }
    return false;
}

template <typename Group>
Group namedGroup(const AutoObject& document, const Text& name)
{
    Group working;
    working.bindElements(document.callObject("getElementsByName", {AutoVariant(name)}));
    return working.copy();
}

} // namespace

void WebPage::destroy() { document_.release(); }

WebPage WebPage::copy() const { return *this; }

bool WebPage::attach(std::optional<AutoObject> document, std::optional<WindowHandle> window)
{
    // A document that is given decides the result even when empty: it replaces the held one and
    // the window is not tried.
    if (document) {
        document_ = *document;
        return !document_.isEmpty();
    }
    if (window)
        return documentFromWindow(*window, document_);
    return false;
}

bool WebPage::documentFromWindow(WindowHandle window, AutoObject& document)
{
    // The window itself may be the browser window; only otherwise is the tree below it searched.
    if (compareText(windowClassName(window), kBrowserDocumentWindowClass) != 0) {
        window = findBrowserWindow(window);
        if (window == 0)
            return false;
    }
    // Like the old engine's answer to "give me your document", the window
    // that does not answer in time leaves nothing.
    document = browserWindowDocument(window);
    return !document.isEmpty();
}

WindowHandle WebPage::findBrowserWindow(WindowHandle parent)
{
    // A child is tested before its descendants, and those before its next sibling. A match inside
    // the first child therefore wins over a second child that matches directly.
    for (WindowHandle child = firstChildWindow(parent); child != 0; child = nextChildWindow(parent, child)) {
        if (compareText(windowClassName(child), kBrowserDocumentWindowClass) == 0)
            return child;
        if (const WindowHandle inner = findBrowserWindow(child); inner != 0)
            return inner;
    }
    return 0;
}

// Missing text and empty text both come back as ""; call readPageText where the difference
// matters.
Text WebPage::pageText(const Text& name) { return readPageText(name).value_or(Text{}); }

std::optional<Text> WebPage::readPageText(const Text& name)
{
    AutoVariant value;
    // These two names are read from the root element, so that they cover the whole page.
    if (compareText(name, "outerHTML") == 0 || compareText(name, "innerText") == 0) {
        AutoObject root = document_.readObject("documentElement");
        value = root.readVariant(name);
        root.release();
    } else {
        value = document_.readVariant(name);
    }
    if (value.isEmpty())
        return std::nullopt;
    return value.text();
}

bool WebPage::clickLink(const Text& text, int mode, bool exact)
{
    const AutoObject links = document_.callObject("getElementsByTagName", {AutoVariant("a")});
    // The id and name modes have the same numbers as FindBy's, so the mode is passed on unchanged.
    // The element found is clicked whatever its tag.
    if (mode == LinkBy::Id || mode == LinkBy::Name)
        return clickElement(findElement(text, mode));
    if (mode == LinkBy::Position)
        return clickFirst(links, [&](const AutoObject&, std::int64_t position) {
            // The text holds the position as a number, cut to a whole one: "2.9" clicks the second
            // link, and "0" matches none.
            return truncateToInteger(textToNumber(text)) == position;
        });
    if (mode == LinkBy::Text || mode == LinkBy::Href)
        return clickFirst(links, [&](const AutoObject& link, std::int64_t) {
            return matches(link.readText(mode == LinkBy::Text ? "innerText" : "href"), text, exact);
        });
    return false;
}

bool WebPage::clickButton(const Text& text, int mode, bool exact)
{
    const AutoObject inputs = document_.callObject("getElementsByTagName", {AutoVariant("input")});
    if (mode == ButtonBy::Id || mode == ButtonBy::Name)
        return clickElement(findElement(text, mode));
    if (mode == ButtonBy::Position) {
        std::int64_t buttons = 0;
        return clickFirst(inputs, [&](const AutoObject& input, std::int64_t) {
            // The counter advances only when the type test passes. With inputs text, submit,
            // hidden and button, "2" clicks the fourth input.
            return isInputButton(toLowerAscii(input.readText("type"))) &&
                   ++buttons == truncateToInteger(textToNumber(text));
        });
    }
    if (mode == ButtonBy::Value)
        return clickFirst(inputs, [&](const AutoObject& input, std::int64_t) {
            return isInputButton(toLowerAscii(input.readText("type"))) && matches(input.readText("value"), text, exact);
        });
    if (mode == ButtonBy::ImageSrc)
        return clickFirst(inputs, [&](const AutoObject& input, std::int64_t) {
            // Only image inputs are compared here, as the address of the picture takes the place
            // of a caption.
            return toLowerAscii(input.readText("type")) == "image" && matches(input.readText("src"), text, exact);
        });
    return false;
}

bool WebPage::setFieldValue(const Text& nameOrId, int mode, const Text& value)
{
    AutoObject element = findElement(nameOrId, mode);
    // Writes the property directly, so the page sees no typing and no change event.
    return element.write("value", AutoVariant(value));
}

Text WebPage::fieldValue(const Text& nameOrId, int mode)
{
    AutoObject element = findElement(nameOrId, mode);
    return element.readText("value");
}

bool WebPage::findAllBrowserWindows(WindowHandle parent, std::vector<WindowHandle>& windows)
{
    // Descends into matching windows too, so nested browser windows are listed after the one that
    // holds them. The inner result is ignored because all levels append to the same vector.
    for (WindowHandle child = firstChildWindow(parent); child != 0; child = nextChildWindow(parent, child)) {
        if (compareText(windowClassName(child), kBrowserDocumentWindowClass) == 0)
            windows.push_back(child);
        (void)findAllBrowserWindows(child, windows);
    }
    return !windows.empty();
}

CheckGroup WebPage::checkGroup(const Text& name) { return namedGroup<CheckGroup>(document_, name); }

ChoiceGroup WebPage::choiceGroup(const Text& name) { return namedGroup<ChoiceGroup>(document_, name); }

AutoObject WebPage::findElement(const Text& nameOrId, int mode)
{
    // Names may repeat, so this lookup gets a collection and takes its first element; an id leads
    // straight to one element.
    if (mode == FindBy::Name) {
        AutoObject named = document_.callObject("getElementsByName", {AutoVariant(nameOrId)});
        return named.callObject("item");
    }
    return document_.callObject("getElementById", {AutoVariant(nameOrId)});
}
