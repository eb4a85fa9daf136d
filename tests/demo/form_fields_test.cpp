/*
 * Checks that form-encoded text is split into named fields in their order and decoded to raw
 * bytes, and that a broken percent code rejects the whole input.
 */
#include "demo/form_fields.h"

#include <gtest/gtest.h>

#include "test_support.h"

TEST(demo_form_fields, decode_to_the_bytes_that_were_encoded)
{
    struct Case {
        std::string encoded;
        FormFields fields;
    };
    // Only the first "=" separates, so x==y gives the value "=y". Empty input has no field, yet a
    // trailing "&" adds a nameless one.
    const Case cases[] = {
        {"", {}},
        {"a=1&b=", {{"a", "1"}, {"b", ""}}},
        {"text=%BA%C3+%C6%C0", {{"text", G("好 评")}}},
        {"plus=%2B&amp=%26&pct=%25", {{"plus", "+"}, {"amp", "&"}, {"pct", "%"}}},
        {"lower=%ba%c3", {{"lower", G("好")}}},
        {"flag&x==y", {{"flag", ""}, {"x", "=y"}}},
        {"a=1&", {{"a", "1"}, {"", ""}}},
        {"sDealId=1-2&n=%2D", {{"sDealId", "1-2"}, {"n", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        const auto fields = parseFormFields(c.encoded);
        ASSERT_TRUE(fields.has_value());
        ASSERT_EQ(fields->size(), c.fields.size());
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ((*fields)[i].name, c.fields[i].name);
            EXPECT_EQ((*fields)[i].value, c.fields[i].value);
        }
    }
}

TEST(demo_form_fields, refuse_a_percent_without_two_hexadecimal_digits)
{
    // In a=%%41 the first percent is followed by "%4", so the valid %41 does not save it.
    for (const char* encoded : {"a=%", "a=%4", "a=%G1", "a=1&%zz=2", "a=%%41"}) {
        SCOPED_TRACE(encoded);
        EXPECT_FALSE(parseFormFields(encoded).has_value());
    }
}
