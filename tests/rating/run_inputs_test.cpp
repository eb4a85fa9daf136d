// What Start reads and checks before anything is sent.

#include <gtest/gtest.h>

#include <variant>

#include "rating/run_inputs.h"
#include "test_support.h"

TEST(RunInputs, a_rating_text_that_cannot_be_sent_is_refused_with_its_own_message)
{
    // 166 letters of one byte and 28 characters of two bytes make 222 in GBK. In UTF-8 the same
    // text takes 250 bytes, so the case also shows that the limit counts GBK bytes.
    const std::string longest = std::string(110, 'a') + std::string(56, 'a') + "好好好好好好好好好好好好好好好好好好好好好好好好好好好好"; // 222 bytes
    const struct {
        const char* name;
        // A std::string with its own length, because the case with a NUL holds five bytes and a C
        // string would end after the first.
        std::string typed;
        bool textsInTurn;
        const char* refusal; // nullptr: the run starts with the text in GBK
    } cases[] = {
        {"an ordinary text", "宝贝很好，谢谢！", false, nullptr},
        {"two lines", "很好\r\n下次再来", false, nullptr},
        {"222 bytes in GBK", longest, false, nullptr},
        {"empty", "", false, "评价内容是空的：请填写评价内容，或在“评价内容库...”（窗口的右键菜单）里填写几条"},
        {"only blanks", " \r\n ", false, "评价内容是空的：请填写评价内容，或在“评价内容库...”（窗口的右键菜单）里填写几条"},
        {"empty, texts in turn", "", true, nullptr},
        {"an emoji", "很好😀谢谢👍😀", false, "评价内容有网站不能接受的字符（如表情符号）：U+1F600、U+1F44D。请删去后再开始"},
        {"223 bytes in GBK", longest + "a", false, "评价内容超过222字节（223字节）。一个汉字算2字节，请删减后再开始"},
        {"an escape", "很好\x1b[31m", false, "评价内容有控制字符：U+001B。请删去后再开始"},
        {"a NUL and a backspace", std::string("a\0b\bc", 5), false, "评价内容有控制字符：U+0000、U+0008。请删去后再开始"},
        {"the box is not sent when texts go in turn", "😀", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readRunInputs(c.typed, "10001", false, "10", c.textsInTurn);
        if (c.refusal == nullptr) {
            // The error is read only when the assertion fails, which is when there is one.
            ASSERT_TRUE(read.has_value()) << gbkToUtf8(read.error());
            // With texts in turn the box is not what gets sent, so its content is neither checked
            // nor compared.
            if (!c.textsInTurn) {
                EXPECT_EQ(read->rating.ratingText, G(c.typed));
            }
        } else {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(gbkToUtf8(read.error()), c.refusal);
        }
    }
}

// Both the text and the number are empty here, so the message that comes back shows which check
// runs first.
TEST(RunInputs, the_qq_number_is_checked_before_the_text)
{
    const auto read = readRunInputs("", "", false, "10", false);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), G("你必须先填写上您的QQ号码！"));
}
