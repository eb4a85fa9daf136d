/*
 * Checks the Chinese wording for failed page loads, and the form in which an engine failure is
 * named together with its number.
 */
#include "platform_qt/load_failure_words.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"

// A person reads why in Chinese words; the engine's name only where the
// table has no words for a failure.
TEST(load_failure_reason, every_failure_says_why_in_words)
{
    // http says how code is read: as an HTTP status such as 404, or as an engine code such as
    // -102. 599 falls back to the general words for a site error.
    const struct {
        bool http;
        int code;
        const char* words;
        const char* logged;
    } cases[] = {
        {true, 500, "", "网站内部出错，HTTP 500"},
        {true, 404, "", "网页不存在，HTTP 404"},
        {true, 403, "", "网站拒绝访问，HTTP 403"},
        {true, 418, "", "网站不接受这个请求，HTTP 418"},
        {true, 599, "", "网站出错，HTTP 599"},
        {false, -102, "net::ERR_CONNECTION_REFUSED", "对方拒绝连接"},
        {false, -105, "net::ERR_NAME_NOT_RESOLVED", "找不到网站的主机名"},
        {false, -118, "net::ERR_CONNECTION_TIMED_OUT", "连接超时"},
        {false, -101, "net::ERR_CONNECTION_RESET", "连接被重置"},
        {false, -106, "net::ERR_INTERNET_DISCONNECTED", "没有连接到网络"},
        {false, -202, "net::ERR_CERT_AUTHORITY_INVALID", "网站的安全证书不受信任"},
        {false, -213, "net::ERR_CERT_NO_SUCH_WHATEVER", "网站的安全证书有问题"}, // any certificate error
        {false, -312, "net::ERR_UNSAFE_PORT", "浏览器为安全起见不允许连接这个端口"},
        {false, -2, "", "网页没有打开"}, // a renderer that died gives no words
        {false, -999, "net::ERR_SOMETHING_NEW", "网页没有打开，net::ERR_SOMETHING_NEW"},
        {false, -998, "", "网页没有打开，错误 -998"},
    };
    // The function takes and returns GBK, so words are converted on the way in and the result on
    // the way out, before the comparison with UTF-8 literals.
    for (const auto& c : cases)
        EXPECT_EQ(gbkToUtf8(loadFailureReason(c.http, c.code, utf8ToGbk(c.words))), c.logged) << c.code;
}

TEST(load_failure_reason, the_details_name_the_engine_s_failure_and_its_number)
{
    EXPECT_EQ(engineFailureName(-102).toStdString(), "net::ERR_CONNECTION_REFUSED（-102）");
    // A number without a known name comes back alone, without brackets.
    EXPECT_EQ(engineFailureName(-999).toStdString(), "-999");
}
