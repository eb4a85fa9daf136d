#pragma once
// GBK <-> UTF-8 at the platform boundary: control texts, page strings, the
// command line and the terminal are Unicode, everything inside is GBK.

#include <string>
#include <string_view>

#include "text/text.h"

// A character that GBK cannot hold, or a byte that is not UTF-8, becomes "?".
Text utf8ToGbk(std::string_view utf8);

// A byte sequence that is not GBK becomes "?" for each byte that cannot start
// a character.
std::string gbkToUtf8(std::string_view gbk);

// The GBK form of a literal written in the (UTF-8) source code.
inline Text gbk(std::string_view utf8Literal) { return utf8ToGbk(utf8Literal); }
