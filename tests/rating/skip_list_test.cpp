// The counterparts never rated: read from lines, kept in the settings file,
// and planned as rows that are never sent.

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "rating/rating_pass.h"
#include "rating/skip_list.h"
#include "test_support.h"

TEST(SkipListLines, each_line_is_a_number_and_other_lines_are_refused_by_number)
{
    const struct {
        const char* name;
        std::string utf8;
        std::vector<Text> numbers;
        std::vector<Text> refused;
    } cases[] = {
        {"lines", "21\n22\n", {"21", "22"}, {}},
        {"crlf, blanks and spaces around", " 21 \r\n\r\n\t\r\n22", {"21", "22"}, {}},
        {"a number twice is kept once", "21\n22\n21", {"21", "22"}, {}},
        {"letters, dashes and inner spaces", "21\nabc\n2-2\n2 2\n", {"21"},
         {G("第2行不是QQ号码（只能是数字）"), G("第3行不是QQ号码（只能是数字）"), G("第4行不是QQ号码（只能是数字）")}},
        {"no number is that long", std::string(21, '1'), {}, {G("第1行不是QQ号码（只能是数字）")}},
        {"nothing", "", {}, {}},
        // QQ numbers never begin with 0: "050001" would never match 50001.
        {"a leading zero", "21\n050001\n0\n", {"21"},
         {G("第2行不是QQ号码（不以0开头）"), G("第3行不是QQ号码（不以0开头）")}},
        // Editors that save UTF-8 "with signature" begin with a byte-order mark.
        {"a byte-order mark before the first line", "\xEF\xBB\xBF" "21\r\n22", {"21", "22"}, {}},
        {"a byte-order mark inside the text", "21\n\xEF\xBB\xBF" "22", {"21"}, {G("第2行不是QQ号码（只能是数字）")}},
    };
    for (const auto& c : cases) {
        // The cases share the same two checks, so the name is what tells which of them failed.
        SCOPED_TRACE(c.name);
        const SkipListLines read = skipListFromUtf8(c.utf8);
        EXPECT_EQ(read.refused, c.refused);
        EXPECT_EQ(read.numbers, c.numbers);
    }
}

TEST(SkipListLines, a_long_list_is_read_whole_and_one_beyond_the_bound_is_refused_as_a_whole)
{
    // Far more numbers than any list holds, each once and then each again:
    // every number is kept once, in the order of its first line.
    std::string utf8;
    // Each line is 9 digits and a CRLF, 11 bytes, so two rounds of 150,000 lines make 3,300,000
    // bytes.
    constexpr int kNumbers = 150'000;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kNumbers; ++i)
            utf8 += std::to_string(100'000'000 + i) + "\r\n";
    // Over the bound the whole text would be refused, and the checks below would fail for the
    // wrong reason.
    ASSERT_LE(utf8.size(), kSkipListMaxBytes);
    const SkipListLines read = skipListFromUtf8(utf8);
    EXPECT_TRUE(read.refused.empty());
    // Must stop the test on a mismatch, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(read.numbers.size(), static_cast<std::size_t>(kNumbers));
    EXPECT_EQ(read.numbers.front(), "100000000");
    EXPECT_EQ(read.numbers.back(), std::to_string(100'000'000 + kNumbers - 1));

    const SkipListLines tooLong = skipListFromUtf8(std::string(kSkipListMaxBytes + 1, '1'));
    EXPECT_TRUE(tooLong.numbers.empty());
    EXPECT_EQ(tooLong.refused, std::vector<Text>{G("名单太大（超过8MB），一个号码也没有读入")});
}

TEST(SkipListStore, the_list_round_trips_through_its_own_section_and_leaves_the_rest_alone)
{
    TemporaryFolder folder;
    const auto file = folder / "sys.ini";
    // Two other sections stand in the file beforehand, so that the checks below can show that
    // writing the list twice kept their values.
    ASSERT_TRUE(replaceFileBytes(file, G("[设置]\r\n评价QQ=10001\r\n[评价内容库]\r\n1=很好\r\n")));
    const ProfileStore store(file);
    ASSERT_TRUE(writeSkipList(store, {"21", "22", "23"}));
    EXPECT_EQ(readSkipList(store), (std::vector<Text>{"21", "22", "23"}));
    ASSERT_TRUE(writeSkipList(store, {"30"})); // a shorter list leaves nothing of the longer one
    EXPECT_EQ(readSkipList(store), std::vector<Text>{"30"});
    EXPECT_EQ(store.read(G("设置"), G("评价QQ")), "10001");
    EXPECT_EQ(store.read(G("评价内容库"), "1"), G("很好"));
    // The raw bytes are checked as well because a round trip alone would not notice a changed
    // section name, key numbering or line ending.
    const auto bytes = readFileBytes(file);
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find(G("[不评价名单]\r\n1=30")), Text::npos) << *bytes;
}

