#pragma once
// Profile (INI) file text in the Windows style, as pure functions over the
// file's bytes. Section and key names match without regard to ASCII letter
// case; other sections, keys, comments and their order are kept byte for
// byte by a write.

#include <string_view>

#include "text/text.h"

// The value of `key` in `section`, blanks around it trimmed and one pair of
// enclosing quotes removed; "" when the section or key is absent.
Text readProfileValue(std::string_view fileText, std::string_view section, std::string_view key);

// The file text with `key` in `section` set to `value`: the key's line is
// replaced in place, a missing key is added after the section's last entry, a
// missing section is added at the end. Lines end with CR LF; line breaks
// inside the section, key or value are dropped, so one write is one line.
Text writeProfileValue(std::string_view fileText, std::string_view section, std::string_view key,
                       std::string_view value);
