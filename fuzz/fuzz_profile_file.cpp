// Input: a profile file, then after a 0x00 byte a section, key and value
// separated by 0x01. A value written reads back, and a write never changes
// any other entry that was readable before.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/profile_file.h"
#include "text/text_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view file = input.substr(0, nul);
    std::string_view rest = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);
    const std::size_t a = rest.find('\x01');
    const std::size_t b = a == std::string_view::npos ? a : rest.find('\x01', a + 1);
    const std::string_view section = rest.substr(0, a);
    const std::string_view key = a == std::string_view::npos ? std::string_view{} : rest.substr(a + 1, b - a - 1);
    const std::string_view value = b == std::string_view::npos ? std::string_view{} : rest.substr(b + 1);

    (void)readProfileValue(file, section, key);

    // Only names and values that a profile file can hold round-trip: one
    // line, no blanks at either end, no brackets, "=" or ";" in names, no
    // enclosing quotes in values, and names of whole GBK characters (a lead
    // byte at the end would take the closing bracket as its second byte).
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    auto holdable = [&](std::string_view s, bool name) {
        if (name && s.empty())
            return false;
        if (!s.empty() && (blank(s.front()) || blank(s.back()) || s.front() == '"' || s.front() == '\''))
            return false;
        for (const char c : s)
            if (c == '\r' || c == '\n' || c == '\0' || (name && (c == '[' || c == ']' || c == '=' || c == ';')))
                return false;
        for (std::size_t i = 0; name && i < s.size(); ++i)
            if (isGbkLeadByte(static_cast<unsigned char>(s[i])) && ++i == s.size())
                return false;
        return true;
    };
    if (!holdable(section, true) || !holdable(key, true) || !holdable(value, false))
        return 0;
    const Text written = writeProfileValue(file, section, key, value);
    if (readProfileValue(written, section, key) != value)
        std::abort();
    const bool sameEntry = toLowerAscii(section) == "other-section" && toLowerAscii(key) == "other-key";
    if (!sameEntry && readProfileValue(written, "other-section", "other-key") !=
                          readProfileValue(file, "other-section", "other-key"))
        std::abort();
    return 0;
}
