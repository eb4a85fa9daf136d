#include "shown_message.h"

#include <QRegularExpression>

#include "platform/encoding.h"
#include "platform_qt/unicode_text.h"

namespace {

// Whether a character draws something of its own: no control, format or
// private character, no lone half of a surrogate pair, no mark that would
// join the bracket before it, no blank.
bool drawsItself(char32_t point)
{
    if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return false;
    switch (QChar::category(point)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

// The program names only characters GBK cannot hold; a name of one it can
// hold is some other text and is left as it is.
bool gbkLacks(char32_t point)
{
    const QString character = QString::fromUcs4(&point, 1);
    return utf8ToGbk(character.toStdString()) == "?";
}

} // namespace

QString shownMessage(std::string_view gbkMessage)
{
    static const QRegularExpression name(QStringLiteral("(?<![0-9A-Za-z])U\\+([0-9A-F]{4,6})(?![0-9A-Za-z])"));
    const QString message = toQString(gbkMessage);
    QString shown;
    qsizetype copied = 0;
    for (auto found = name.globalMatch(message); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        const auto point = static_cast<char32_t>(match.capturedView(1).toUInt(nullptr, 16));
        if (!drawsItself(point) || !gbkLacks(point))
            continue;
        shown += QStringView(message).mid(copied, match.capturedStart() - copied);
        shown += QString::fromUcs4(&point, 1) + QString::fromUtf8("（") + match.captured() + QString::fromUtf8("）");
        copied = match.capturedEnd();
    }
    shown += QStringView(message).mid(copied);
    return shown;
}
