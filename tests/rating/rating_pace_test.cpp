// The pace alone against a marketplace in memory that takes so many ratings
// in the last minute and refuses the rest: a list tells every ten ticks what
// became of the ratings sent since the one before, and the answer to each
// rating comes on the next tick, saying "too fast" where the marketplace
// says so. Deals a list shows refused are sent again.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/file_io.h"
#include "rating/learned_pace.h"
#include "rating/rating_pace.h"
#include "test_support.h"

namespace {

struct Marketplace {
    int limit = 0; // ratings in the last minute; 0: none
    std::string refusedDeal; // refused for itself, always
    std::deque<long long> takenAt;

    bool take(const std::string& dealId, long long now)
    {
        std::erase_if(takenAt, [&](long long at) { return at <= now - RatingPace::kWindowTicks; });
        if (dealId == refusedDeal || (limit > 0 && static_cast<int>(takenAt.size()) >= limit))
            return false;
        takenAt.push_back(now);
        return true;
    }
};

struct Case {
    const char* name;
    int deals;
    int limit;
    bool answersTell = false; // the marketplace's answer says a rating came too fast
    std::optional<int> learned = std::nullopt;
    long long changeAt = -1; // the limit becomes `changedLimit` at this tick
    int changedLimit = 0;
    std::string refusedDeal = {};
};

struct Figures {
    int requests = 0;
    long long lastTakenAt = -1; // tick of the last rating taken
    std::optional<int> limitAtEnd;
    std::optional<int> limitAt[12]; // at the start of each minute
    int mostInATick = 0;
    std::vector<long long> refusedAt;
    std::vector<long long> sentAt;
    bool allTaken = false;

    int sentIn(long long from, long long to) const
    {
        return static_cast<int>(std::count_if(sentAt.begin(), sentAt.end(), [&](long long at) { return at >= from && at < to; }));
    }
    int refusedIn(long long from, long long to) const
    {
        return static_cast<int>(
            std::count_if(refusedAt.begin(), refusedAt.end(), [&](long long at) { return at >= from && at < to; }));
    }
};

Figures rateAll(const Case& c, long long mostTicks = 3000)
{
    Marketplace site{c.limit, c.refusedDeal, {}};
    RatingPace pace(c.learned);
    std::deque<std::string> toSend;
    for (int i = 1; i <= c.deals; ++i)
        toSend.push_back(std::to_string(1000 + i));
    const std::size_t toTake = static_cast<std::size_t>(c.deals) - (c.refusedDeal.empty() ? 0 : 1);
    std::vector<std::pair<std::string, bool>> sinceList, answers;
    std::size_t taken = 0;
    std::map<std::string, int> sendsOf;
    Figures figures;
    for (long long now = 0; now < mostTicks; ++now) {
        if (now == c.changeAt)
            site.limit = c.changedLimit;
        if (now % 60 == 0 && now / 60 < 12)
            figures.limitAt[now / 60] = pace.limit();
        for (const auto& [dealId, wasTaken] : answers)
            pace.answered(dealId, c.answersTell && !wasTaken && dealId != c.refusedDeal, now);
        answers.clear();
        if (now % 10 == 0) {
            std::vector<Text> listTaken, listRefused;
            for (const auto& [dealId, wasTaken] : sinceList) {
                (wasTaken ? listTaken : listRefused).push_back(dealId);
                // A deal refused for itself has two tries, as in a run.
                if (!wasTaken && (dealId != c.refusedDeal || sendsOf[dealId] < 2))
                    toSend.push_back(dealId);
            }
            sinceList.clear();
            pace.judged(listTaken, listRefused, now);
        }
        if (taken == toTake)
            break;
        int thisTick = 0;
        while (!toSend.empty() && pace.ticksToNextRating(now) == 0 && thisTick < 5) {
            const std::string dealId = toSend.front();
            toSend.pop_front();
            pace.sent(dealId, now);
            ++sendsOf[dealId];
            const bool wasTaken = site.take(dealId, now);
            ++figures.requests;
            figures.sentAt.push_back(now);
            if (wasTaken) {
                ++taken;
                figures.lastTakenAt = now;
            } else {
                figures.refusedAt.push_back(now);
            }
            sinceList.emplace_back(dealId, wasTaken);
            answers.emplace_back(dealId, wasTaken);
            ++thisTick;
        }
        figures.mostInATick = std::max(figures.mostInATick, thisTick);
    }
    figures.allTaken = taken == toTake;
    figures.limitAtEnd = pace.limit();
    return figures;
}

} // namespace

