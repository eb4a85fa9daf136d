#pragma once
// Checked element access on a TextArray. An index outside 1..count goes to
// the run-time error path: code 4 below the first element, code 1 beyond the
// last. That path throws RuntimeError; the program's entry points catch it,
// report the code and end the program in an orderly way. The system's own
// flows keep their indexes in range, so this is a programming-error guard.

#include <stdexcept>

#include "text.h"

class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(int code);
    int code() const { return code_; }

private:
    int code_;
};

inline constexpr int kIndexBelowFirst = 4;
inline constexpr int kIndexBeyondLast = 1;

// 0 for an empty array (the arrays of this system have one dimension).
std::size_t elementCount(const TextArray& array);

// Element `index`, counting from 1.
const Text& elementAt(const TextArray& array, long long index);
