// WebPage: the page's dialogs, the desktop's handler for addresses, and the
// text selection.

#include "web_page.h"

#include "platform/shell_open.h"

void WebPage::silenceDialogs()
{
    // Declared as the page's own global functions, they take the place of
    // the browser's dialogs for every script of the page.
    static constexpr const char* kSilentDialogs[] = {
        "function alert(){return;}",
        "function confirm(){return;}",
        "function prompt(){return;}",
        "function showModalDialog(){return;}",
    };
    const AutoObject window = document_.readObject("parentWindow");
    for (const char* script : kSilentDialogs)
        window.call("execScript", {AutoVariant(script), AutoVariant("JScript")});
}

void WebPage::shellOpen(const Text& address) { shellOpenAddress(address); }

Text WebPage::selectionText(int format)
{
    const AutoObject range = document_.readObject("selection").callObject("createRange");
    if (range.isEmpty())
        return {};
    return range.readText(format > 0 ? "htmlText" : "Text");
}

void WebPage::pasteHtml(const Text& html)
{
    const AutoObject range = document_.readObject("selection").callObject("createRange");
    range.call("pasteHTML", {AutoVariant(html)});
}
