#include "legacy_html_writer.h"

#include "platform/encoding.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace {

using View = std::u16string_view;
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

// Appends the text with each white-space run as one blank.
void appendCollapsed(Text& out, View text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && !isHtmlWhiteSpace(text[end]))
            ++end;
        appendGbk(out, text.substr(i, end - i));
        if (end == text.size())
            break;
        out += ' ';
        i = end;
        while (i < text.size() && isHtmlWhiteSpace(text[i]))
            ++i;
    }
}

// One open element while rewriting: what its children need to know.
struct Level {
    View name;        // as the markup has it, to match its end tag
    View writtenName; // in its end tag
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
    explicit RawTextExtents(const std::vector<std::pair<View, std::size_t>>& extents) : extents_(extents) {}

    std::optional<std::size_t> next(View name)
    {
        std::size_t& at = cursors_[name];
        while (at < extents_.size()) {
            const auto& [elementName, length] = extents_[at++];
            if (elementName == name)
                return length;
        }
        return std::nullopt;
    }

private:
    const std::vector<std::pair<View, std::size_t>>& extents_;
    std::unordered_map<View, std::size_t> cursors_;
};

class Rewriter {
public:
    Rewriter(View markup, const EngineMarkup& element) : markup_(markup), extents_(element.rawTexts)
    {
        out_.reserve(markup.size() + markup.size() / 4);
        stack_.reserve(32);
    }

    // Rewrites the markup of the children of `base`, or, when `rootSpace` is
    // given, of one element in that namespace.
    Text run(Level base, std::optional<MarkupSpace> rootSpace)
    {
        stack_.push_back(std::move(base));
        rootSpace_ = rootSpace;
        const std::size_t length = markup_.size();
        while (at_ < length) {
            const std::size_t lt = markup_.find(u'<', at_);
            const std::size_t textEnd = lt == npos ? length : lt;
            if (textEnd > at_) {
                text(markup_.substr(at_, textEnd - at_));
                at_ = textEnd;
                continue;
            }
            const char16_t next = at_ + 1 < length ? markup_[at_ + 1] : 0;
            if (next == u'/')
                endTag();
            else if (next == u'!' || next == u'?')
                commentOrDeclaration();
            else
                startTag();
        }
        while (stack_.size() > 1)
            close();
        settle(stack_.back(), stack_.back().block);
        removeDroppedBlanks();
        return std::move(out_);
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
            out_ += ' ';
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
        std::size_t to = dropped_.front();
        for (std::size_t k = 0; k < dropped_.size(); ++k) {
            const std::size_t from = dropped_[k] + 1;
            const std::size_t until = k + 1 < dropped_.size() ? dropped_[k + 1] : out_.size();
            std::copy(out_.begin() + static_cast<std::ptrdiff_t>(from), out_.begin() + static_cast<std::ptrdiff_t>(until),
                      out_.begin() + static_cast<std::ptrdiff_t>(to));
            to += until - from;
        }
        out_.resize(to);
    }

    bool waiting(const Level& level) const { return level.pending || !level.placeholders.empty(); }

    // Text, escaped by the engine as rule 7 wants it.
    void text(View content)
    {
        Level& level = top();
        if (level.pre) {
            appendGbk(out_, content);
            started_ = true;
            return;
        }
        const bool clean = !collapsible(content);
        const bool blank = clean ? content == u" " : whiteSpaceOnly(content);
        if (!blank) {
            if (waiting(level))
                settle(level, false);
            if (clean)
                appendGbk(out_, content);
            else
                appendCollapsed(out_, content);
            started_ = true;
            level.blockBefore = false;
        } else if (level.blockBefore) {
            level.pending = true;
        } else {
            out_ += ' ';
            started_ = true;
        }
    }

    void close()
    {
        Level& level = top();
        if (waiting(level))
            settle(level, level.block);
        out_ += "</";
        appendGbk(out_, level.writtenName);
        out_ += '>';
        started_ = true;
        --openNamed_[level.name];
        stack_.pop_back();
    }

    void open(Level level)
    {
        ++openNamed_[level.name];
        stack_.push_back(std::move(level));
    }

    void endTag()
    {
        std::size_t end = markup_.find(u'>', at_);
        if (end == npos)
            end = markup_.size();
        const View name = markup_.substr(at_ + 2, end - (at_ + 2));
        at_ = end + 1;
        // An end tag without its open element (the markup of a foreign
        // element taken for HTML, say) is left out, without a walk down the
        // stack: the count of open elements by name tells.
        const auto named = openNamed_.find(name);
        if (named == openNamed_.end() || named->second == 0)
            return;
        std::size_t depth = stack_.size() - 1;
        while (depth > 0 && stack_[depth].name != name)
            --depth;
        while (depth > 0 && stack_.size() > depth)
            close();
    }

