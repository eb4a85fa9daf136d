#pragma once
// The writer's output: bytes written through a pointer into room made
// ahead, in steps that double. A list page's HTML is written in tens of
// thousands of short pieces; growing a string piece by piece would fill and
// cut back its end for each one.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/encoding.h"
#include "text/text.h"

// Each piece's copy is a few instructions, made where it is written: the
// compiler would not inline them at every place on its own.
class WrittenBytes {
public:
    explicit WrittenBytes(std::size_t expected) { bytes_.resize(std::max<std::size_t>(expected, 64)); }

    std::size_t size() const { return used_; }
    char* data() { return bytes_.data(); }

    [[gnu::always_inline]] void add(char byte) { *room(1) = byte, ++used_; }
    [[gnu::always_inline]] void add(std::string_view bytes)
    {
        char* const to = room(bytes.size());
        const char* const from = bytes.data();
        const std::size_t size = bytes.size();
        // Names, end tags and attribute names are a few bytes each: two
        // copies of a fixed size that overlap, instead of a call.
        if (size < 4) {
            for (std::size_t i = 0; i < size; ++i)
                to[i] = from[i];
        } else if (size < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else {
            std::memcpy(to, from, size);
        }
        used_ += size;
    }
    [[gnu::always_inline]] void addGbk(std::u16string_view text)
    {
        char* const start = room(2 * text.size());
        used_ += static_cast<std::size_t>(writeGbk(start, text) - start);
    }
    // Only ever shorter: the blanks taken out at the end.
    void cutTo(std::size_t size) { used_ = std::min(used_, size); }

    Text take()
    {
        bytes_.resize(used_);
        used_ = 0;
        return std::move(bytes_);
    }

private:
    [[gnu::always_inline]] char* room(std::size_t bytes)
    {
        if (bytes_.size() - used_ < bytes) [[unlikely]]
            grow(bytes);
        return bytes_.data() + used_;
    }
    [[gnu::noinline]] void grow(std::size_t bytes) { bytes_.resize(std::max(bytes_.size() * 2, used_ + bytes)); }

    Text bytes_;
    std::size_t used_ = 0;
};
