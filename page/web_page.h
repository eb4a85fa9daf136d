#pragma once
// The page-automation object: bound to the document a browser control
// shows, it reads the page's HTML and text, reads and writes fields, clicks
// links and buttons, chooses options of select lists, reads and replaces
// elements, runs script, works with frames, forms and the text selection,
// and shows a highlight popup. It talks to the page only through AutoObject
// and to windows only through the platform's window tree.
//
// Its operations are virtual and declared in their fixed order: operations
// reach one another through this table, so a holder may replace one (say,
// the element lookup) and the others follow.

#include <optional>
#include <vector>

#include "page/check_group.h"
#include "page/lookup_modes.h"
#include "page/select_list.h"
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

    // Declares alert, confirm, prompt and showModalDialog anew in the page's
    // window as functions that do nothing.
    virtual void silenceDialogs();

    // Appends every browser document window below `parent` to `windows`;
    // true when `windows` is not empty afterwards.
    virtual bool findAllBrowserWindows(WindowHandle parent, std::vector<WindowHandle>& windows);

    // Hands a web or mail address to the desktop; needs no document.
    virtual void shellOpen(const Text& address);
    // The selected text; its HTML when `format` is above 0.
    virtual Text selectionText(int format = 0);
    // Replaces the selection by `html`.
    virtual void pasteHtml(const Text& html);

    // Every element of the document named `name`, as a group of its own; a
    // name no element bears gives an empty group.
    virtual CheckGroup checkGroup(const Text& name);
    virtual ChoiceGroup choiceGroup(const Text& name);

    // Modes: 0 by name, 1 by id (both without regard to letter case), 2 by
    // 1-based position among the body's select elements. A list that
    // matches nothing is bound to nothing.
    virtual SelectList selectList(const Text& query, int mode);

    // Mode 1: the first element of that name; any other mode: the element
    // of that id.
    virtual AutoObject findElement(const Text& nameOrId, int mode);

    // The element at client coordinates of the document's window.
    virtual AutoObject elementAtPoint(int x, int y);
    virtual Text innerHtml(const AutoObject& element);
    virtual Text innerText(const AutoObject& element);
    virtual Text outerHtml(const AutoObject& element);
    virtual Text outerText(const AutoObject& element);

    virtual int frameCount();
    // Modes: 0 by name, 1 by id (both without regard to letter case), 2 by
    // 1-based position. The frame's window, or an empty object.
    virtual AutoObject findFrame(const Text& query, int mode);
    // The frame or iframe element holding the frame `findFrame` chooses.
    virtual AutoObject findFrameElement(const Text& query, int mode);
    virtual void navigateTo(const Text& url);
    // Replaces the document's content by `html`.
    virtual void writeDocument(const Text& html);
    // Runs `code` in the document's window; a language left out is VBScript,
    // which this engine refuses.
    virtual void runScript(const Text& code, std::optional<Text> language = std::nullopt);
    // Fires `event` ("onclick") on the element; true when nothing cancelled it.
    virtual bool fireEvent(const AutoObject& element, const Text& event);

    virtual bool setInnerHtml(const AutoObject& element, const Text& text);
    virtual bool setInnerText(const AutoObject& element, const Text& text);
    virtual bool setOuterHtml(const AutoObject& element, const Text& text);
    virtual bool setOuterText(const AutoObject& element, const Text& text);
    virtual void focusElement(const AutoObject& element);
    // Hides an input by its type and any other element by its display;
    // showing again restores what hiding replaced ("text" / "block" for an
    // element this never hid).
    virtual bool showElement(const AutoObject& element, bool visible);
    // The document's property `name` read with one argument.
    virtual Text documentProperty(const Text& name, const Text& argument);

    // Modes as findFrame's, but names and ids match in their letter case.
    virtual AutoObject findForm(const Text& query, int mode);
    // Submits the form findForm chooses; true when there was one.
    virtual bool submitForm(const Text& query, int mode);

    // A popup over the page at screen coordinates x, y (or relative to
    // `anchor`), showing `html` on `background` inside a solid border.
    // Colours are 0x00BBGGRR; left out: white, 1 pixel, silver.
    virtual AutoObject showPopup(int x, int y, int width, int height, const Text& html,
                                 std::optional<int> background = std::nullopt,
                                 std::optional<int> borderWidth = std::nullopt,
                                 std::optional<int> borderColor = std::nullopt,
                                 std::optional<AutoObject> anchor = std::nullopt);
    virtual void hidePopup(const AutoObject& popup);
    // Six hexadecimal digits, red first, of a 0x00BBGGRR colour.
    virtual Text htmlColor(int colour);
    virtual AutoObject elementsByTagName(const Text& tag);

    const AutoObject& document() const { return document_; }

private:
    AutoObject document_;
};
