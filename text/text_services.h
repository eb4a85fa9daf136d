#pragma once
// Byte-level text services of the window toolkit: search, middle part,
// replace, split and the small conversions. GBK-aware where a double-byte
// character could otherwise be cut or folded.

#include <cstdint>
#include <string_view>
#include <vector>

#include "text.h"

// True when byte `b` starts a GBK double-byte character.
constexpr bool isGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// 1-based position of the first occurrence of `sub` in `text` at or after the
// 1-based `start`, or -1. Occurrences are only taken at character boundaries,
// so a marker never matches inside a double-byte character; with
// `ignoreCase`, ASCII letters match either case and double-byte characters
// match byte for byte. A start below 1 searches from 1; an empty `sub`
// is found at `start` when start lies inside the text.
long long findText(std::string_view text, std::string_view sub, long long start = 1, bool ignoreCase = false);

// The `length` bytes from 1-based `start`, clipped to the text; a start below
// 1 or a length below 1 gives "".
Text middleText(std::string_view text, long long start, long long length);

// Replaces up to `count` occurrences (count < 0: all) of `find` by
// `replacement`, looking from 1-based `start`; letter case significant.
Text replaceText(std::string_view text, std::string_view find, std::string_view replacement = {},
                 long long start = 1, long long count = -1);

// Splits at every occurrence of `delimiter`. An empty text gives no piece;
// a text without the delimiter gives one piece; adjacent delimiters give an
// empty piece between them. An empty delimiter gives the whole text.
TextArray splitText(std::string_view text, std::string_view delimiter);
// The same pieces as views into `text`.
std::vector<std::string_view> splitTextViews(std::string_view text, std::string_view delimiter);

Text toLowerAscii(std::string_view text);

// True when the text is one or more of the ASCII digits 0 to 9, nothing else.
bool isAllDigits(std::string_view text);

// The leading decimal number of a text, after blanks: "12abc" is 12, " 7" is
// 7, text that does not start with a number is 0.
double textToNumber(std::string_view text);

// Plain decimal digits for whole numbers (with "-" when negative), the
// shortest round-trip form otherwise.
Text numberToText(double value);
Text integerToText(long long value);

// The last `count` bytes ("" for count < 1, the whole text when shorter).
Text rightText(std::string_view text, long long count);

// The one-byte text of a character code 0..255.
Text charFromCode(int code);

// Two upper-case hexadecimal digits.
Text byteToHex(unsigned char byte);
// The value of one hexadecimal digit (either case), or -1.
int hexDigitValue(char digit);

// Form encoding of the bytes: `spaceAs` for a space, ASCII letters and digits
// as they are, every other byte as "%" and two upper-case hexadecimal digits.
Text urlEncode(std::string_view text, char spaceAs = '+');
