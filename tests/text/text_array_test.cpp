/*
 * Checks that elements are counted from one and that reads outside the array raise a RuntimeError
 * instead of returning something.
 */
#include "text/text_array.h"

#include <gtest/gtest.h>

TEST(text_array, counts_elements)
{
    EXPECT_EQ(elementCount({}), 0u);
    EXPECT_EQ(elementCount({"a", "b"}), 2u);
}

TEST(text_array, reads_elements_from_one)
{
    const TextArray array{"a", "b", "c"};
    EXPECT_EQ(elementAt(array, 1), "a");
    EXPECT_EQ(elementAt(array, 3), "c");
}

TEST(text_array, out_of_range_reads_raise_the_run_time_error_codes)
{
    const TextArray array{"a", "b"};
    struct Case {
        long long index;
        int code;
    };
    // An index below 1 gives code 4 and one past the last element code 1, so 3 is the first that
    // fails this way for two elements.
    const Case cases[] = {{0, 4}, {-5, 4}, {3, 1}, {1000, 1}};
    for (const auto& c : cases) {
        try {
            (void)elementAt(array, c.index);
            ADD_FAILURE() << "index " << c.index << " was read";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), c.code) << "index " << c.index;
        }
    }
    // With no elements even index 1 is past the end, so the code is 1 and not 4.
    try {
        (void)elementAt(TextArray{}, 1);
        ADD_FAILURE() << "read from an empty array";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), 1);
    }
}