    void commentOrDeclaration()
    {
        const bool comment = markup_.substr(at_, 4) == u"<!--";
        const std::size_t end = comment ? markup_.find(u"-->", at_ + 4) : markup_.find(u'>', at_);
        const std::size_t stop = end == npos ? markup_.size() : end + (comment ? 3 : 1);
        if (comment) {
            Level& level = top();
            if (level.pending) { // the blank goes before the comment
                level.placeholders.push_back(out_.size());
                out_ += ' ';
                level.pending = false;
            }
            appendGbk(out_, markup_.substr(at_, stop - at_));
            started_ = true;
        }
        at_ = stop;
    }

    // The namespace of an element that the markup opens inside `parent`, as
    // the HTML parser would have placed it.
    static MarkupSpace spaceInside(const Level& parent, View name)
    {
        const MarkupSpace opened = name == u"svg"    ? MarkupSpace::Svg
                                   : name == u"math" ? MarkupSpace::Math
                                                     : MarkupSpace::Html;
        if (parent.children == MarkupSpace::Html || opened != MarkupSpace::Html)
            return opened;
        return breaksOutOfForeignContent(name) ? MarkupSpace::Html : parent.children;
    }

    // Where the `="` after the attribute name that starts at `from` stands,
    // npos when there is none before the name could end (a blank or ">"; a
    // name may hold "=" and '"').
    std::size_t valueStart(std::size_t from) const
    {
        for (std::size_t k = from; k + 1 < markup_.size() && markup_[k] != u' ' && markup_[k] != u'>'; ++k) {
            if (markup_[k] == u'=' && markup_[k + 1] == u'"' && k > from)
                return k;
        }
        return npos;
    }

    // A start tag: `<name`, then ` name="value"` per attribute, then `>`.
    void startTag()
    {
        const std::size_t length = markup_.size();
        std::size_t nameEnd = at_ + 1;
        while (nameEnd < length && markup_[nameEnd] != u' ' && markup_[nameEnd] != u'>')
            ++nameEnd;
        const View name = markup_.substr(at_ + 1, nameEnd - at_ - 1);
        // The engine writes every attribute as ` name="value"`. Anything else
        // is no markup of the engine's but the text of a comment that holds
        // "-->" (only a script can make one): the tag ends at its ">", so the
        // rest of the document is still read as markup.
        std::size_t attributesEnd = nameEnd;
        while (attributesEnd < length && markup_[attributesEnd] == u' ') {
            const std::size_t equals = valueStart(attributesEnd + 1);
            if (equals == npos)
                break;
            const std::size_t quote = markup_.find(u'"', equals + 2);
            attributesEnd = quote == npos ? length : quote + 1;
        }
        const View attributes = markup_.substr(nameEnd, attributesEnd - nameEnd);
        const std::size_t tagEnd = markup_.find(u'>', attributesEnd);
        at_ = tagEnd == npos ? length : tagEnd + 1;

        const MarkupSpace space = rootSpace_ ? *rootSpace_ : spaceInside(top(), name);
        rootSpace_.reset();
        const HtmlElementRules* rules = space == MarkupSpace::Html ? &elementRules(name) : nullptr;
        const bool block = rules != nullptr && rules->block;
        if (waiting(top()))
            started_ = settle(top(), block) || started_;
        if (rules == nullptr) {
            out_ += '<';
            appendGbk(out_, name);
            appendForeignAttributes(attributes);
            out_ += '>';
        } else {
            if (!top().pre && rules->lineBreak && started_)
                out_ += "\r\n";
            out_ += '<';
            appendGbk(out_, rules->writtenName);
            if (!attributes.empty())
                out_ += htmlAttributes(attributes);
            out_ += '>';
        }
        started_ = true;
        top().blockBefore = block;

        Level child;
        child.name = name;
        child.inTemplate = top().inTemplate;
        child.pre = top().pre;
        if (rules == nullptr) {
            child.writtenName = name;
            child.children = childSpace(space, name, name == u"annotation-xml" ? encodingOf(attributes) : View());
            open(std::move(child));
            return;
        }
        if (rules->isVoid)
            return;
        child.writtenName = rules->writtenName;
        child.block = block;
        child.blockBefore = block;
        child.pre = child.pre || rules->preformatted;
        child.inTemplate = child.inTemplate || name == u"template";
        open(std::move(child));
        // The parser drops a line feed right after <PRE>, <TEXTAREA> and
        // <LISTING>: one more keeps the content's own.
        if (rules->leadingLineFeedEaten && at_ < length && markup_[at_] == u'\n')
            out_ += '\n';
        if (rules->rawText)
            rawText(name);
    }

    // Raw text, verbatim. Its extent comes from the DOM: the text may hold
    // the element's own end tag (a script's document.write inside "<!--", or
    // script-made text).
    void rawText(View name)
    {
        std::u16string endTag = u"</";
        endTag += name;
        endTag += u'>';
        const std::optional<std::size_t> extent = top().inTemplate ? std::nullopt : extents_.next(name);
        std::size_t end = extent && *extent <= markup_.size() - at_ &&
                                  markup_.substr(at_ + *extent, endTag.size()) == endTag
                              ? at_ + *extent
                              : markup_.find(endTag, at_);
        if (end == npos)
            end = markup_.size();
        appendGbk(out_, markup_.substr(at_, end - at_));
        at_ = end;
    }

