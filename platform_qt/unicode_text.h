#pragma once
// Text across the Qt boundary: Qt strings are Unicode, Text is GBK.

#include <QString>

#include "text/text.h"

QString toQString(std::string_view gbkText);
Text fromQString(QStringView string);
