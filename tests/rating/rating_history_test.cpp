#include "rating/rating_history.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "test_support.h"

namespace {

RatingEvent event(std::string_view titleUtf8, RatingOutcome outcome, bool buyer = false)
{
    LedgerEntry entry;
    entry.deal = {G(titleUtf8), "1002-2", "30001"};
    entry.ratingText = G("宝贝很好，谢谢！");
    entry.buyer = buyer;
    entry.outcome = outcome;
    return {DateTime{std::chrono::seconds(1'700'000'000)}, entry};
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the file ends inside a record";
    return out;
}

} // namespace

TEST(rating_history, records_are_csv_in_utf8_with_one_byte_order_mark)
{
    TemporaryFolder folder;
    const RatingHistory history(folder / "sub" / "history.csv");
    ASSERT_TRUE(history.record(event("红色\"长\"裙, 包邮", RatingOutcome::Sent, true)));
    ASSERT_TRUE(history.record(event("=HYPERLINK(\"http://x\")", RatingOutcome::Refused)));
    const auto bytes = readFileBytes(history.file());
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_EQ(bytes->find("\xEF\xBB\xBF", 3), std::string::npos);
    const auto all = lines(bytes->substr(3));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], "时间,角色,交易单号,宝贝,对方QQ,评价内容,结果");
    const std::string when = gbkToUtf8(dateTimeText(DateTime{std::chrono::seconds(1'700'000'000)}));
    EXPECT_EQ(all[1], when + ",买家,1002-2,\"红色\"\"长\"\"裙, 包邮\",30001,宝贝很好，谢谢！,已提交");
    // A title from the marketplace never becomes a formula in a spreadsheet.
    EXPECT_EQ(all[2], when + ",卖家,1002-2,\"'=HYPERLINK(\"\"http://x\"\")\",30001,宝贝很好，谢谢！,未被接受");
}

TEST(rating_history, outcomes_have_their_own_words)
{
    const std::pair<RatingOutcome, const char*> words[] = {{RatingOutcome::Sent, "已提交"},
                                                           {RatingOutcome::Taken, "已接受"},
                                                           {RatingOutcome::Refused, "未被接受"},
                                                           {RatingOutcome::NotDelivered, "未送达"},
                                                           {RatingOutcome::Unknown, "结果未知"}};
    for (const auto& [outcome, word] : words) {
        const std::string record = historyRecord(event("t", outcome));
        EXPECT_EQ(record.substr(record.size() - std::string(word).size() - 2), std::string(word) + "\r\n");
    }
    RatingEvent timedOut = event("t", RatingOutcome::NotDelivered);
    timedOut.entry.timedOut = true;
    const std::string record = historyRecord(timedOut);
    EXPECT_EQ(record.substr(record.size() - std::string("未送达（超时）\r\n").size()), "未送达（超时）\r\n");
}

TEST(rating_history, two_writers_at_once_never_interleave_their_records)
{
    TemporaryFolder folder;
    const RatingHistory history(folder / "history.csv");
    constexpr int kRecords = 300;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    const std::string title = std::string(child == 0 ? "子" : "父") + std::string(200, 'x');
    for (int i = 0; i < kRecords; ++i)
        (void)history.record(event(title, RatingOutcome::Sent));
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    auto whole = [](const std::string& who) {
        const std::string record = historyRecord(event(who + std::string(200, 'x'), RatingOutcome::Sent));
        return record.substr(0, record.size() - 2);
    };
    const auto all = lines(readFileBytes(history.file()).value_or("").substr(3));
    ASSERT_EQ(all.size(), 1u + 2 * kRecords);
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_TRUE(all[i] == whole("子") || all[i] == whole("父")) << "record " << i << ": " << all[i];
}

TEST(rating_history, a_file_that_cannot_be_written_is_told)
{
    TemporaryFolder folder;
    const RatingHistory history(folder.path()); // a folder in its place
    EXPECT_FALSE(history.record(event("t", RatingOutcome::Sent)));
}
