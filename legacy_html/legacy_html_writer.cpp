#include "legacy_html_writer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "legacy_html/utf16_search.h"
#include "legacy_html/view_table.h"
#include "legacy_html/written_bytes.h"
#include "platform/encoding.h"

namespace {

using View = std::u16string_view;
using namespace std::string_view_literals; // u"..."sv: lengths known when compiled, not counted per tag
constexpr std::size_t npos = View::npos;

// Text with something to collapse: most text has not.
bool collapsible(View text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || (c == u' ' && i + 1 < text.size() && text[i + 1] == u' '))
            return true;
    }
    return false;
}

bool whiteSpaceOnly(View text)
{
    for (char16_t c : text) {
        if (!isHtmlWhiteSpace(c))
            return false;
    }
    return true;
}

// What one pass over an attribute's value as the engine wrote it tells.
// Most values (addresses, class names) are plain: nothing to unescape, no
// quote to choose, nothing written as an entity.
struct ValueTraits {
    bool plain = true;        // no &, ", <, > or U+00A0
    bool needsQuotes = false; // as valueNeedsQuotes
};

ValueTraits traitsOf(View value)
{
    enum : unsigned char { kNotPlain = 1, kQuoted = 2 };
    static constexpr auto kinds = [] {
        std::array<unsigned char, 0x80> kind{};
        for (const char c : std::string_view("\t\n\v\f\r '%"))
            kind[static_cast<unsigned char>(c)] = kQuoted;
        for (const char c : std::string_view("\"<>"))
            kind[static_cast<unsigned char>(c)] = kNotPlain | kQuoted;
        kind['&'] = kNotPlain;
        return kind;
    }();
    unsigned char seen = 0;
    auto see = [&](char16_t c) {
        if (c < 0x80)
            seen |= kinds[c];
        else if (c == 0xA0)
            seen |= kNotPlain | kQuoted;
        else if (isScriptWhiteSpace(c))
            seen |= kQuoted;
    };
    std::size_t at = 0;
#if defined(__SSE2__)
    // Addresses and class names are ASCII above "'" with no "<" or ">":
    // eight such units a step tell nothing, and only a step with another
    // unit is looked at one by one.
    for (; at + 8 <= value.size(); at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data() + at));
        __m128i quiet = _mm_and_si128(_mm_cmpgt_epi16(units, _mm_set1_epi16(0x27)),
                                      _mm_cmplt_epi16(units, _mm_set1_epi16(0x80)));
        quiet = _mm_andnot_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16(u'<')), quiet);
        quiet = _mm_andnot_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16(u'>')), quiet);
        if (_mm_movemask_epi8(quiet) != 0xFFFF) {
            for (std::size_t k = at; k < at + 8; ++k)
                see(value[k]);
        }
    }
#endif
    for (; at < value.size(); ++at)
        see(value[at]);
    return {(seen & kNotPlain) == 0, (seen & kQuoted) != 0};
}

// Where the first `="` at or after `from` stands, or npos: the end of an
// attribute's name in the engine's ` name="value"`.
std::size_t valueOpening(View markup, std::size_t from)
{
    for (std::size_t k = from; k + 1 < markup.size(); ++k) {
        if (markup[k] == u'=' && markup[k + 1] == u'"')
            return k;
    }
    return npos;
}

// Appends the text with each white-space run as one blank.
void appendCollapsed(WrittenBytes& out, View text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && !isHtmlWhiteSpace(text[end]))
            ++end;
        out.addGbk(text.substr(i, end - i));
        if (end == text.size())
            break;
        out.add(' ');
        i = end;
        while (i < text.size() && isHtmlWhiteSpace(text[i]))
            ++i;
    }
}

Text gbkEndTag(View writtenName)
{
    Text tag = "</";
    appendGbk(tag, writtenName);
    tag += '>';
    return tag;
}

// What the writer knows of a name the markup gives elements.
struct NameFacts {
    std::optional<HtmlElementRules> html; // as an HTML element, once one was met
    Text htmlStartName;                   // "TD", in GBK
    Text htmlEndTag;                      // "</TD>"
    Text foreignEndTag;                   // "</foreignObject>"
    std::size_t open = 0;                 // open elements of the name above the base
};

