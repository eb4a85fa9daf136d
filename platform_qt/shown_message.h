#pragma once
// A message of the program as a person reads it. The program's texts are
// GBK, which cannot hold an emoji or the other characters it refuses in a
// rating text, so a message names such a character by its code point
// ("U+1F600"); on the screen the character itself stands beside its name:
// "😀（U+1F600）". A control character or one that draws nothing stays a
// name only.

#include <QString>
#include <string_view>

QString shownMessage(std::string_view gbkMessage);
