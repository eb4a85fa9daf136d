/*
 * Maps 1-based indexes onto the vector, throwing a RuntimeError whose code tells which end was
 * missed.
 */
#include "text_array.h"

#include <string>

RuntimeError::RuntimeError(int code) : std::runtime_error("run-time error " + std::to_string(code)), code_(code) {}

std::size_t elementCount(const TextArray& array) { return array.size(); }

const Text& elementAt(const TextArray& array, long long index)
{
    if (index - 1 < 0)
        throw RuntimeError(kIndexBelowFirst);
    // Index 0 must be caught above: cast to unsigned, -1 turns huge and would report
    // kIndexBeyondLast.
    if (static_cast<unsigned long long>(index - 1) >= elementCount(array))
        throw RuntimeError(kIndexBeyondLast);
    return array[static_cast<std::size_t>(index - 1)];
}
