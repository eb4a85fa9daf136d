/*
 * Converts between GBK Text and QString by way of UTF-8, passing lengths explicitly instead of
 * relying on a terminating NUL.
 */
#include "qt_text.h"

#include "platform/encoding.h"

QString toQString(std::string_view gbkText)
{
    const std::string utf8 = gbkToUtf8(gbkText);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text fromQString(const QString& string)
{
    const QByteArray utf8 = string.toUtf8();
    return utf8ToGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}
