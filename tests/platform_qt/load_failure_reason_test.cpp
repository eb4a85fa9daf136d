#include "platform_qt/browser_control.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"

TEST(load_failure_reason, every_failure_says_why)
{
    const struct {
        bool http;
        int code;
        const char* words;
        const char* logged;
    } cases[] = {
        {true, 500, "", "HTTP 500"},
        {false, -102, "net::ERR_CONNECTION_REFUSED", "net::ERR_CONNECTION_REFUSED"},
        {false, -2, "", "页面加载失败（错误 -2）"}, // a renderer that died gives no words
    };
    for (const auto& c : cases)
        EXPECT_EQ(gbkToUtf8(loadFailureReason(c.http, c.code, utf8ToGbk(c.words))), c.logged) << c.code;
}
