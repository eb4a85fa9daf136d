// A rating sent by hand: the record the history gets from what was known at
// the click, and that record as the file holds it and its readers read it.

#include "rating/hand_rating.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "rating/history_reader.h"
#include "rating/rating_history.h"
#include "test_support.h"

namespace {

const DateTime kAt{std::chrono::seconds(1'700'000'000)};

std::string when() { return gbkToUtf8(dateTimeText(kAt)); }

// The record's line without its line end.
std::string lineOf(const RatingEvent& event)
{
    const std::string record = historyRecord(event);
    return record.substr(0, record.size() - 2);
}

} // namespace

TEST(hand_rating, the_record_takes_what_the_click_knew_and_says_it_was_sent_by_hand)
{
    const SubmittedRatingForm form{"7002-1", G("宝贝很好")};
    const ChosenDeal sellersDeal{{G("水杯"), "7002-1", "17002"}, false};
    const ChosenDeal buyersDeal{{G("水杯"), "7002-1", "17002"}, true};
    const ChosenDeal otherDeal{{G("雨伞"), "7001", "20001"}, false};
    const struct {
        const char* what;
        SubmittedRatingForm form;
        std::optional<ChosenDeal> chosen;
        bool buyerBoxTicked;
        std::string line; // after the time and its comma
    } cases[] = {
        {"the chosen deal of the seller's list", form, sellersDeal, true, "卖家（手动）,7002-1,水杯,17002,宝贝很好,已提交"},
        {"the chosen deal of the buyer's list", form, buyersDeal, false, "买家（手动）,7002-1,水杯,17002,宝贝很好,已提交"},
        // The form is another deal's: nothing of the chosen one is lent to it.
        {"another deal chosen", form, otherDeal, false, "卖家（手动）,7002-1,,,宝贝很好,已提交"},
        {"no deal chosen, the box ticked", form, std::nullopt, true, "买家（手动）,7002-1,,,宝贝很好,已提交"},
        {"a form that names no deal", {"", G("好评")}, sellersDeal, false, "卖家（手动）,,,,好评,已提交"},
        {"the text kept as a text", {"7002-1", G("=1+1, 好")}, std::nullopt, false,
         "卖家（手动）,7002-1,,,\"'=1+1, 好\",已提交"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RatingEvent event = handSentRating(c.form, c.chosen, c.buyerBoxTicked, kAt);
        EXPECT_TRUE(event.byHand);
        EXPECT_EQ(event.entry.outcome, RatingOutcome::Sent);
        EXPECT_EQ(lineOf(event), when() + "," + c.line);
    }
}

TEST(hand_rating, a_record_sent_by_hand_is_whole_and_read_back_as_a_record_and_torn_when_cut)
{
    const RatingEvent event =
        handSentRating({"7002-1", G("宝贝很好，\"谢谢\"")}, ChosenDeal{{G("水杯, 大号"), "7002-1", "17002"}, false}, false, kAt);
    const std::string line = lineOf(event);
    ASSERT_TRUE(isWholeHistoryLine(line)) << line;

    const HistoryLine read = parseHistoryLine(line, 2);
    ASSERT_EQ(read.kind, HistoryLine::Kind::Record) << line;
    EXPECT_EQ(read.fields[1], "卖家（手动）");
    EXPECT_EQ(read.fields[3], "水杯, 大号");
    EXPECT_EQ(read.fields[5], "宝贝很好，\"谢谢\"");
    EXPECT_EQ(historyOutcomeOf(read.fields[6]), HistoryOutcome::Sent);

    // Cut anywhere, it is no whole record, for the writer and the reader.
    for (std::size_t length = 1; length < line.size(); ++length) {
        const std::string_view cut = std::string_view(line).substr(0, length);
        EXPECT_FALSE(isWholeHistoryLine(cut)) << cut;
        EXPECT_NE(parseHistoryLine(cut, 2).kind, HistoryLine::Kind::Record) << cut;
    }
}
