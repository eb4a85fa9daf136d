#pragma once
// A table from short texts (element names, attribute names, attribute sets)
// to what the writer knows of them, looked up once or more per tag of a list
// page: open addressing over a power of two, so a look-up is a hash, a mask
// and mostly one comparison. A value stays where it is once made.

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

template <typename Value>
class ViewTable {
public:
    using Key = std::u16string_view;

    ViewTable() : slots_(64) {}

    // The value of `key`, or null.
    Value* find(Key key)
    {
        const Slot& slot = slots_[indexOf(key)];
        return slot.value ? slot.value.get() : nullptr;
    }

    // The value of `key`, made by `make()` when there is none.
    template <typename Make>
    Value& findOrMake(Key key, Make make)
    {
        Slot& slot = slots_[indexOf(key)];
        if (slot.value)
            return *slot.value;
        slot.key = key;
        slot.value = std::make_unique<Value>(make());
        Value& value = *slot.value;
        if (++size_ * 2 > slots_.size())
            grow();
        return value;
    }

    std::size_t size() const { return size_; }

private:
    struct Slot {
        Key key;
        std::unique_ptr<Value> value;
    };

    static std::size_t hashOf(Key key)
    {
        std::size_t hash = 14695981039346656037ull;
        for (const char16_t c : key)
            hash = (hash ^ c) * 1099511628211ull;
        return hash ^ (hash >> 29);
    }

    // The slot that holds `key`, or the empty one where it would go.
    std::size_t indexOf(Key key) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t index = hashOf(key) & mask;
        while (slots_[index].value && slots_[index].key != key)
            index = (index + 1) & mask;
        return index;
    }

    void grow()
    {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
        for (Slot& slot : old) {
            if (slot.value)
                slots_[indexOf(slot.key)] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};
