/*
 * Works on a select element through two references taken together by bindElement: the element for
 * the selection, its options for counting, text and values. Positions go through the collection
 * helpers, which turn 1-based into 0-based.
 */
#include "select_list.h"

#include "page/collection.h"
#include "text/text_helpers.h"

void SelectList::destroy()
{
    element_.release();
    options_.release();
}

SelectList SelectList::copy() const { return *this; }

void SelectList::bindElement(const AutoObject& element)
{
    element_ = element;
    // Read from the element just stored, so both references belong to the same list.
    options_ = element_.readObject("options");
}

std::int64_t SelectList::optionCount() const { return memberCount(options_); }

Text SelectList::optionText(std::int64_t position) const { return memberAt(options_, position).readText("text"); }

bool SelectList::setOptionText(std::int64_t position, const Text& text) const
{
    return memberAt(options_, position).write("text", AutoVariant(text));
}

Text SelectList::optionValue(std::int64_t position) const { return memberAt(options_, position).readText("value"); }

bool SelectList::setOptionValue(std::int64_t position, const Text& value) const
{
    return memberAt(options_, position).write("value", AutoVariant(value));
}

std::int64_t SelectList::selectedIndex() const { return truncateToInteger(element_.readNumber("selectedIndex")); }

bool SelectList::selectOption(std::int64_t position) const
{
    // The inverse of selectedIndex needs one added: a selected index of 2 is position 3 here.
    // Position 0 writes -1, which clears the selection.
    return element_.write("selectedIndex", AutoVariant(static_cast<double>(position - 1)));
}
