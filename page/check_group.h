#pragma once
// The check boxes or radio buttons of a page that share one name. A group
// keeps the page's live collection of elements of that name, not a list
// taken from it: the count and each item are asked of the collection at
// every call, so elements the page adds later are seen. The group holds its
// own reference, so it may outlive the WebPage that handed it out.
//
// CheckGroup and ChoiceGroup are two types with the same behaviour, written
// once here.

#include "platform/auto_object.h"
#include "text/text.h"

template <typename Kind>
class NamedElementGroup {
public:
    // Releases the collection reference.
    void destroy();
    // A new group holding another reference to the same collection.
    NamedElementGroup copy() const;
    // Takes another reference to `elements`, releasing the one held before.
    void bindElements(const AutoObject& elements);

    // The collection's "length", cut to a whole number from 0 to the cap
    // of a walk (platform/page_answers.h).
    long long itemCount() const;
    // Positions count from 1; one outside 1..itemCount() addresses no
    // element: reads give false or "" and writes change nothing.
    // True only when "checked" holds the Automation truth value.
    bool isChecked(long long position) const;
    void check(long long position) const;
    void uncheck(long long position) const;
    Text itemValue(long long position) const;

    const AutoObject& elements() const { return elements_; }

private:
    AutoObject itemAt(long long position) const;

    AutoObject elements_;
};

struct CheckGroupKind;
struct ChoiceGroupKind;
using CheckGroup = NamedElementGroup<CheckGroupKind>;
using ChoiceGroup = NamedElementGroup<ChoiceGroupKind>;

extern template class NamedElementGroup<CheckGroupKind>;
extern template class NamedElementGroup<ChoiceGroupKind>;