// Every case: every deal taken, never two ratings in one tick.
TEST(rating_pace, a_marketplace_without_a_limit_is_never_slowed)
{
    for (const Case& c : {Case{"told by lists", 200, 0}, Case{"told by answers too", 200, 0, true}}) {
        SCOPED_TRACE(c.name);
        const Figures f = rateAll(c);
        EXPECT_TRUE(f.allTaken);
        EXPECT_EQ(f.requests, 200);
        EXPECT_EQ(f.lastTakenAt, 199); // one a tick from the first
        EXPECT_EQ(f.mostInATick, 1);
        EXPECT_EQ(f.limitAtEnd, std::nullopt);
    }
}

TEST(rating_pace, a_deal_refused_for_itself_teaches_no_limit)
{
    for (const Case& c : {Case{"first of many", 100, 0, false, std::nullopt, -1, 0, "1001"},
                          Case{"in the middle", 100, 0, false, std::nullopt, -1, 0, "1050"},
                          Case{"last of few", 3, 0, false, std::nullopt, -1, 0, "1003"}}) {
        SCOPED_TRACE(c.name);
        const Figures f = rateAll(c);
        EXPECT_TRUE(f.allTaken);
        // Refused after others were taken, it looks like a limit of as many
        // as were taken in the minute before it: the run waits out that
        // minute once, then goes on one a second under it.
        EXPECT_LE(f.lastTakenAt, c.deals + 1 + 15);
        if (f.limitAtEnd) {
            EXPECT_GE(*f.limitAtEnd, 45);
        }
    }
}

// The figures the run is measured by: DEALS at RATE a minute, every deal
// rated in at most 1.2 requests a deal and 1.05 times DEALS / RATE minutes.
TEST(rating_pace, a_limit_is_found_and_paced_just_under)
{
    struct Expect {
        Case c;
        int mostRequests;
        long long mostTicks;
    };
    for (const Expect& e : {Expect{{"ten a minute, told by answers", 30, 10, true}, 36, 189},
                            Expect{{"three a minute, told by answers", 12, 3, true}, 14, 252},
                            Expect{{"ten a minute, told by lists only", 30, 10}, 45, 189},
                            Expect{{"three a minute, told by lists only", 12, 3}, 24, 252},
                            Expect{{"ten a minute, learned before", 30, 10, true, 10}, 32, 189},
                            Expect{{"ten a minute, learned before, told by lists", 30, 10, false, 10}, 32, 189}}) {
        SCOPED_TRACE(e.c.name);
        const Figures f = rateAll(e.c);
        EXPECT_TRUE(f.allTaken);
        EXPECT_LE(f.requests, e.mostRequests);
        EXPECT_LE(f.lastTakenAt, e.mostTicks);
        EXPECT_EQ(f.limitAtEnd, e.c.limit);
        EXPECT_EQ(f.mostInATick, 1);
    }
}

TEST(rating_pace, a_limit_lowered_mid_run_is_followed_within_a_minute)
{
    for (const Case& c : {Case{"told by answers", 150, 20, true, std::nullopt, 120, 5},
                          Case{"told by lists", 150, 20, false, std::nullopt, 120, 5}}) {
        SCOPED_TRACE(c.name);
        const Figures f = rateAll(c);
        EXPECT_TRUE(f.allTaken);
        EXPECT_EQ(f.limitAtEnd, 5);
        // From a minute after the change: the limit and at most one probe a
        // minute, of which at most one refused.
        for (long long from = 180; from + 60 <= f.lastTakenAt; from += 60) {
            EXPECT_LE(f.sentIn(from, from + 60), 6) << from;
            EXPECT_LE(f.refusedIn(from, from + 60), 1) << from;
        }
    }
}

