// Input: text, left marker and right marker separated by 0x01 bytes, the
// first byte choosing the mode and case switch. Checks the properties every
// caller relies on.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/text_helpers.h"
#include "text/text_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] & 0x07;
    const bool caseSensitive = (data[0] & 0x08) != 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t a = input.find('\x01');
    const std::size_t b = a == std::string_view::npos ? a : input.find('\x01', a + 1);
    const std::string_view text = input.substr(0, a);
    const std::string_view left = a == std::string_view::npos ? std::string_view{} : input.substr(a + 1, b - a - 1);
    const std::string_view right = b == std::string_view::npos ? std::string_view{} : input.substr(b + 1);

    const Text field = textBetween(text, left, right, caseSensitive, mode);
    if (field.size() > text.size() + right.size())
        std::abort();
    // Exact-case mode 0 gives the bytes strictly between the markers.
    if (mode == 0 && caseSensitive && !field.empty() && text.find(field) == std::string_view::npos)
        std::abort();

    const Text squeezed = squeezeText(text);
    if (squeezed.size() > text.size())
        std::abort();
    for (const char c : squeezed)
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t')
            std::abort();
    if (squeezeText(squeezed) != squeezed)
        std::abort();
    return 0;
}
