// WebPage: frames and forms chosen by name, id or position, navigation,
// rewriting the document, running script and firing events.

#include "web_page.h"

#include "page/collection.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

// The member of the document's collection `collection` chosen by name
// (mode 0), id (mode 1) or 1-based position (mode 2); the first match in
// document order wins. Frames are matched without regard to letter case,
// forms with it.
AutoObject chooseMember(const AutoObject& document, std::string_view collection, const Text& query, int mode,
                        bool foldCase)
{
    const auto fold = [foldCase](const Text& text) { return foldCase ? toLowerAscii(text) : text; };
    const Text wanted = fold(query);
    const AutoObject members = document.readObject(collection);
    const std::int64_t count = memberCount(members);
    if (mode == MemberBy::Name || mode == MemberBy::Id) {
        for (std::int64_t position = 1; position <= count; ++position) {
            AutoObject member = memberAt(members, position);
            if (compareText(fold(member.readText(mode == MemberBy::Name ? "name" : "id")), wanted) == 0)
                return member;
        }
    } else if (mode == MemberBy::Position) {
        const std::int64_t position = truncateToInteger(textToNumber(wanted));
        if (position >= 1 && position <= count)
            return memberAt(members, position);
    }
    return {};
}

} // namespace

int WebPage::frameCount()
{
    return static_cast<int>(memberCount(document_.readObject("frames")));
}

AutoObject WebPage::findFrame(const Text& query, int mode)
{
    return chooseMember(document_, "frames", query, mode, true);
}

AutoObject WebPage::findFrameElement(const Text& query, int mode)
{
    return findFrame(query, mode).readObject("frameElement");
}

void WebPage::navigateTo(const Text& url) { document_.readObject("parentWindow").call("navigate", {AutoVariant(url)}); }

void WebPage::writeDocument(const Text& html)
{
    document_.call("open");
    document_.call("write", {AutoVariant(html)});
    document_.call("Close");
}

void WebPage::runScript(const Text& code, std::optional<Text> language)
{
    document_.readObject("parentWindow")
        .call("execScript", {AutoVariant(code), AutoVariant(language.value_or("VBScript"))});
}

bool WebPage::fireEvent(const AutoObject& element, const Text& event)
{
    // The legacy call hands the element's own handler for the event along.
    const AutoVariant handler = element.readVariant(event);
    return element.callBool("FireEvent", {AutoVariant(event), handler});
}

AutoObject WebPage::findForm(const Text& query, int mode)
{
    return chooseMember(document_, "forms", query, mode, false);
}

bool WebPage::submitForm(const Text& query, int mode)
{
    const AutoObject form = findForm(query, mode);
    if (form.isEmpty())
        return false;
    form.call("submit");
    return true;
}
