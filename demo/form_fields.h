#pragma once
// Form encoding as the marketplace's pages and rating links use it: the
// query of a request or the body of a posted form, in GBK bytes.

#include <optional>
#include <string_view>
#include <vector>

#include "text/text.h"

struct FormField {
    Text name;
    Text value;
};
using FormFields = std::vector<FormField>;

// The "name=value" pieces between "&", in order, each decoded to its bytes:
// "+" is a space, "%" and two hexadecimal digits is that byte, anything else
// stands for itself. A piece without "=" is a name with an empty value.
// Nothing when a "%" is not followed by two hexadecimal digits.
std::optional<FormFields> parseFormFields(std::string_view encoded);

// The value of the first field called `name`.
std::optional<Text> formValue(const FormFields& fields, std::string_view name);