// One open element while rewriting: what its children need to know.
struct Level {
    View name;                       // as the markup has it, to match its end tag
    NameFacts* facts = nullptr;      // none for the base
    const Text* endTag = nullptr;    // as written
    MarkupSpace children = MarkupSpace::Html;
    bool block = false;
    bool pre = false;
    bool inTemplate = false;
    bool blockBefore = false; // a block boundary precedes the next child (rule 7)
    bool pending = false;     // a blank waits for what follows to be written or dropped
    // Where blanks were written (a comment came after them), to be taken
    // out if they are dropped after all.
    std::vector<std::size_t> placeholders;
};

// The content lengths of raw-text elements, taken per name in document
// order, as the markup meets them.
class RawTextExtents {
public:
    explicit RawTextExtents(std::vector<std::pair<View, std::size_t>> extents) : extents_(std::move(extents)) {}

    std::optional<std::size_t> next(View name)
    {
        std::size_t& at = cursors_.findOrMake(name, [] { return std::size_t{0}; });
        while (at < extents_.size()) {
            const auto& [elementName, length] = extents_[at++];
            if (elementName == name)
                return length;
        }
        return std::nullopt;
    }

private:
    std::vector<std::pair<View, std::size_t>> extents_;
    ViewTable<std::size_t> cursors_;
};

// A raw-text element whose start tag was written: its content is next.
struct RawTextAhead {
    std::optional<std::size_t> extent; // from the page
    std::u16string endTag;             // "</script>"
};

} // namespace

// The rewriting, fed the markup as it comes: each step takes one piece of
// markup (a text, a tag, a comment, a raw text) only once the markup so far
// holds all of it, and the character after a start tag, so that it reads
// every piece as it would in the whole markup.
class LegacyHtmlWriter::Rewriter {
public:
    Rewriter(const EngineMarkup& element, Level base, std::optional<MarkupSpace> rootSpace, std::size_t expectedLength)
        : extents_(element.rawTexts), out_(expectedLength + expectedLength / 4), rootSpace_(rootSpace)
    {
        stack_.reserve(32);
        stack_.push_back(std::move(base));
    }

    // Rewrites the pieces that `markup` holds whole and were not yet
    // rewritten; `complete`: the markup is all there, and what it leaves cut
    // off is rewritten as it stands.
    void write(View markup, bool complete)
    {
        markup_ = markup;
        complete_ = complete;
        const std::size_t length = markup_.size();
        while (at_ < length) {
            if (rawTextAhead_) {
                if (!rawText())
                    return;
                continue;
            }
            const std::size_t lt = findUnit(markup_, u'<', at_);
            if (lt == npos && !complete_)
                return;
            const std::size_t textEnd = lt == npos ? length : lt;
            if (textEnd > at_) {
                text(markup_.substr(at_, textEnd - at_));
                at_ = textEnd;
                continue;
            }
            if (at_ + 1 >= length && !complete_)
                return;
            const char16_t next = at_ + 1 < length ? markup_[at_ + 1] : 0;
            const bool taken = next == u'/'                   ? endTag()
                               : next == u'!' || next == u'?' ? commentOrDeclaration()
                                                              : startTag();
            if (!taken)
                return;
        }
    }

    // The written HTML, once the whole markup was rewritten.
    Text finish()
    {
        while (stack_.size() > 1)
            close();
        settle(stack_.back(), stack_.back().block);
        removeDroppedBlanks();
        return out_.take();
    }

private:
    Level& top() { return stack_.back(); }

    // The blanks waiting at `level` are dropped when a block boundary
    // follows them, else written; true when written.
    bool settle(Level& level, bool blockFollows)
    {
        if (!level.placeholders.empty()) {
            if (blockFollows)
                dropped_.insert(dropped_.end(), level.placeholders.begin(), level.placeholders.end());
            level.placeholders.clear();
        }
        if (level.pending && !blockFollows)
            out_.add(' ');
        level.pending = false;
        return !blockFollows;
    }

