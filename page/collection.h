#pragma once
// Walking a page collection by 1-based position, as every search of the
// page-automation object does: "length" read once, each member fetched by
// "item" with position - 1 as a floating-point number. The length is the
// page's answer: a walk goes at most to the cap, never as far as a length
// of 1e15 would take it.

#include <cstdint>

#include "platform/auto_object.h"
#include "platform/page_answers.h"

inline std::int64_t memberCount(const AutoObject& collection)
{
    return collectionLength(collection.readNumber("length"));
}

inline AutoObject memberAt(const AutoObject& collection, std::int64_t position)
{
    return collection.callObject("item", {AutoVariant(static_cast<double>(position - 1))});
}
