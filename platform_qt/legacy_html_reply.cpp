#include "legacy_html_reply.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "legacy_html/legacy_html_writer.h"

namespace {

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
    const QVariantList raw = map.value(QStringLiteral("x")).toList();
    QStringList rawNames;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
        rawNames.push_back(raw[i].toString());

    EngineMarkup element;
    element.outer = map.value(QStringLiteral("o")).toBool();
    element.markup = viewOf(markup);
    element.localName = viewOf(localName);
    element.space = spaceOf(map.value(QStringLiteral("s")).toString());
    element.mathEncoding = viewOf(encoding);
    for (const QString& name : ancestors)
        element.htmlAncestors.push_back(viewOf(name));
    for (qsizetype i = 0; i < rawNames.size(); ++i) {
        // A length that cannot be right makes the writer search for the end tag.
        const double length = raw[2 * i + 1].toDouble();
        const bool fits = length >= 0 && length <= static_cast<double>(markup.size());
        element.rawTexts.emplace_back(viewOf(rawNames[i]),
                                      fits ? static_cast<std::size_t>(length) : element.markup.size() + 1);
    }
    return writeLegacyHtml(element);
}

QStringList rawTextNames()
{
    QStringList names;
    for (std::string_view name : rawTextElementNames())
        names.push_back(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    return names;
}
