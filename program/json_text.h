#pragma once
// JSON string literals for the dry run's output.

#include <string>
#include <string_view>

// `utf8` as a quoted JSON string.
std::string jsonString(std::string_view utf8);
