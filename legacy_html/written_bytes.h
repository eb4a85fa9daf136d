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

class WrittenBytes {
public:
    explicit WrittenBytes(std::size_t expected) { bytes_.resize(std::max<std::size_t>(expected, 64)); }

    std::size_t size() const { return used_; }
    char* data() { return bytes_.data(); }

    void add(char byte) { *room(1) = byte, ++used_; }
    void add(std::string_view bytes)
    {
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void addGbk(std::u16string_view text)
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
    char* room(std::size_t bytes)
    {
        if (bytes_.size() - used_ < bytes)
            bytes_.resize(std::max(bytes_.size() * 2, used_ + bytes));
        return bytes_.data() + used_;
    }

    Text bytes_;
    std::size_t used_ = 0;
};