    const HtmlElementRules& elementRules(View name)
    {
        auto found = elementRules_.find(name);
        if (found == elementRules_.end())
            found = elementRules_.emplace(name, htmlElementRules(name)).first;
        return found->second;
    }

    // A list page repeats the same few attribute sets (` class="tdSide"`)
    // thousands of times; links, each with its own address, are not kept.
    const Text& htmlAttributes(View markup)
    {
        constexpr std::size_t kLongestKept = 48;
        constexpr std::size_t kMostKept = 256;
        if (markup.size() <= kLongestKept && (attributeSets_.size() < kMostKept || attributeSets_.count(markup))) {
            auto found = attributeSets_.find(markup);
            if (found == attributeSets_.end())
                found = attributeSets_.emplace(markup, legacyAttributes(markup)).first;
            return found->second;
        }
        uncached_ = legacyAttributes(markup);
        return uncached_;
    }

    // The attributes of the engine's start tag (` name="value"` each, values
    // escaped by the engine) written by rules 2 to 5.
    Text legacyAttributes(View markup)
    {
        Text written;
        for (std::size_t i = 0; i < markup.size() && markup[i] == u' ';) {
            const std::size_t equals = markup.find(u"=\"", i + 1);
            const std::size_t quote = equals == npos ? npos : markup.find(u'"', equals + 2);
            if (quote == npos)
                break;
            const HtmlAttributeRules& rules = attributeRules(markup.substr(i + 1, equals - i - 1));
            const View raw = markup.substr(equals + 2, quote - equals - 2);
            i = quote + 1;
            appendGbk(written, rules.writtenName);
            if (rules.bare)
                continue;
            std::u16string unescaped;
            View text = raw;
            if (raw.find(u'&') != npos)
                text = unescaped = unescapeEngineValue(raw);
            std::u16string style;
            if (rules.style)
                text = style = legacyStyle(text);
            written += '=';
            if (rules.alwaysQuoted || text.empty() || valueNeedsQuotes(text))
                appendQuotedValue(written, text);
            else
                appendGbk(written, text);
        }
        return written;
    }

    const HtmlAttributeRules& attributeRules(View name)
    {
        auto found = attributeRules_.find(name);
        if (found == attributeRules_.end())
            found = attributeRules_.emplace(name, htmlAttributeRules(name)).first;
        return found->second;
    }

    // Attributes of SVG and MathML elements: qualified names, every value quoted.
    void appendForeignAttributes(View markup)
    {
        std::size_t i = 0;
        while (i < markup.size() && markup[i] == u' ') {
            const std::size_t equals = markup.find(u"=\"", i + 1);
            const std::size_t quote = equals == npos ? npos : markup.find(u'"', equals + 2);
            if (quote == npos)
                break;
            appendGbk(out_, markup.substr(i, equals - i + 1));
            appendQuotedValue(out_, unescapeEngineValue(markup.substr(equals + 2, quote - equals - 2)));
            i = quote + 1;
        }
        appendGbk(out_, markup.substr(i));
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

    View markup_;
    RawTextExtents extents_;
    Text out_; // GBK
    std::vector<Level> stack_;
    std::unordered_map<View, std::size_t> openNamed_; // open elements above the base, by name
    std::vector<std::size_t> dropped_;                // written blanks to take out at the end
    std::size_t at_ = 0;
    bool started_ = false; // anything written: no CR LF at the very start
    std::optional<MarkupSpace> rootSpace_;
    std::unordered_map<View, HtmlElementRules> elementRules_;
    std::unordered_map<View, HtmlAttributeRules> attributeRules_;
    std::unordered_map<View, Text> attributeSets_;
    Text uncached_;
};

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

Text writeLegacyHtml(const EngineMarkup& element)
{
    const bool html = element.space == MarkupSpace::Html;
    Level base;
    if (element.outer) {
        base.pre = insidePreformatted(element, false);
        return Rewriter(element.markup, element).run(std::move(base), element.space);
    }
    const std::optional<HtmlElementRules> rules =
        html ? std::optional<HtmlElementRules>(htmlElementRules(element.localName)) : std::nullopt;
    if (rules && rules->isVoid)
        return {};
    if (rules && rules->rawText)
        return utf16ToGbk(element.markup);
    base.children = childSpace(element.space, element.localName, element.mathEncoding);
    base.block = rules && rules->block;
    base.blockBefore = base.block;
    base.pre = insidePreformatted(element, true);
    base.inTemplate = rules && element.localName == u"template";
    return Rewriter(element.markup, element).run(std::move(base), std::nullopt);
}
