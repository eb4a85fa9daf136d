/*
 * Answers by name how an element or attribute is to be written in the legacy spelling, and
 * rewrites style text and attribute values to go with it. The lookups rest on word lists that are
 * built on first use and then stay unchanged; htmlElementRules and htmlAttributeRules gather the
 * answers for one name into a struct. The value functions work on their arguments alone and share
 * no state with the lookups. Names are compared as ASCII, and a name with any other character is
 * in no list.
 */
#include "legacy_html_rules.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "platform/encoding.h"

namespace {

using NameSet = std::unordered_set<std::string_view>;

// The set holds views into the text it is given, so that text must outlive the set; the callers
// pass string literals. Only blanks and line feeds separate words, so a tab in a list would become
// part of a name.
NameSet wordsOf(std::string_view words)
{
    NameSet set;
    std::size_t at = 0;
    while (at < words.size()) {
        const std::size_t start = words.find_first_not_of(" \n", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = words.find_first_of(" \n", start);
        if (end == std::string_view::npos)
            end = words.size();
        set.insert(words.substr(start, end - start));
        at = end;
    }
    return set;
}

// Takes the first set by value, so the shared list it was copied from is left as it is.
NameSet unite(NameSet set, const NameSet& more)
{
    set.insert(more.begin(), more.end());
    return set;
}

// Elements whose names htmlElementRules writes in upper case; a name not listed keeps the case it
// came with.
const NameSet& knownElements()
{
    static const NameSet set = wordsOf(R"(
        a abbr acronym address applet area article aside audio b base basefont bdi bdo
        bgsound big blink blockquote body br button canvas caption center cite code col
        colgroup data datalist dd del details dfn dialog dir div dl dt em embed fieldset
        figcaption figure font footer form frame frameset h1 h2 h3 h4 h5 h6 head header
        hgroup hr html i iframe img input ins isindex kbd keygen label legend li link
        listing main map mark marquee menu menuitem meta meter multicol nav nextid nobr
        noembed noframes noscript object ol optgroup option output p param picture
        plaintext pre progress q rb rp rt rtc ruby s samp script search section select
        slot small source spacer span strike strong style sub summary sup table tbody td
        template textarea tfoot th thead time title tr track tt u ul var video wbr xmp)");
    return set;
}

// A line break before the start tag.
const NameSet& lineBreakElements()
{
    static const NameSet set = wordsOf(R"(
        p div h1 h2 h3 h4 h5 h6 ul ol li dl dt dd table caption thead tbody tfoot tr td
        th form blockquote pre address center hr fieldset body)");
    return set;
}

// White-space-only text between these is dropped: the line-break elements,
// the page structure, lists, sections, and what shows nothing in the flow of
// text.
const NameSet& blockElements()
{
    // Built on top of lineBreakElements, so an element added there counts as a block as well and
    // need not be repeated here.
    static const NameSet set = unite(lineBreakElements(), wordsOf(R"(
        html head title meta link base style frameset frame noframes colgroup col
        article aside nav section header footer main figure figcaption details summary
        menu dir hgroup dialog legend listing xmp plaintext select optgroup option
        script noscript)"));
    return set;
}

// Elements that have no content and no end tag, older names such as basefont and keygen among
// them.
const NameSet& voidElements()
{
    static const NameSet set = wordsOf(R"(
        area base basefont bgsound br col embed frame hr img input isindex keygen link
        meta param source track wbr)");
    return set;
}

const NameSet& preformattedElements()
{
    static const NameSet set = wordsOf("pre textarea xmp listing plaintext");
    return set;
}

// An array rather than a set, because rawTextElementNames also hands the names out as a list. The
// size is spelled out and must grow with the entries.
constexpr std::array<std::string_view, 8> kRawTextElements = {"script",   "style",   "xmp",      "iframe",
                                                              "noembed",  "noframes", "noscript", "plaintext"};

// An HTML parser drops a line feed that directly follows the start tag of these, so a writer has
// to know when the first one would be lost.
const NameSet& leadingLineFeedEatenElements()
{
    static const NameSet set = wordsOf("pre textarea listing");
    return set;
}

// Start tags that end SVG or MathML content in an HTML parser. Only the name is looked at, so font
// is not listed: by the HTML standard it breaks out only when it has a color, face or size
// attribute.
const NameSet& foreignBreakoutElements()
{
    static const NameSet set = wordsOf(R"(
        b big blockquote body br center code dd div dl dt em embed h1 h2 h3 h4 h5 h6 head
        hr i img li listing menu meta nobr ol p pre ruby s small span strong strike sub
        sup table tt u ul var)");
    return set;
}

// Lower-case name to the legacy writer's spelling.
const std::unordered_map<std::string, std::string_view>& legacyAttributeSpellings()
{
    // Each key is derived from its spelling, so the two can't drift apart: "colSpan" is stored
    // under "colspan", and "CHECKED" under "checked". The keys are strings of their own, while the
    // values are views into the literals.
    static const std::unordered_map<std::string, std::string_view> map = [] {
        std::unordered_map<std::string, std::string_view> spellings;
        for (std::string_view name : {"cellSpacing", "cellPadding", "colSpan", "rowSpan", "vAlign", "bgColor",
                                      "leftMargin", "topMargin", "noWrap", "maxLength", "readOnly", "tabIndex",
                                      "accessKey", "useMap", "frameBorder", "CHECKED"}) {
            std::string lower(name);
            for (char& c : lower)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
            spellings.emplace(std::move(lower), name);
        }
        return spellings;
    }();
    return map;
}

// Attributes that htmlAttributeRules marks as bare. They are part of knownAttributes too, so a
// name added here need not be added there.
const NameSet& booleanAttributes()
{
    static const NameSet set = wordsOf(R"(
        allowfullscreen async autofocus autoplay checked compact controls declare default
        defer disabled formnovalidate hidden inert ismap itemscope loop multiple muted
        nohref noresize noshade novalidate nowrap open playsinline readonly required
        reversed selected truespeed)");
    return set;
}

// A name missing from this list is not dropped: htmlAttributeRules marks its value as always
// quoted.
const NameSet& knownAttributes()
{
    static const NameSet set = unite(booleanAttributes(), wordsOf(R"(
        abbr accept accept-charset accesskey action align alink allow alt archive
        autocapitalize autocomplete axis background behavior bgcolor border bordercolor
        bordercolordark bordercolorlight bottommargin cellpadding cellspacing char charoff
        charset cite class classid clear code codebase codetype color cols colspan
        content contenteditable coords crossorigin data datetime decoding dir direction
        dirname download draggable enctype enterkeyhint face for form formaction
        formenctype formmethod formtarget frame frameborder headers height high href
        hreflang hspace http-equiv id inputmode integrity is itemid itemprop itemref
        itemtype kind label lang language leftmargin link list loading longdesc low
        manifest marginheight marginwidth max maxlength media method min minlength name
        nonce object optimum pattern ping placeholder popover poster preload profile
        referrerpolicy rel rev rightmargin rows rowspan rules sandbox scheme scope
        scrollamount scrolldelay scrolling shape size sizes slot span spellcheck src
        srcdoc srclang srcset standby start step style summary tabindex target text
        title topmargin translate type usemap valign value valuetype version vlink
        vspace width wrap
        onabort onafterprint onbeforeprint onbeforeunload onblur oncanplay onchange
        onclick oncontextmenu oncopy oncut ondblclick ondrag ondragend ondragenter
        ondragleave ondragover ondragstart ondrop onended onerror onfocus onfocusin
        onfocusout onhashchange oninput oninvalid onkeydown onkeypress onkeyup onload
        onmessage onmousedown onmouseenter onmouseleave onmousemove onmouseout
        onmouseover onmouseup onmousewheel onpagehide onpageshow onpaste onpause onplay
        onpopstate onreset onresize onscroll onselect onstorage onsubmit ontoggle
        onunload onwheel)"));
    return set;
}

// A name made of ASCII characters only, as bytes; other names are in no list.
bool asciiName(std::u16string_view name, std::string& ascii)
{
    ascii.clear();
    for (char16_t c : name) {
        // On false, ascii holds just the characters before this one, so callers must check the
        // result before they look the name up.
        if (c >= 0x80)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    return true;
}

// The match is exact and the lists are in lower case, so a name in upper case is not found.
bool inSet(const NameSet& set, std::u16string_view name)
{
    std::string ascii;
    return asciiName(name, ascii) && set.count(ascii) != 0;
}

// These two change ASCII letters only and don't depend on the locale, so other letters pass
// through as they are.
char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c; }
char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; }

// Turns each byte into one character, which is right only for ASCII text such as the spellings
// above.
std::u16string widened(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Returns a view into the caller's text, which must live as long as the result. The white space is
// the script kind, so a no-break space (0xA0) or an ideographic space (0x3000) is cut from the
// ends too.
std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isScriptWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isScriptWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The declarations of a style attribute's text, split at ";" outside quotes
// and brackets, with CSS comments removed.
std::vector<std::u16string> styleDeclarations(std::u16string_view text)
{
    // "background:url(a;b);color:red" gives two parts, as the first ";" is met at depth 1. Empty
    // parts are kept, and legacyStyle drops them for want of a colon.
    std::vector<std::u16string> declarations;
    std::u16string current;
    char16_t quote = 0;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quote != 0) {
            current += c;
            // The character after a backslash is copied unseen, so an escaped quote does not end
            // the string.
            if (c == u'\\' && i + 1 < text.size())
                current += text[++i];
            else if (c == quote)
                quote = 0;
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            const std::size_t end = text.find(u"*/", i + 2);
            i = end == std::u16string_view::npos ? text.size() : end + 1;
        } else if (c == u';' && depth == 0) {
            declarations.push_back(std::move(current));
            // A moved-from string has no promised content, so it is cleared before the next
            // declaration is gathered.
            current.clear();
        } else {
            if (c == u'"' || c == u'\'')
                quote = c;
            else if (c == u'(' || c == u'[')
                ++depth;
            else if ((c == u')' || c == u']') && depth > 0)
                --depth;
            current += c;
        }
    }
    // The last declaration needs no ";" after it, so what is left over is added here, even when
    // empty.
    declarations.push_back(std::move(current));
    return declarations;
}

} // namespace

// Expects the local name in lower case, as it is not folded here: "div" becomes "DIV" with its
// rules set, while an unlisted "my-tag" is written as it came with all of them false.
HtmlElementRules htmlElementRules(std::u16string_view localName)
{
    std::string ascii;
    const bool plain = asciiName(localName, ascii);
    // The check of plain comes first because ascii is cut short for a name that is not all ASCII,
    // and the piece could match a listed name.
    auto has = [&](const NameSet& set) { return plain && set.count(ascii) != 0; };
    HtmlElementRules rules;
    rules.writtenName = std::u16string(localName);
    if (has(knownElements())) {
        for (char16_t& c : rules.writtenName)
            c = asciiUpper(c);
    }
    rules.lineBreak = has(lineBreakElements());
    rules.isVoid = has(voidElements());
    rules.block = has(blockElements());
    rules.preformatted = has(preformattedElements());
    rules.rawText = false;
    for (std::string_view raw : kRawTextElements)
        rules.rawText = rules.rawText || (plain && ascii == raw);
    rules.leadingLineFeedEaten = has(leadingLineFeedEatenElements());
    return rules;
}

// Unlike the element lookup, this folds the name to lower case first. "colspan" gives " colSpan";
// "checked" gives " CHECKED" and is bare; "data-x" stays " data-x" and, being unlisted, is always
// quoted.
HtmlAttributeRules htmlAttributeRules(std::u16string_view serializedName)
{
    std::u16string lower(serializedName);
    for (char16_t& c : lower)
        c = asciiLower(c);
    std::string ascii;
    const bool plain = asciiName(lower, ascii);
    HtmlAttributeRules rules;
    const auto legacy = plain ? legacyAttributeSpellings().find(ascii) : legacyAttributeSpellings().end();
    // The leading blank is part of the written name and parts it from what stands before it in the
    // tag, so a caller adds none.
    rules.writtenName = u" " + (legacy != legacyAttributeSpellings().end() ? widened(legacy->second) : lower);
    rules.bare = plain && booleanAttributes().count(ascii) != 0;
    rules.style = plain && ascii == "style";
    // href and src are quoted whatever their value, though both are known; so is any name outside
    // the list.
    rules.alwaysQuoted = !plain || ascii == "href" || ascii == "src" || knownAttributes().count(ascii) == 0;
    return rules;
}

const std::vector<std::string_view>& rawTextElementNames()
{
    static const std::vector<std::string_view> names(kRawTextElements.begin(), kRawTextElements.end());
    return names;
}

bool breaksOutOfForeignContent(std::u16string_view name) { return inSet(foreignBreakoutElements(), name); }

// Gives the space in which the children of the named element are read. Html stays Html here, so a
// step from Html into Svg or Math is not this function's to make. The names in Svg and Math are
// compared with their case, as in foreignObject.
MarkupSpace childSpace(MarkupSpace space, std::u16string_view name, std::u16string_view encoding)
{
    switch (space) {
    case MarkupSpace::Html: return MarkupSpace::Html;
    case MarkupSpace::Svg:
        return name == u"foreignObject" || name == u"desc" || name == u"title" ? MarkupSpace::Html : space;
    case MarkupSpace::Math: {
        if (name == u"mi" || name == u"mo" || name == u"mn" || name == u"ms" || name == u"mtext")
            return MarkupSpace::Html;
        if (name != u"annotation-xml")
            return space;
        // annotation-xml is the one element whose encoding counts. Its case is ignored, so
        // "Text/HTML" opens Html content, and any other encoding stays in Math.
        std::u16string folded(encoding);
        for (char16_t& c : folded)
            c = asciiLower(c);
        return folded == u"text/html" || folded == u"application/xhtml+xml" ? MarkupSpace::Html : space;
    }
    case MarkupSpace::Other: return space;
    }
    return space;
}

// The five characters HTML counts as white space. The vertical tab is not among them, though
// isScriptWhiteSpace has it.
bool isHtmlWhiteSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r'; }

// The white space and line ends of JavaScript, the set its trim() removes, with the byte order
// mark 0xFEFF included.
bool isScriptWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Writes each declaration as an upper-case name, a colon, a blank and the value, with no ";" at
// the end: "color:red;;width : 10px" becomes "COLOR: red; WIDTH: 10px".
std::u16string legacyStyle(std::u16string_view text)
{
    std::u16string written;
    for (const std::u16string& declaration : styleDeclarations(text)) {
        // The first colon parts name from value, so later colons stay in the value. A piece
        // without one is left out.
        const std::size_t colon = declaration.find(u':');
        if (colon == std::u16string::npos)
            continue;
        const std::u16string_view name = trimmed(std::u16string_view(declaration).substr(0, colon));
        // White-space runs become one blank before the value is trimmed.
        std::u16string value;
        // Only HTML white space is folded, inside quoted strings as well. A no-break space in the
        // middle of a value is kept, while trimmed below still removes it at the ends.
        for (std::size_t i = colon + 1; i < declaration.size(); ++i) {
            if (!isHtmlWhiteSpace(declaration[i]))
                value += declaration[i];
            else if (i == colon + 1 || !isHtmlWhiteSpace(declaration[i - 1]))
                value += u' ';
        }
        const std::u16string_view trimmedValue = trimmed(value);
        // This check stands before the separator is written, so a dropped declaration leaves no
        // stray "; " behind.
        if (name.empty() || trimmedValue.empty())
            continue;
        if (!written.empty())
            written += u"; ";
        // Custom property names are case-sensitive: var() must still find them.
        if (name.substr(0, 2) == u"--")
            written += name;
        else
            for (char16_t c : name)
                written += asciiUpper(c);
        written += u": ";
        written += trimmedValue;
    }
    return written;
}

// Goes over the text once and never looks again at what it has put out, so "&amp;lt;" becomes
// "&lt;" and not "<". An entity outside the five is copied as it is.
std::u16string unescapeEngineValue(std::u16string_view value)
{
    std::u16string plain;
    plain.reserve(value.size());
    static constexpr struct {
        std::u16string_view entity;
        char16_t character;
    } kEscapes[] = {{u"&amp;", u'&'}, {u"&quot;", u'"'}, {u"&nbsp;", 0xA0}, {u"&lt;", u'<'}, {u"&gt;", u'>'}};
    for (std::size_t i = 0; i < value.size();) {
        bool replaced = false;
        if (value[i] == u'&') {
            for (const auto& escape : kEscapes) {
                // Near the end of the value substr returns a shorter piece, which simply fails to
                // match, so a cut-off "&am" is kept as text.
                if (value.substr(i, escape.entity.size()) == escape.entity) {
                    plain += escape.character;
                    i += escape.entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            plain += value[i++];
    }
    return plain;
}

// Picks the quote that needs the least escaping: a value with only double quotes goes in single
// quotes, and every other value in double quotes. When both kinds occur, each inner double quote
// is written as &quot;.
void appendQuotedValue(Text& out, std::u16string_view value)
{
    const bool hasDouble = value.find(u'"') != std::u16string_view::npos;
    const bool hasSingle = value.find(u'\'') != std::u16string_view::npos;
    const bool quotesEscaped = hasDouble && hasSingle;
    const char quote = hasDouble && !hasSingle ? '\'' : '"';
    out += quote;
    // A value with none of these characters is written in one piece; the loop below is for the
    // others.
    if (std::none_of(value.begin(), value.end(), [](char16_t c) { return c == 0xA0 || c == u'<' || c == u'>' || c == u'"'; })) {
        appendGbk(out, value);
        out += quote;
        return;
    }
    // Start of the stretch not yet written. For "a<b" the loop stops at 1, writes "a" and "&lt;"
    // and moves from to 2; the call after the loop then writes "b".
    std::size_t from = 0;
    // "<" and ">" are written as entities: every "<" of the result then
    // begins real markup, so no value can make a row marker or a link that
    // the page does not have.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        const char* entity = c == 0xA0                       ? "&nbsp;"
                             : c == u'"' && quotesEscaped ? "&quot;"
                             : c == u'<'                  ? "&lt;"
                             : c == u'>'                  ? "&gt;"
                                                          : nullptr;
        // A double quote inside single quotes gets no entity and stays in the pending stretch.
        if (entity == nullptr)
            continue;
        appendGbk(out, value.substr(from, i - from));
        out += entity;
        from = i + 1;
    }
    appendGbk(out, value.substr(from));
    out += quote;
}

// An empty value gives false, as there is no character to ask for quotes.
bool valueNeedsQuotes(std::u16string_view value)
{
    // The ASCII characters that make a value quoted, looked up: values are
    // read for every attribute of a list page.
    static constexpr auto quotedAscii = [] {
        std::array<bool, 0x80> quoted{};
        for (const char c : std::string_view("\t\n\v\f\r \"'%<>"))
            quoted[static_cast<unsigned char>(c)] = true;
        return quoted;
    }();
    for (const char16_t c : value) {
        // The range test comes first because the table has just 0x80 entries. Above it only script
        // white space, such as 0xA0 or 0x3000, asks for quotes.
        if (c < 0x80 ? quotedAscii[c] : isScriptWhiteSpace(c))
            return true;
    }
    return false;
}
