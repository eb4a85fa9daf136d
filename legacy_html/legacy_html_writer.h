#pragma once
// The legacy engine's HTML writer.
//
// The list readers look for fixed markers in the document's HTML as the
// legacy engine wrote it out ("<TD class=tdSide>", "target=_blank>",
// "<DIV><A href=\"...", "<SCRIPT>PageInfo(...)</SCRIPT>"). Our engine writes
// HTML its own way, so outerHTML and innerHTML read through the bridge are
// the engine's own markup rewritten here, in one pass, by these rules:
//  1. HTML element names in capitals; unknown elements keep the name the page
//     gave them; comments verbatim; no DOCTYPE.
//  2. Attribute names in lower case, except the legacy spellings (cellSpacing,
//     colSpan, vAlign, noWrap, maxLength ...), in the order the DOM holds them.
//  3. Boolean attributes bare: CHECKED in capitals, the others by rule 2.
//  4. A value is quoted when it is empty, when the attribute is href or src or
//     not a known HTML attribute, or when the value holds white space, " ' % <
//     or >. Quote " , or ' when the value holds " and no '; with both, " and
//     &quot; inside. & stays as it is.
//  5. style as "NAME: value" pairs joined by "; ", from the attribute's text.
//  6. Void elements without end tag; every other element gets its end tag.
//  7. Text: & < > escaped, U+00A0 as &nbsp;; outside PRE, TEXTAREA, XMP and
//     LISTING white-space runs become one space and white-space-only text
//     between block elements is dropped; SCRIPT and STYLE content verbatim.
//  8. CR LF before the start tag of block elements, except at the very start.
//
// Why the engine's markup: it is made natively in one step and keeps all that
// the rules need (attributes in DOM order with their own values, only &, "
// and U+00A0 escaped; text escaped as rule 7 wants it; raw-text content
// verbatim; void elements without children or end tag; comments verbatim).
// Walking the DOM instead, or rewriting in the page's script, costs several
// times as much on a large list page. What the markup does not tell is handed
// over with it (EngineMarkup).
//
// Where the legacy writer's behaviour is not known, this writer decides:
//  - Values come from the attributes, never from the live state: a box the
//    user ticked is not CHECKED unless its attribute says so.
//  - A boolean attribute is written bare whatever its value (checked="false"
//    still means checked in HTML).
//  - White space is the HTML set: space, tab, LF, FF, CR. U+00A0 is not white
//    space for collapsing; it is &nbsp; in text and in values, where it makes
//    the value quoted (as any Unicode white space does).
//  - Text is collapsed as the engine writes it, so adjacent text nodes count
//    as one. White-space-only text is dropped when on both of its sides there
//    is a block boundary: the nearest sibling that is an element or text with
//    more than white space is a block element, or there is no such sibling
//    and the parent is a block element. Comments are looked through.
//  - Inside PRE, TEXTAREA, XMP and LISTING (at any depth) text is kept as it
//    is (escaped) and no CR LF is added. Content of PRE, TEXTAREA and
//    LISTING that starts with a line feed gets one more after the start tag,
//    the one the parser drops.
//  - Raw-text content (SCRIPT, STYLE and also XMP, IFRAME, NOEMBED, NOFRAMES,
//    NOSCRIPT, PLAINTEXT, which the parser reads the same way) is written
//    whole whatever it holds, its own end tag included: its extent comes from
//    the DOM, not from a search. Inside a template's content, which the DOM
//    keeps apart, it ends at its end tag.
//  - Style: CSS comments are removed; a declaration without a name, without a
//    ":" or without a value is left out; ";" inside quotes or brackets does not
//    split; each value is trimmed and its white-space runs become one space;
//    names are written in capitals, but custom properties (--name) keep their
//    case, which var() depends on. An empty result is written style="".
//  - Children of a void element (only script can put them there) are not
//    written. A template writes its content as its children.
//  - SVG and MathML elements: the local name as the DOM holds it (viewBox,
//    foreignObject keep their case), attributes by their qualified names,
//    every value quoted, always an end tag, never a CR LF; they are not block
//    elements. HTML inside them (foreignObject, desc, title, MathML text) is
//    HTML again. The namespace of the node asked for comes from the DOM; below
//    it, as the HTML parser places elements (svg and math open foreign
//    content, the names that break out of it are HTML).
//  - Processing instructions and doctypes are not written.
//  - Known limit: a script-made comment holding "-->" ends there; the rest
//    of its text is read as markup. The engine writes every attribute as
//    ` name="value"`, so a tag that does not (an unquoted value in the
//    comment's text) ends at its ">" and the rest of the document is
//    written; a lone '"' in the comment's text takes the next tag with it.
//  - Time is linear in the markup: blanks before comments that are dropped
//    are taken out in one pass at the end, and an end tag without an open
//    element of its name is known to be one without a walk down the stack.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "legacy_html/legacy_html_rules.h"
#include "text/text.h"

// One element's markup as the engine wrote it, with what the page knows
// beside it. The views must outlive the write.
struct EngineMarkup {
    bool outer = true; // outerHTML of the element, else innerHTML
    std::u16string_view markup;
    std::u16string_view localName;
    MarkupSpace space = MarkupSpace::Html;
    std::u16string_view mathEncoding; // a MathML element's encoding attribute
    // Local names of the element's HTML ancestors, nearest first.
    std::vector<std::u16string_view> htmlAncestors;
    // The raw-text HTML elements at or below it (the element itself only for
    // outerHTML): name and length of content, in document order per name.
    std::vector<std::pair<std::u16string_view, std::size_t>> rawTexts;
};

// The written HTML in GBK, as every Text is: written straight into it, since a
// list page's HTML is large and read on every pass.
Text writeLegacyHtml(const EngineMarkup& element);

// The same writer fed the markup while it comes in parts: what is written
// while the rest is still on its way is not left to do once it is all
// there. The result is what writeLegacyHtml writes of the whole markup.
class LegacyHtmlWriter {
public:
    // `element` without its markup, which comes by write and finish; the
    // strings its views point into outlive the writer. `expectedLength`:
    // the markup's whole length, to make room once.
    LegacyHtmlWriter(const EngineMarkup& element, std::size_t expectedLength);
    ~LegacyHtmlWriter();
    LegacyHtmlWriter(const LegacyHtmlWriter&) = delete;
    LegacyHtmlWriter& operator=(const LegacyHtmlWriter&) = delete;

    // Writes what the markup so far holds whole. Each call gives a longer
    // start of the same markup in the same storage, which does not move
    // until finish: what is written keeps views into it.
    void write(std::u16string_view markupSoFar);
    // The written HTML of the whole markup (the same storage); once.
    Text finish(std::u16string_view markup);

private:
    class Rewriter;
    std::unique_ptr<Rewriter> rewriter_; // none for a void element's inner HTML
    bool verbatim_ = false;              // a raw-text element's inner HTML
    bool finished_ = false;
};