    // Takes the dropped blanks out of the output in one pass: erasing each
    // where it stands would move all that follows it, once per blank.
    void removeDroppedBlanks()
    {
        if (dropped_.empty())
            return;
        std::sort(dropped_.begin(), dropped_.end());
        char* const bytes = out_.data();
        std::size_t to = dropped_.front();
        for (std::size_t k = 0; k < dropped_.size(); ++k) {
            const std::size_t from = dropped_[k] + 1;
            const std::size_t until = k + 1 < dropped_.size() ? dropped_[k + 1] : out_.size();
            std::copy(bytes + from, bytes + until, bytes + to);
            to += until - from;
        }
        out_.cutTo(to);
    }

    bool waiting(const Level& level) const { return level.pending || !level.placeholders.empty(); }

    // Text, escaped by the engine as rule 7 wants it.
    void text(View content)
    {
        Level& level = top();
        if (level.pre) {
            out_.addGbk(content);
            started_ = true;
            return;
        }
        const bool clean = !collapsible(content);
        const bool blank = clean ? content == u" "sv : whiteSpaceOnly(content);
        if (!blank) {
            if (waiting(level))
                settle(level, false);
            if (clean)
                out_.addGbk(content);
            else
                appendCollapsed(out_, content);
            started_ = true;
            level.blockBefore = false;
        } else if (level.blockBefore) {
            level.pending = true;
        } else {
            out_.add(' ');
            started_ = true;
        }
    }

    void close()
    {
        Level& level = top();
        if (waiting(level))
            settle(level, level.block);
        out_.add(*level.endTag);
        started_ = true;
        --level.facts->open;
        stack_.pop_back();
    }

    // A new level on the stack, made where it stays.
    Level& open(View name, NameFacts& facts)
    {
        ++facts.open;
        Level& level = stack_.emplace_back();
        level.name = name;
        level.facts = &facts;
        return level;
    }

    bool endTag()
    {
        std::size_t end = findUnit(markup_, u'>', at_);
        if (end == npos) {
            if (!complete_)
                return false;
            end = markup_.size();
        }
        const View name = markup_.substr(at_ + 2, end - (at_ + 2));
        at_ = end + 1;
        if (stack_.size() > 1 && top().name == name) {
            close();
            return true;
        }
        // An end tag without its open element (the markup of a foreign
        // element taken for HTML, say) is left out, without a walk down the
        // stack: the count of open elements by name tells.
        const NameFacts* named = names_.find(name);
        if (named == nullptr || named->open == 0)
            return true;
        std::size_t depth = stack_.size() - 1;
        while (depth > 0 && stack_[depth].name != name)
            --depth;
        while (depth > 0 && stack_.size() > depth)
            close();
        return true;
    }

    bool commentOrDeclaration()
    {
        if (!complete_ && markup_.size() - at_ < 4)
            return false;
        const bool comment = markup_.substr(at_, 4) == u"<!--"sv;
        const std::size_t end = comment ? markup_.find(u"-->", at_ + 4) : markup_.find(u'>', at_);
        if (end == npos && !complete_)
            return false;
        const std::size_t stop = end == npos ? markup_.size() : end + (comment ? 3 : 1);
        if (comment) {
            Level& level = top();
            if (level.pending) { // the blank goes before the comment
                level.placeholders.push_back(out_.size());
                out_.add(' ');
                level.pending = false;
            }
            out_.addGbk(markup_.substr(at_, stop - at_));
            started_ = true;
        }
        at_ = stop;
        return true;
    }

    // The namespace of an element that the markup opens inside `parent`, as
    // the HTML parser would have placed it.
    static MarkupSpace spaceInside(const Level& parent, View name)
    {
        const MarkupSpace opened = name == u"svg"sv    ? MarkupSpace::Svg
                                   : name == u"math"sv ? MarkupSpace::Math
                                                     : MarkupSpace::Html;
        if (parent.children == MarkupSpace::Html || opened != MarkupSpace::Html)
            return opened;
        return breaksOutOfForeignContent(name) ? MarkupSpace::Html : parent.children;
    }

    // Where the `="` after the attribute name that starts at `from` stands,
    // npos when there is none before the name could end (a blank or ">"; a
    // name may hold "=" and '"'). `ranOut`: the markup so far ended first.
    std::size_t valueStart(std::size_t from, bool& ranOut) const
    {
        std::size_t k = from;
        for (; k + 1 < markup_.size() && markup_[k] != u' ' && markup_[k] != u'>'; ++k) {
            if (markup_[k] == u'=' && markup_[k + 1] == u'"' && k > from)
                return k;
        }
        ranOut = k + 1 >= markup_.size();
        return npos;
    }

