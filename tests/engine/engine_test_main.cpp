#include <gtest/gtest.h>

#include "engine_test_support.h"

// One application object for all the tests of a program.
int main(int argc, char** argv)
{
    OffscreenBrowserApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
