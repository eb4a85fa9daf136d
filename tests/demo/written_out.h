#pragma once
// A page of the demo marketplace roughly as the browser's legacy-style writer
// gives it back, so that the list readers can be run on it here, without a
// browser: tag names in upper case, attribute values bare where simple (href
// and src always quoted), CR LF before block elements, white space between
// block elements dropped and runs of it made one space, script and style
// content as it is, no DOCTYPE. It knows only the markup the marketplace
// writes; it does not build a document (no TBODY is added, no script runs).
// The real writer is tested on these pages in the browser engine.

#include "text/text.h"

Text writtenOut(const Text& html);
