#pragma once
// Pages are written as UTF-8 templates in the source, turned into GBK once,
// and filled with GBK values. A placeholder is "$NAME$": "$" is below every
// GBK trail byte, so it is never found inside a double-byte character.

#include <initializer_list>
#include <string_view>
#include <utility>

#include "text/text.h"

using PageValues = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// `templateUtf8` with each "$NAME$" replaced by its GBK value; an unknown
// name stays as it is. Values are inserted as they are, never rescanned.
Text fillPage(std::string_view templateUtf8, PageValues values);

// "&", "<", ">" and "\"" as character references, for text and quoted
// attribute values of a GBK page (these bytes are never GBK trail bytes).
Text htmlEscape(std::string_view gbkText);
