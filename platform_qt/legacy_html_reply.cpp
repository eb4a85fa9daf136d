/*
 * Turns the page's answer to an HTML read into GBK text. An "s" answer only needs its text
 * converted; an "h" answer brings markup and facts, passed to the legacy writer as views into Qt
 * strings that must outlive them. Markup in one piece is written in a single call. Markup in parts
 * goes through an object built from the first answer, which takes the rest in any order, feeds a
 * background writer in sequence and is finished last.
 */
#include "legacy_html_reply.h"

#include <QVariantList>
#include <QVariantMap>
#include <utility>

#include "platform/encoding.h"

namespace {

// Borrows the string's own buffer, so the string must stay alive and unchanged while the view is
// used.
std::u16string_view viewOf(const QString& string)
{
    return {reinterpret_cast<const char16_t*>(string.utf16()), static_cast<std::size_t>(string.size())};
}

MarkupSpace spaceOf(const QString& kind)
{
    if (kind == QLatin1String("html"))
        return MarkupSpace::Html;
    if (kind == QLatin1String("svg"))
        return MarkupSpace::Svg;
    if (kind == QLatin1String("math"))
        return MarkupSpace::Math;
    return MarkupSpace::Other;
}

// The facts of an "h" answer, their views into the given strings; the
// markup is not among them. `length`: the whole markup's.
EngineMarkup factsOf(const QVariantMap& map, std::size_t length, const QString& localName, const QString& encoding,
                     const QStringList& ancestors, const QStringList& rawNames)
{
    EngineMarkup element;
    element.outer = map.value(QStringLiteral("o")).toBool();
    element.localName = viewOf(localName);
    element.space = spaceOf(map.value(QStringLiteral("s")).toString());
    element.mathEncoding = viewOf(encoding);
    for (const QString& name : ancestors)
        element.htmlAncestors.push_back(viewOf(name));
    const QVariantList raw = map.value(QStringLiteral("x")).toList();
    // The list alternates name and length, so name 0 has its length at index 1 and name 1 at index
    // 3. The names must come from rawNamesOf on the same map to keep the index in range.
    for (qsizetype i = 0; i < rawNames.size(); ++i) {
        // A length that cannot be right makes the writer search for the end tag.
        const double extent = raw[2 * i + 1].toDouble();
        // NaN fails this too. For a markup of 100 units, 100 still fits, while -1 and 250 both
        // become 101.
        const bool fits = extent >= 0 && extent <= static_cast<double>(length);
        element.rawTexts.emplace_back(viewOf(rawNames[i]), fits ? static_cast<std::size_t>(extent) : length + 1);
    }
    return element;
}

QStringList rawNamesOf(const QVariantMap& map)
{
    const QVariantList raw = map.value(QStringLiteral("x")).toList();
    QStringList names;
    // A last name without a length is dropped: five entries give two names.
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
        names.push_back(raw[i].toString());
    return names;
}

} // namespace

Text writtenLegacyHtml(const QVariant& reply)
{
    const QVariantMap map = reply.toMap();
    const QString kind = map.value(QStringLiteral("t")).toString();
    if (kind == QLatin1String("s")) {
        const QString value = map.value(QStringLiteral("v")).toString();
        return utf16ToGbk(viewOf(value));
    }
    if (kind != QLatin1String("h"))
        return {};
    // The strings the views point into.
    const QString markup = map.value(QStringLiteral("m")).toString();
    const QString localName = map.value(QStringLiteral("n")).toString();
    const QString encoding = map.value(QStringLiteral("e")).toString();
    const QStringList ancestors = map.value(QStringLiteral("a")).toStringList();
    const QStringList rawNames = rawNamesOf(map);
    EngineMarkup element =
        factsOf(map, static_cast<std::size_t>(markup.size()), localName, encoding, ancestors, rawNames);
    element.markup = viewOf(markup);
    return writeLegacyHtml(element);
}

QStringList rawTextNames()
{
    QStringList names;
    for (std::string_view name : rawTextElementNames())
        names.push_back(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    return names;
}

std::optional<MarkupParts> announcedParts(const QVariantMap& answer)
{
    return MarkupParts::announced(answer.value(QStringLiteral("l")).toDouble(),
                                  answer.value(QStringLiteral("p")).toDouble(),
                                  answer.value(QStringLiteral("r")).toDouble(),
                                  static_cast<std::size_t>(answer.value(QStringLiteral("m")).toString().size()));
}

// Slot k - 1 of early_ waits for part k; part 0 came with this answer and is added at once. The
// strings are declared before the writer, so they are filled before it is built and destroyed
// after it.
PartedHtmlAnswer::PartedHtmlAnswer(const QVariantMap& answer, const MarkupParts& parts)
    : localName_(answer.value(QStringLiteral("n")).toString()),
      encoding_(answer.value(QStringLiteral("e")).toString()),
      ancestors_(answer.value(QStringLiteral("a")).toStringList()),
      rawNames_(rawNamesOf(answer)),
      parts_(parts),
      early_(parts.partCount() - 1)
{
    const EngineMarkup element = factsOf(answer, parts_.length(), localName_, encoding_, ancestors_, rawNames_);
    writer_ = std::make_unique<BackgroundHtmlWriter>(element, parts_.length());
    const QString first = answer.value(QStringLiteral("m")).toString();
    writer_->add(viewOf(first).substr(0, parts_.length()));
}

PartedHtmlAnswer::~PartedHtmlAnswer() = default;

// Index 0 and parts already written fall below nextPart_ and are refused, and the range is tested
// before the slot is read. A failure lasts for all later parts.
bool PartedHtmlAnswer::arrived(std::size_t index, const QVariant& text)
{
    // The document went away meanwhile, or the page does not answer as it cut.
    if (failed_ || index < nextPart_ || index > early_.size() || early_[index - 1] ||
        text.typeId() != QMetaType::QString) {
        failed_ = true;
        return false;
    }
    early_[index - 1] = text.toString();
    // With four parts arriving as 3, 1, 2, part 3 waits, part 1 is written at once, and part 2
    // brings 3 along. That leaves nextPart_ at 4, the part count allArrived compares it with.
    while (nextPart_ <= early_.size() && early_[nextPart_ - 1]) {
        const QString part = *std::exchange(early_[nextPart_ - 1], std::nullopt);
        // Counted first, so a part that take turns down never reaches the writer.
        if (!parts_.take(static_cast<std::size_t>(part.size())) || !writer_->add(viewOf(part))) {
            failed_ = true;
            return false;
        }
        ++nextPart_;
    }
    return true;
}

std::optional<Text> PartedHtmlAnswer::finish()
{
    if (failed_ || !allArrived() || !parts_.complete())
        return std::nullopt;
    return writer_->finish();
}
