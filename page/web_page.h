#pragma once
// The page-automation object: bound to the document a browser control
// shows, it reads the page's HTML and text, reads and writes fields and
// clicks links and buttons. It talks to the page only through AutoObject and
// to windows only through the platform's window tree.
//
// Its operations are virtual and declared in their fixed order: operations
// reach one another through this table, so a holder may replace one (say,
// the element lookup) and the others follow.

#include <optional>
#include <vector>

#include "page/check_group.h"
#include "platform/auto_object.h"
#include "platform/window_tree.h"
#include "text/text.h"

class WebPage {
public:
    WebPage() = default;
    WebPage(const WebPage&) = default;
    WebPage& operator=(const WebPage&) = default;
    virtual ~WebPage() = default;

    // Releases the document reference.
    virtual void destroy();
    // A new page object holding another reference to the same document.
    virtual WebPage copy() const;

    // Binds to `document` when given (true when it is not empty), else to the
    // document of the browser window `window`; false with neither.
    virtual bool attach(std::optional<AutoObject> document = std::nullopt,
                        std::optional<WindowHandle> window = std::nullopt);
    // Stores the document of `window`, or of the first browser document
    // window below it, into `document`; `document` is untouched on failure.
    virtual bool documentFromWindow(WindowHandle window, AutoObject& document);
    // The first browser document window below `parent`, depth first, or 0.
    virtual WindowHandle findBrowserWindow(WindowHandle parent);

    // "outerHTML" and "innerText" of the document element; any other name is
    // read from the document itself.
    virtual Text pageText(const Text& name);
    // The same, but nothing when the page gave no text: it did not answer
    // in time (a page too large to write out within the bound), or the
    // property is missing. An empty page still gives its (empty) text.
    virtual std::optional<Text> readPageText(const Text& name);
    virtual bool clickLink(const Text& text, int mode, bool exact = false);
    virtual bool clickButton(const Text& text, int mode, bool exact = false);
    virtual bool setFieldValue(const Text& nameOrId, int mode, const Text& value);
    virtual Text fieldValue(const Text& nameOrId, int mode);

    // Appends every browser document window below `parent` to `windows`;
    // true when `windows` is not empty afterwards.
    virtual bool findAllBrowserWindows(WindowHandle parent, std::vector<WindowHandle>& windows);

    // Every element of the document named `name`, as a group of its own; a
    // name no element bears gives an empty group.
    virtual CheckGroup checkGroup(const Text& name);
    virtual ChoiceGroup choiceGroup(const Text& name);

    // Mode 1: the first element of that name; any other mode: the element
    // of that id.
    virtual AutoObject findElement(const Text& nameOrId, int mode);

    const AutoObject& document() const { return document_; }

private:
    AutoObject document_;
};