TEST(SkipListStore, a_hand_edited_key_that_is_no_number_is_left_out)
{
    TemporaryFolder folder;
    const auto file = folder / "sys.ini";
    ASSERT_TRUE(replaceFileBytes(file, G("[不评价名单]\r\n1= 21 \r\n2=张三\r\n3=22\r\n4=\r\n5=23\r\n")));
    // Key 1 is trimmed to 21, key 2 is skipped without ending the list, key 3 gives 22, and key 5
    // is not reached because key 4 is blank.
    EXPECT_EQ(readSkipList(ProfileStore(file)), (std::vector<Text>{"21", "22"})); // the list ends at a blank key
}

namespace {

const SiteConfig sites{"http://acc.test", "http://shop.test", "http://chat.test"};

PendingDeal deal(std::string id, std::string counterpart) { return {"t" + id, id, counterpart, ""}; }
// A row without any ids, like a table's heading; planPass gives it the kind NoDeal.
PendingDeal head() { return {"", "", "", ""}; }

// The other inputs stay fixed, so plans for the same rows can differ only through the listed
// counterparts.
RatingInputs skipping(std::set<Text> counterparts) { return {"Good", "Q", false, std::move(counterparts)}; }

using Kind = PlannedRow::Kind;

} // namespace

TEST(rating_pass_with_a_skip_list, a_listed_counterparts_deal_is_never_sent_and_others_are)
{
    const PassPlan plan =
        planPass({head(), deal("1", "21"), deal("2", "22"), deal("1", "21"), deal("3", "21")}, sites, skipping({"21"}));
    std::vector<Kind> kinds;
    for (const PlannedRow& row : plan.rows)
        kinds.push_back(row.kind);
    // The second row of deal 1 is a Duplicate although its counterpart is listed, so a repeated
    // deal counts once: deals 1 and 3 make listedDeals 2, not 3.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::NoDeal, Kind::Listed, Kind::Send, Kind::Duplicate, Kind::Listed}));
    EXPECT_TRUE(plan.rows[1].url.empty());
    EXPECT_EQ(plan.sendRows, 1u);
    EXPECT_EQ(plan.listedDeals, 2u);
    // The run's books see only the deal it may rate (and the head).
    const std::vector<PendingDeal> left = rowsNotListed(plan);
    // Five rows shrink to two: besides the Listed rows, the Duplicate of listed deal 1 has to go
    // too, or the run would still see a deal it may not rate.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1].dealId, "2");
}

TEST(rating_pass_with_a_skip_list, only_a_page_of_nothing_but_listed_deals_is_done_with_them)
{
    // `done` is the number of different listed deals, so deal 1 on two rows and deal 2 give 2. It
    // is empty as soon as some other deal is left, even one that cannot be sent, such as the id
    // "4&x=", which would break into the address's query. A page without deals also gives nullopt,
    // not 0.
    const struct {
        const char* name;
        std::vector<PendingDeal> rows;
        std::optional<std::size_t> done;
    } cases[] = {
        {"all listed", {head(), deal("1", "21"), deal("2", "22"), deal("1", "21")}, 2},
        {"one to send", {head(), deal("1", "21"), deal("3", "30")}, std::nullopt},
        {"one unsafe", {head(), deal("1", "21"), deal("4&x=", "30")}, std::nullopt},
        {"no deal row", {head()}, std::nullopt},
        {"listed number in a disagreeing chat link", {head(), {"t", "5", "30", "21"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(onlyListedDealsLeft(planPass(c.rows, sites, skipping({"21", "22"}))), c.done);
    }
}

TEST(rating_pass_with_a_skip_list, an_empty_list_changes_nothing)
{
    const std::vector<PendingDeal> rows = {head(), deal("1", "21"), deal("2", "22")};
    // With nobody listed, rowsNotListed hands back all three rows, the head included, and
    // onlyListedDealsLeft has no listed deal to report.
    const PassPlan plan = planPass(rows, sites, skipping({}));
    EXPECT_EQ(plan.sendRows, 2u);
    EXPECT_EQ(plan.listedDeals, 0u);
    EXPECT_EQ(rowsNotListed(plan).size(), rows.size());
    EXPECT_EQ(onlyListedDealsLeft(plan), std::nullopt);
}
