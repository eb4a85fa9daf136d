#pragma once
// GBK <-> UTF-8 at the platform boundary: control texts, page strings, the
// command line and the terminal are Unicode, everything inside is GBK.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text.h"

// A character that GBK cannot hold, or a byte that is not UTF-8, becomes "?".
Text utf8ToGbk(std::string_view utf8);

// The same from UTF-16; a lone surrogate also becomes "?".
Text utf16ToGbk(std::u16string_view utf16);
void appendGbk(Text& out, std::u16string_view utf16);
// Writes the GBK form at `to`, which has room for two bytes a character;
// answers where the written bytes end.
char* writeGbk(char* to, std::u16string_view utf16);

// A byte sequence that is not GBK becomes "?" for each byte that cannot start
// a character.
std::string gbkToUtf8(std::string_view gbk);

// The text with every control character (C0 codes such as ESC, CR and LF,
// DEL, C1 codes) replaced by U+FFFD: texts from the marketplace must not
// drive a terminal, nor break a line of a file into two.
std::string replaceControlCharacters(std::string_view utf8);

// Whether the bytes are well-formed UTF-8 (no cut-off, overlong or surrogate
// sequences).
bool isValidUtf8(std::string_view bytes);

// The GBK form of a UTF-8 text made at run time.
inline Text gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

// A literal of the (UTF-8) source code as the literal's own bytes, so that
// each literal can keep its GBK form.
template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&text)[N]) { std::copy_n(text, N, bytes); }
    std::string_view view() const { return {bytes, N - 1}; }
};

// "设置"_gbk: the GBK form of a source literal, converted once, on first use.
template <Utf8Literal literal>
const Text& operator""_gbk()
{
    static const Text converted = utf8ToGbk(literal.view());
    return converted;
}
