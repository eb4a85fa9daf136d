// The window's title during a pass.

#include <gtest/gtest.h>

#include "window/window_title.h"

TEST(window_title, a_pass_shows_its_progress_and_no_pass_shows_the_window_title)
{
    // A total of 0 means no pass whatever done holds, so 3 of 0 still expects the window title,
    // while 0 of 1 already shows progress.
    const struct {
        int done;
        int total;
        const char* title;
    } cases[] = {
        {5, 40, "批量评价助手 - 正在评价 5/40"},
        {0, 1, "批量评价助手 - 正在评价 0/1"},
        {40, 40, "批量评价助手 - 正在评价 40/40"},
        {0, 0, "批量评价助手 V1.2（卖家买家都适用）"},
        {3, 0, "批量评价助手 V1.2（卖家买家都适用）"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(passProgressTitle(c.done, c.total).toStdString(), c.title) << c.done << "/" << c.total;
}
