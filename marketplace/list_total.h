#pragma once
// The list page's "total", the marketplace's count of deals waiting for a
// rating, read from the page's HTML as it was written out once: the value of
// the element whose id is "total", as the page's own lookup by id finds it.
// The writer escapes "<" in every text and value, so a tag here is a tag of
// the page; script, style and comment content is skipped, as it holds no
// elements.

#include <optional>

#include "text/text.h"

// The value (possibly empty) of the first element with the id "total";
// nothing when the page has none.
std::optional<Text> listTotal(const Text& html);