    NameFacts& factsOf(View name) { return names_.findOrMake(name, [] { return NameFacts{}; }); }

    const HtmlElementRules& htmlRules(NameFacts& facts, View name)
    {
        if (!facts.html) {
            facts.html = htmlElementRules(name);
            facts.htmlStartName = utf16ToGbk(facts.html->writtenName);
            facts.htmlEndTag = gbkEndTag(facts.html->writtenName);
        }
        return *facts.html;
    }

    const Text& foreignEndTag(NameFacts& facts, View name)
    {
        if (facts.foreignEndTag.empty())
            facts.foreignEndTag = gbkEndTag(name);
        return facts.foreignEndTag;
    }

    // A start tag: `<name`, then ` name="value"` per attribute, then `>`.
    bool startTag()
    {
        const std::size_t length = markup_.size();
        std::size_t nameEnd = at_ + 1;
        while (nameEnd < length && markup_[nameEnd] != u' ' && markup_[nameEnd] != u'>')
            ++nameEnd;
        if (nameEnd == length && !complete_)
            return false;
        const View name = markup_.substr(at_ + 1, nameEnd - at_ - 1);
        // The engine writes every attribute as ` name="value"`. Anything else
        // is no markup of the engine's but the text of a comment that holds
        // "-->" (only a script can make one): the tag ends at its ">", so the
        // rest of the document is still read as markup.
        std::size_t attributesEnd = nameEnd;
        while (attributesEnd < length && markup_[attributesEnd] == u' ') {
            bool ranOut = false;
            const std::size_t equals = valueStart(attributesEnd + 1, ranOut);
            if (ranOut && !complete_)
                return false;
            if (equals == npos)
                break;
            const std::size_t quote = findUnit(markup_, u'"', equals + 2);
            if (quote == npos && !complete_)
                return false;
            attributesEnd = quote == npos ? length : quote + 1;
        }
        const std::size_t tagEnd = findUnit(markup_, u'>', attributesEnd);
        // The character after the tag tells whether its content starts with
        // a line feed.
        if (!complete_ && (tagEnd == npos || tagEnd + 1 >= length))
            return false;
        const View attributes = markup_.substr(nameEnd, attributesEnd - nameEnd);
        at_ = tagEnd == npos ? length : tagEnd + 1;

        const MarkupSpace space = rootSpace_ ? *rootSpace_ : spaceInside(top(), name);
        rootSpace_.reset();
        NameFacts& facts = factsOf(name);
        const HtmlElementRules* rules = space == MarkupSpace::Html ? &htmlRules(facts, name) : nullptr;
        const bool block = rules != nullptr && rules->block;
        if (waiting(top()))
            started_ = settle(top(), block) || started_;
        if (rules == nullptr) {
            out_.add('<');
            out_.addGbk(name);
            appendForeignAttributes(attributes);
            out_.add('>');
        } else {
            if (!top().pre && rules->lineBreak && started_)
                out_.add("\r\n");
            out_.add('<');
            out_.add(facts.htmlStartName);
            if (!attributes.empty())
                writeHtmlAttributes(attributes);
            out_.add('>');
        }
        started_ = true;
        top().blockBefore = block;
        if (rules != nullptr && rules->isVoid)
            return true;

        const bool parentInTemplate = top().inTemplate;
        const bool parentPre = top().pre;
        Level& child = open(name, facts);
        child.inTemplate = parentInTemplate;
        child.pre = parentPre;
        if (rules == nullptr) {
            child.endTag = &foreignEndTag(facts, name);
            child.children = childSpace(space, name, name == u"annotation-xml"sv ? encodingOf(attributes) : View());
            return true;
        }
        child.endTag = &facts.htmlEndTag;
        child.block = block;
        child.blockBefore = block;
        child.pre = child.pre || rules->preformatted;
        child.inTemplate = child.inTemplate || name == u"template"sv;
        // The parser drops a line feed right after <PRE>, <TEXTAREA> and
        // <LISTING>: one more keeps the content's own.
        if (rules->leadingLineFeedEaten && at_ < length && markup_[at_] == u'\n')
            out_.add('\n');
        if (rules->rawText) {
            RawTextAhead ahead;
            ahead.extent = top().inTemplate ? std::nullopt : extents_.next(name);
            ahead.endTag = u"</";
            ahead.endTag += name;
            ahead.endTag += u'>';
            rawTextAhead_ = std::move(ahead);
        }
        return true;
    }

