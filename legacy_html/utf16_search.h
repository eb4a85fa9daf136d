#pragma once
// The search the writer makes most: one UTF-16 unit in the markup, for the
// "<" that ends a text and the quote and ">" that end a value and a tag.
// Eight units a step where the processor has SSE2, as every x86-64 does.

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The position of the first `unit` at or after `from`, or npos.
inline std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from)
{
    std::size_t at = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    for (; at + 8 <= text.size(); at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
        if (found != 0)
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(found))) / 2;
    }
#endif
    for (; at < text.size(); ++at) {
        if (text[at] == unit)
            return at;
    }
    return std::u16string_view::npos;
}
