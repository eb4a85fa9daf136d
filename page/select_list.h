#pragma once
// One select element of a page and its options: count them, read and
// rewrite an option's text and value by 1-based position, read the selected
// index (the page's own, 0-based) and select an option.

#include <cstdint>

#include "platform/auto_object.h"
#include "text/text.h"

class SelectList {
public:
    // Releases both references.
    void destroy();
    // A new list holding further references to the same element and options.
    SelectList copy() const;

    // Binds to `element` and its "options"; an empty element binds to nothing.
    void bindElement(const AutoObject& element);
    std::int64_t optionCount() const;
    Text optionText(std::int64_t position) const;
    bool setOptionText(std::int64_t position, const Text& text) const;
    Text optionValue(std::int64_t position) const;
    bool setOptionValue(std::int64_t position, const Text& value) const;
    // 0-based, -1 when nothing is selected.
    std::int64_t selectedIndex() const;
    bool selectOption(std::int64_t position) const;

    const AutoObject& element() const { return element_; }
    const AutoObject& options() const { return options_; }

private:
    AutoObject element_;
    AutoObject options_;
};
