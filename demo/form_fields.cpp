/*
 * Splits form data at its separators first and decodes each name and value afterwards, so an
 * encoded "&" or "=" stays part of the data. One badly encoded piece makes the whole input fail.
 * Lookup by name is exact, including the case of letters.
 */
#include "form_fields.h"

#include <algorithm>

#include "text/text_services.h"

namespace {

std::optional<Text> formDecode(std::string_view encoded)
{
    Text bytes;
    bytes.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the input: "%4" ends too early, while "%41" just fits.
            if (i + 2 >= encoded.size())
                return std::nullopt;
            const int high = hexDigitValue(encoded[i + 1]);
            const int low = hexDigitValue(encoded[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%C4" becomes 12 * 16 + 4 = 196, one raw byte that may be half of a GBK character.
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += c;
        }
    }
    return bytes;
}

} // namespace

std::optional<FormFields> parseFormFields(std::string_view encoded)
{
    FormFields fields;
    // Without this, empty input would yield one field with an empty name.
    if (encoded.empty())
        return fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(encoded.find('&', start), encoded.size());
        const std::string_view piece = encoded.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        const auto name = formDecode(piece.substr(0, equals));
        const auto value = formDecode(equals == std::string_view::npos ? std::string_view{} : piece.substr(equals + 1));
        if (!name || !value)
            return std::nullopt;
        fields.push_back({*name, *value});
        if (end == encoded.size())
            return fields;
        start = end + 1;
    }
}

std::optional<Text> formValue(const FormFields& fields, std::string_view name)
{
    for (const FormField& field : fields) {
        if (field.name == name)
            return field.value;
    }
    return std::nullopt;
}