    // Raw text, verbatim. Its extent comes from the DOM: the text may hold
    // the element's own end tag (a script's document.write inside "<!--", or
    // script-made text).
    bool rawText()
    {
        const RawTextAhead& ahead = *rawTextAhead_;
        const View endTag = ahead.endTag;
        const std::size_t left = markup_.size() - at_;
        std::size_t end = npos;
        if (ahead.extent && *ahead.extent <= left) {
            // Whether the page's extent ends at the end tag.
            if (left - *ahead.extent < endTag.size() && !complete_)
                return false;
            end = markup_.substr(at_ + *ahead.extent, endTag.size()) == endTag ? at_ + *ahead.extent
                                                                                : markup_.find(endTag, at_);
        } else if (ahead.extent && !complete_) {
            return false;
        } else {
            end = markup_.find(endTag, at_);
        }
        if (end == npos) {
            if (!complete_)
                return false;
            end = markup_.size();
        }
        out_.addGbk(markup_.substr(at_, end - at_));
        at_ = end;
        rawTextAhead_.reset();
        return true;
    }

    // A list page repeats the same few attribute sets (` class="tdSide"`)
    // thousands of times; links, each with its own address, are not kept.
    void writeHtmlAttributes(View markup)
    {
        constexpr std::size_t kLongestKept = 48;
        constexpr std::size_t kMostKept = 256;
        const Text* found = markup.size() <= kLongestKept ? attributeSets_.find(markup) : nullptr;
        if (found == nullptr && markup.size() <= kLongestKept && attributeSets_.size() < kMostKept) {
            found = &attributeSets_.findOrMake(markup, [&] {
                Text written;
                appendLegacyAttributes(written, markup);
                return written;
            });
        }
        if (found != nullptr)
            return out_.add(*found);
        appendLegacyAttributes(out_, markup);
    }

    static void addGbk(Text& out, View text) { appendGbk(out, text); }
    static void addGbk(WrittenBytes& out, View text) { out.addGbk(text); }
    static void addBytes(Text& out, std::string_view bytes) { out += bytes; }
    static void addBytes(WrittenBytes& out, std::string_view bytes) { out.add(bytes); }

    // The attributes of the engine's start tag (` name="value"` each, values
    // escaped by the engine) written by rules 2 to 5, into a kept set or
    // straight into the output.
    template <typename Out>
    void appendLegacyAttributes(Out& written, View markup)
    {
        for (std::size_t i = 0; i < markup.size() && markup[i] == u' ';) {
            const std::size_t equals = valueOpening(markup, i + 1);
            const std::size_t quote = equals == npos ? npos : findUnit(markup, u'"', equals + 2);
            if (quote == npos)
                break;
            const AttributeFacts& facts = attributeFacts(markup.substr(i + 1, equals - i - 1));
            const HtmlAttributeRules& rules = facts.rules;
            const View raw = markup.substr(equals + 2, quote - equals - 2);
            i = quote + 1;
            addBytes(written, facts.writtenName);
            if (rules.bare)
                continue;
            if (const ValueTraits traits = traitsOf(raw); traits.plain && !rules.style) {
                const bool quoted = rules.alwaysQuoted || raw.empty() || traits.needsQuotes;
                addBytes(written, quoted ? "=\"" : "=");
                addGbk(written, raw);
                if (quoted)
                    addBytes(written, "\"");
                continue;
            }
            std::u16string unescaped;
            View text = raw;
            if (raw.find(u'&') != npos)
                text = unescaped = unescapeEngineValue(raw);
            std::u16string style;
            if (rules.style)
                text = style = legacyStyle(text);
            addBytes(written, "=");
            if (rules.alwaysQuoted || text.empty() || valueNeedsQuotes(text)) {
                scratch_.clear();
                appendQuotedValue(scratch_, text);
                addBytes(written, scratch_);
            } else {
                addGbk(written, text);
            }
        }
    }

