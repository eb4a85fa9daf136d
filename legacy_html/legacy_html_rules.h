#pragma once
// What the legacy engine's HTML writer does with each name it meets: element
// names, attribute names and values, style attributes. The writer itself
// (legacy_html_writer.h) applies these rules to the engine's own markup.
//
// "Known" elements and attributes are fixed lists (HTML 4, HTML 5 and the old
// extensions), not what the engine happens to support, so the output does not
// change with the engine's version.

#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

// The namespaces an element can be in, as far as the writer cares.
enum class MarkupSpace { Html, Svg, Math, Other };

struct HtmlElementRules {
    std::u16string writtenName;   // capitals for a known element, else as the page gave it
    bool lineBreak = false;       // CR LF before the start tag
    bool isVoid = false;          // no end tag, no children written
    bool block = false;           // white-space-only text beside it is dropped
    bool preformatted = false;    // text inside kept as it is
    bool rawText = false;         // content written verbatim
    bool leadingLineFeedEaten = false; // the parser drops a line feed right after the start tag
};
HtmlElementRules htmlElementRules(std::u16string_view localName);

struct HtmlAttributeRules {
    std::u16string writtenName; // " name" with its legacy spelling, leading blank included
    bool bare = false;          // a boolean attribute: name only
    bool style = false;
    bool alwaysQuoted = false;
};
HtmlAttributeRules htmlAttributeRules(std::u16string_view serializedName);

// The names of the elements whose content is raw text.
const std::vector<std::string_view>& rawTextElementNames();

// Whether a start tag of this name ends SVG or MathML content in the parser.
bool breaksOutOfForeignContent(std::u16string_view name);

// The namespace of the children of an element of `space` named `name`
// (`encoding`: a MathML annotation-xml element's encoding attribute).
MarkupSpace childSpace(MarkupSpace space, std::u16string_view name, std::u16string_view encoding);

// White space as HTML sees it: space, tab, LF, FF, CR.
bool isHtmlWhiteSpace(char16_t c);

// White space as script sees it (what trim() removes).
bool isScriptWhiteSpace(char16_t c);

// A style attribute's text as "NAME: value" pairs joined by "; ".
std::u16string legacyStyle(std::u16string_view text);

// The engine escapes &, ", U+00A0 (and < > in later versions) in values.
std::u16string unescapeEngineValue(std::u16string_view value);

// Appends `value` in quotes, in GBK: " or, when it holds " and no ', '; with
// both, " with &quot; inside. U+00A0 is written &nbsp;.
void appendQuotedValue(Text& out, std::u16string_view value);

// Whether a value must be quoted for what it holds.
bool valueNeedsQuotes(std::u16string_view value);
