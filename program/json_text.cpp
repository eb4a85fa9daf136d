#include "json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

std::string jsonString(std::string_view utf8)
{
    // Qt writes the string as JSON; the one-element array around it is cut off.
    const QByteArray array =
        QJsonDocument(QJsonArray{QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))})
            .toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2).toStdString();
}
