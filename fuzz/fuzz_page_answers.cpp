// Input: the numbers a page answers an HTML read with, as the bridge takes
// them in: the document's element count, the markup's length, its number
// of parts and its read number (four doubles, little-endian), the first
// part's length, then the lengths of the parts that come (32-bit each).
// Checks what every read relies on: a wait within 1 s and 20 s, never more
// markup or more requests than the cap allows, and a markup taken whole
// only when the parts make exactly the announced length.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/page_answers.h"

namespace {

template <typename T>
bool take(const std::uint8_t*& data, std::size_t& size, T& value)
{
    if (size < sizeof(T))
        return false;
    std::memcpy(&value, data, sizeof(T));
    data += sizeof(T);
    size -= sizeof(T);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double elements = 0, length = 0, parts = 0, read = 0;
    std::uint32_t first = 0;
    if (!take(data, size, elements) || !take(data, size, length) || !take(data, size, parts) ||
        !take(data, size, read) || !take(data, size, first))
        return 0;

    const int timeoutMs = htmlReadTimeoutMs(elements);
    if (timeoutMs < kAutomationTimeoutMs || timeoutMs > kHtmlReadTimeoutCapMs)
        std::abort();
    const std::int64_t members = collectionLength(length);
    if (members < 0 || members > kMaxCollectionMembers)
        std::abort();

    std::optional<MarkupParts> markup = MarkupParts::announced(length, parts, read, first);
    if (!markup)
        return 0;
    if (markup->length() > kMaxMarkupChars || markup->partCount() < 2 ||
        markup->partCount() > kMaxMarkupChars / kMarkupPartChars || markup->read() < 1 ||
        static_cast<double>(markup->length()) != length || first > kMarkupPartChars)
        std::abort();
    std::size_t received = first;
    std::size_t takenParts = 1;
    std::uint32_t part = 0;
    while (take(data, size, part)) {
        if (!markup->take(part))
            continue; // a read refuses the part: nothing was added
        received += part;
        ++takenParts;
        if (received > markup->length() || takenParts > markup->partCount() || part > kMarkupPartChars + 1)
            std::abort();
    }
    if (markup->complete() != (takenParts == markup->partCount() && received == markup->length()))
        std::abort();
    return 0;
}
