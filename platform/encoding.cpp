#include "encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace {

// How many bytes of a bad UTF-8 sequence to drop: the lead byte and the
// continuation bytes that follow it, at most as many as the lead announces,
// so a good character after a cut-off sequence survives.
std::size_t badUtf8Length(const char* at, std::size_t left)
{
    const auto lead = static_cast<unsigned char>(at[0]);
    std::size_t announced = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
        announced = 4;
    else if (lead >= 0xE0 && lead <= 0xEF)
        announced = 3;
    else if (lead >= 0xC2 && lead <= 0xDF)
        announced = 2;
    std::size_t n = 1;
    while (n < announced && n < left && (static_cast<unsigned char>(at[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (handle_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; at each sequence iconv refuses, `skip` says
    // how many input bytes to drop, and "?" takes their place.
    template <typename Skip>
    std::string run(std::string_view input, Skip skip)
    {
        std::string out;
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            return out;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr); // a fresh start for a reused converter
        out.reserve(input.size() * 3 / 2 + 4);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc != static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG)
                continue;
            // EILSEQ, or EINVAL for a sequence cut off at the end.
            const std::size_t drop = std::max<std::size_t>(1, std::min(inLeft, skip(in, inLeft)));
            in += drop;
            inLeft -= drop;
            out.push_back('?');
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(handle_, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        return out;
    }

private:
    iconv_t handle_;
};

} // namespace

Text utf8ToGbk(std::string_view utf8)
{
    // Plain ASCII needs no converter: most texts of the system are.
    bool ascii = true;
    for (const char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return Text(utf8);
    // Opening a converter costs far more than most conversions: one per
    // thread, reused.
    thread_local Converter converter("GBK", "UTF-8");
    return converter.run(utf8, badUtf8Length);
}

std::string gbkToUtf8(std::string_view gbk)
{
    bool ascii = true;
    for (const char c : gbk)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return std::string(gbk);
    thread_local Converter converter("UTF-8", "GBK");
    // A lead byte without a valid trail byte drops alone, so the next byte
    // gets its own chance to start a character.
    return converter.run(gbk, [](const char*, std::size_t) -> std::size_t { return 1; });
}

namespace {

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The GBK forms of `utf8`, a text of characters each followed by a line
// feed; a character GBK cannot hold leaves its line empty. One call of the
// converter that skips such characters: stopping at each of them, as the
// ordinary conversion does, costs a hundred times as much.
std::string gbkLines(const std::string& utf8)
{
    std::string out;
    const iconv_t handle = iconv_open("GBK//IGNORE", "UTF-8");
    if (handle == reinterpret_cast<iconv_t>(-1))
        return out;
    out.resize(utf8.size() * 2 + 16);
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        const std::size_t before = inLeft;
        if (iconv(handle, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) || inLeft == before)
            break; // done, or no way on
    }
    iconv_close(handle);
    out.resize(out.size() - outLeft);
    return out;
}

// The GBK form of every character of the basic plane, as the converter makes
// it: two bytes (lead << 8 | trail), one byte below 0x100, 0 for none. Made
// once, in one conversion: each character followed by a line feed, which no
// GBK character holds.
const std::vector<std::uint16_t>& gbkOfBasicPlane()
{
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> codes(0x10000, 0);
        for (char32_t c = 0; c < 0x80; ++c)
            codes[c] = static_cast<std::uint16_t>(c);
        std::string all;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            if (!isSurrogate(c))
                appendUtf8(all, c);
            all.push_back('\n');
        }
        const std::string converted = gbkLines(all);
        std::size_t at = 0;
        for (char32_t c = 0x80; c < 0x10000 && at <= converted.size(); ++c) {
            std::size_t end = converted.find('\n', at);
            if (end == std::string::npos)
                end = converted.size();
            const std::string_view one(converted.data() + at, end - at);
            if (one.size() == 2)
                codes[c] = static_cast<std::uint16_t>(static_cast<unsigned char>(one[0]) << 8 |
                                                      static_cast<unsigned char>(one[1]));
            else if (one.size() == 1)
                codes[c] = static_cast<unsigned char>(one[0]);
            at = end + 1;
        }
        return codes;
    }();
    return table;
}

} // namespace

char* writeGbk(char* to, std::u16string_view utf16)
{
    const std::vector<std::uint16_t>* table = nullptr;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
#if defined(__SSE2__)
        // Markup is mostly ASCII: eight units a step while they are.
        while (i + 8 <= utf16.size()) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(utf16.data() + i));
            const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(units, units));
            to += 8;
            i += 8;
        }
        if (i == utf16.size())
            break;
#endif
        const char16_t c = utf16[i];
        if (c < 0x80) {
            *to++ = static_cast<char>(c);
            continue;
        }
        if (table == nullptr)
            table = &gbkOfBasicPlane();
        if (isSurrogate(c)) {
            // A character beyond the basic plane (a pair) or a lone half:
            // GBK holds neither.
            if (c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
                ++i;
            *to++ = '?';
            continue;
        }
        const std::uint16_t code = (*table)[c];
        if (code == 0) {
            *to++ = '?';
        } else if (code < 0x100) {
            *to++ = static_cast<char>(code);
        } else {
            *to++ = static_cast<char>(code >> 8);
            *to++ = static_cast<char>(code & 0xFF);
        }
    }
    return to;
}

void appendGbk(Text& out, std::u16string_view utf16)
{
    // Room for the most it can take (two bytes a character), written
    // through a pointer and cut back: HTML of a large page goes through here.
    const std::size_t start = out.size();
    out.resize(start + 2 * utf16.size());
    char* const end = writeGbk(out.data() + start, utf16);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

Text utf16ToGbk(std::u16string_view utf16)
{
    Text out;
    out.reserve(utf16.size() + utf16.size() / 2);
    appendGbk(out, utf16);
    return out;
}

std::string replaceControlCharacters(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const bool c1 = b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        if (b < 0x20 || b == 0x7F || c1) {
            out += "\xEF\xBF\xBD";
            i += c1 ? 1 : 0;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

bool isValidUtf8(std::string_view bytes)
{
    auto continuation = [&](std::size_t at) { return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;  // overlong
            high = lead == 0xED ? 0x9F : 0xBF; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;  // overlong
            high = lead == 0xF4 ? 0x8F : 0xBF; // above U+10FFFF
        } else {
            return false;
        }
        if (i + 1 >= bytes.size() || static_cast<unsigned char>(bytes[i + 1]) < low ||
            static_cast<unsigned char>(bytes[i + 1]) > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (!continuation(i + k))
                return false;
        i += length;
    }
    return true;
}
