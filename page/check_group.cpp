/*
 * Reads and changes same-named check boxes or radio buttons through the collection given to
 * bindElements. Item operations go through itemAt, which fetches the element anew, so no element
 * is kept between calls.
 */
#include "check_group.h"

#include <cmath>

#include "platform/page_answers.h"

namespace {

// Automation's true is -1; a page may hold any number in "checked".
constexpr double kAutomationTrue = -1.0;
// A "checked" of -1 differs by 0 and counts as true; 1 differs by 2 and does not.
constexpr double kTruthTolerance = 1e-7;

} // namespace

template <typename Kind>
void NamedElementGroup<Kind>::destroy()
{
    elements_.release();
}

template <typename Kind>
NamedElementGroup<Kind> NamedElementGroup<Kind>::copy() const
{
    return *this;
}

template <typename Kind>
void NamedElementGroup<Kind>::bindElements(const AutoObject& elements)
{
    elements_ = elements;
}

template <typename Kind>
long long NamedElementGroup<Kind>::itemCount() const
{
    return collectionLength(elements_.readNumber("length"));
}

template <typename Kind>
AutoObject NamedElementGroup<Kind>::itemAt(long long position) const
{
    // The collection takes positions as floating-point numbers, as the old
    // engine's did.
    return elements_.readObject("item", AutoVariant(static_cast<double>(position - 1)));
}

template <typename Kind>
bool NamedElementGroup<Kind>::isChecked(long long position) const
{
    const double checked = itemAt(position).readVariant("checked").number();
    return std::fabs(checked - kAutomationTrue) <= kTruthTolerance;
}

template <typename Kind>
void NamedElementGroup<Kind>::check(long long position) const
{
    // Sets the property without a click, so the page's click handlers do not run. Checking a radio
    // button clears the others of its group.
    itemAt(position).write("checked", AutoVariant(1));
}

template <typename Kind>
void NamedElementGroup<Kind>::uncheck(long long position) const
{
    itemAt(position).write("checked", AutoVariant(0));
}

template <typename Kind>
Text NamedElementGroup<Kind>::itemValue(long long position) const
{
    return itemAt(position).readText("value");
}

// The member bodies are visible only here, so another kind needs its own instantiation here and an
// extern line in the header, or it will not link.
template class NamedElementGroup<CheckGroupKind>;
template class NamedElementGroup<ChoiceGroupKind>;
