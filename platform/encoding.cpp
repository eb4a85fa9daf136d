#include "encoding.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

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
