#include "html_read_flow.h"

#include <algorithm>

HtmlReadFlow::Next HtmlReadFlow::takeFirstAnswer(const QVariant& answer, qint64 boundMs)
{
    boundMs_ = boundMs;
    if (millisecondsLeft() == 0)
        return Next::Nothing;
    const QVariantMap reply = answer.toMap();
    const QString kind = reply.value(QStringLiteral("t")).toString();
    // A selection's text ("s") and a markup sent whole are written at once.
    if (kind == QLatin1String("s") ||
        (kind == QLatin1String("h") && reply.value(QStringLiteral("p")).toDouble() == 1)) {
        written_ = writtenLegacyHtml(reply);
        return Next::Nothing;
    }
    if (kind != QLatin1String("h"))
        return Next::Nothing;
    parts_ = announcedParts(reply);
    if (!parts_)
        return Next::Nothing;
    html_ = std::make_unique<PartedHtmlAnswer>(reply, *parts_);
    return Next::Parts;
}

qint64 HtmlReadFlow::millisecondsLeft() const { return std::max<qint64>(boundMs_ - elapsed_.elapsed(), 0); }

HtmlReadFlow::Next HtmlReadFlow::takePart(std::size_t index, const QVariant& text)
{
    if (!html_)
        return Next::Nothing;
    // The document went away meanwhile, or the page answers otherwise than
    // it cut.
    if (!html_->arrived(index, text)) {
        html_.reset();
        return Next::Nothing;
    }
    if (!html_->allArrived())
        return Next::Parts;
    written_ = html_->finish();
    html_.reset();
    return Next::Nothing;
}

std::optional<Text> HtmlReadFlow::written()
{
    giveUp(); // parts still missing
    return written_;
}