    // An attribute name's rules, and its written name in GBK.
    struct AttributeFacts {
        HtmlAttributeRules rules;
        Text writtenName;
    };
    const AttributeFacts& attributeFacts(View name)
    {
        return attributeRules_.findOrMake(name, [&] {
            AttributeFacts facts{htmlAttributeRules(name), {}};
            facts.writtenName = utf16ToGbk(facts.rules.writtenName);
            return facts;
        });
    }

    // Attributes of SVG and MathML elements: qualified names, every value quoted.
    void appendForeignAttributes(View markup)
    {
        std::size_t i = 0;
        while (i < markup.size() && markup[i] == u' ') {
            const std::size_t equals = valueOpening(markup, i + 1);
            const std::size_t quote = equals == npos ? npos : findUnit(markup, u'"', equals + 2);
            if (quote == npos)
                break;
            out_.addGbk(markup.substr(i, equals - i + 1));
            scratch_.clear();
            appendQuotedValue(scratch_, unescapeEngineValue(markup.substr(equals + 2, quote - equals - 2)));
            out_.add(scratch_);
            i = quote + 1;
        }
        out_.addGbk(markup.substr(i));
    }

    static View encodingOf(View attributes)
    {
        constexpr View key = u" encoding=\"";
        const std::size_t at = attributes.find(key);
        if (at == npos)
            return {};
        const std::size_t start = at + key.size();
        const std::size_t end = attributes.find(u'"', start);
        return attributes.substr(start, end == npos ? npos : end - start);
    }

    View markup_; // so far
    bool complete_ = false;
    RawTextExtents extents_;
    WrittenBytes out_; // GBK
    std::vector<Level> stack_;
    std::vector<std::size_t> dropped_; // written blanks to take out at the end
    std::size_t at_ = 0;
    bool started_ = false; // anything written: no CR LF at the very start
    std::optional<MarkupSpace> rootSpace_;
    std::optional<RawTextAhead> rawTextAhead_;
    ViewTable<NameFacts> names_;
    ViewTable<AttributeFacts> attributeRules_;
    ViewTable<Text> attributeSets_;
    Text scratch_;
};

namespace {

bool insidePreformatted(const EngineMarkup& element, bool self)
{
    auto preformatted = [](View name) { return htmlElementRules(name).preformatted; };
    if (self && element.space == MarkupSpace::Html && preformatted(element.localName))
        return true;
    for (View ancestor : element.htmlAncestors) {
        if (preformatted(ancestor))
            return true;
    }
    return false;
}


} // namespace

LegacyHtmlWriter::LegacyHtmlWriter(const EngineMarkup& element, std::size_t expectedLength)
{
    Level base;
    if (element.outer) {
        base.pre = insidePreformatted(element, false);
        rewriter_ = std::make_unique<Rewriter>(element, std::move(base), element.space, expectedLength);
        return;
    }
    const bool html = element.space == MarkupSpace::Html;
    const std::optional<HtmlElementRules> rules =
        html ? std::optional<HtmlElementRules>(htmlElementRules(element.localName)) : std::nullopt;
    if (rules && rules->isVoid)
        return;
    if (rules && rules->rawText) {
        verbatim_ = true;
        return;
    }
    base.children = childSpace(element.space, element.localName, element.mathEncoding);
    base.block = rules && rules->block;
    base.blockBefore = base.block;
    base.pre = insidePreformatted(element, true);
    base.inTemplate = rules && element.localName == u"template"sv;
    rewriter_ = std::make_unique<Rewriter>(element, std::move(base), std::nullopt, expectedLength);
}

LegacyHtmlWriter::~LegacyHtmlWriter() = default;

void LegacyHtmlWriter::write(std::u16string_view markupSoFar)
{
    if (rewriter_ && !finished_)
        rewriter_->write(markupSoFar, false);
}

Text LegacyHtmlWriter::finish(std::u16string_view markup)
{
    if (finished_)
        return {};
    finished_ = true;
    if (verbatim_)
        return utf16ToGbk(markup);
    if (!rewriter_)
        return {};
    rewriter_->write(markup, true);
    return rewriter_->finish();
}

Text writeLegacyHtml(const EngineMarkup& element)
{
    return LegacyHtmlWriter(element, element.markup.size()).finish(element.markup);
}
