/*
 * Converts GBK to QString by way of UTF-8, and QString to GBK straight from its UTF-16 units, with
 * lengths passed explicitly.
 */
#include "unicode_text.h"

#include "platform/encoding.h"

QString toQString(std::string_view gbkText)
{
    const std::string utf8 = gbkToUtf8(gbkText);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text fromQString(QStringView string)
{
    return utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(string.utf16()),
                                          static_cast<std::size_t>(string.size())));
}
