#pragma once
// The window's font. Its layout is given in pixels for a 12-pixel font with
// Chinese glyphs, so the font is set in pixels too, with families that have
// such glyphs first.

#include <QFont>

QFont windowFont();

// Whether any installed font covers Simplified Chinese; without one every
// caption of the window shows as boxes.
bool hasSimplifiedChineseFont();

// The warning for a machine without such a font, plain ASCII so that it reads
// without one.
const char* missingChineseFontWarning();