TEST(rating_pace, a_limit_raised_mid_run_is_found_by_the_next_probe_and_climbed_to)
{
    for (const Case& c : {Case{"told by answers", 400, 5, true, std::nullopt, 240, 20},
                          Case{"told by lists", 400, 5, false, std::nullopt, 240, 20}}) {
        SCOPED_TRACE(c.name);
        const Figures f = rateAll(c);
        EXPECT_TRUE(f.allTaken);
        EXPECT_EQ(f.limitAt[4], 5);
        // The probes wait up to four minutes while the limit stands.
        EXPECT_GE(f.limitAt[9].value_or(60), 16);
        EXPECT_GE(f.sentIn(540, 600), 16);
    }
}

TEST(rating_pace, a_limit_learned_before_and_gone_grows_back_to_one_a_second)
{
    for (const Case& c : {Case{"told by answers", 300, 0, true, 10}, Case{"told by lists", 300, 0, false, 10}}) {
        SCOPED_TRACE(c.name);
        const Figures f = rateAll(c);
        EXPECT_TRUE(f.allTaken);
        EXPECT_EQ(f.limitAtEnd, std::nullopt);
        EXPECT_EQ(f.requests, 300);
        EXPECT_EQ(f.sentIn(f.lastTakenAt - 60, f.lastTakenAt), 60); // one a second at the end
    }
}

// Refusals the answers said nothing of, once answers have told of the limit,
// are the deals' own; an answer a list belies is not believed again.
TEST(rating_pace, once_answers_tell_of_the_limit_a_refusal_they_did_not_tell_of_is_the_deal_s)
{
    RatingPace pace;
    pace.sent("1", 0);
    pace.sent("2", 1);
    EXPECT_EQ(pace.answered("2", true, 2), RatingPace::Change::Slowed);
    EXPECT_EQ(pace.limit(), 1);
    pace.sent("3", 64);
    const RatingPace::ListWord word = pace.judged({"1"}, {"2", "3"}, 70);
    EXPECT_EQ(word.refusedByTheLimit, (std::set<Text>{"2"}));
    EXPECT_EQ(pace.limit(), 1);
}

TEST(rating_pace, a_too_fast_answer_a_list_shows_taken_is_not_believed_again)
{
    RatingPace pace;
    for (int i = 0; i < 5; ++i)
        pace.sent(std::to_string(i), i);
    EXPECT_EQ(pace.answered("4", true, 5), RatingPace::Change::Slowed);
    EXPECT_EQ(pace.limit(), 4);
    // Taken after all, with four before it: the limit is higher.
    EXPECT_EQ(pace.judged({"0", "1", "2", "3", "4"}, {}, 10).change, RatingPace::Change::Raised);
    pace.sent("5", 70);
    pace.sent("6", 71);
    EXPECT_EQ(pace.answered("6", true, 72), RatingPace::Change::None);
}

// The limit kept for the next run is a number the run could have learned:
// whatever else the file holds (edited by hand, cut short) is no limit.
TEST(learned_pace, only_a_limit_the_run_could_have_learned_is_read_back_per_site)
{
    TemporaryFolder folder;
    const std::filesystem::path file = learnedPaceFileFor(folder / "sys.ini");
    EXPECT_EQ(file, folder / "pace.ini");
    EXPECT_EQ(readLearnedLimit(file, "http://a.test"), std::nullopt); // no file yet
    ASSERT_TRUE(storeLearnedLimit(file, "http://a.test", 10));
    ASSERT_TRUE(storeLearnedLimit(file, "http://b.test", 3));
    EXPECT_EQ(readLearnedLimit(file, "http://a.test"), 10);
    EXPECT_EQ(readLearnedLimit(file, "http://b.test"), 3);
    ASSERT_TRUE(storeLearnedLimit(file, "http://b.test", std::nullopt)); // found gone
    EXPECT_EQ(readLearnedLimit(file, "http://b.test"), std::nullopt);
    EXPECT_EQ(readLearnedLimit(file, "http://a.test"), 10);

    for (const char* stored : {"0", "-5", "abc", "10x", "", "60", "1000", "99999999999999999999"}) {
        ASSERT_TRUE(replaceFileBytes(file, G("[评价速度]\r\nhttp://a.test=") + stored + "\r\n"));
        EXPECT_EQ(readLearnedLimit(file, "http://a.test"), std::nullopt) << stored;
    }
    ASSERT_TRUE(replaceFileBytes(file, G("[评价速度]\r\nhttp://a.test=59\r\n")));
    EXPECT_EQ(readLearnedLimit(file, "http://a.test"), 59);
}
