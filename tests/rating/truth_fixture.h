#pragma once
// A marketplace in memory for whole runs: the list browser shows its
// pending deals, a rating browser takes the deal off the list unless the
// deal is refused or the request fails; and the run in a window of
// in-memory controls against it.

#include <gtest/gtest.h>
#include <map>
#include <set>

#include "platform/encoding.h"
#include "rating/list_page.h"
#include "rating/list_windows.h"
#include "rating/memory_run_window.h"
#include "rating/rating_run.h"
#include "test_support.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

using State = LoadStatus::State;

struct Market {
    explicit Market(const Clock& clock) : clock_(clock) {}

    std::vector<ListRow> pending;
    std::set<std::string> refused;       // deals whose ratings are answered but not taken
    State ratingAnswer = State::Loaded;  // Failed: every rating request fails
    State listAnswer = State::Loaded;    // Loading: the list never arrives
    std::map<std::string, int> ratingsOf;
    int listRequests = 0;
    std::string pages = "1"; // list pages the site says it has
    // Ratings beyond this many in the last minute are answered and not
    // recorded; 0: no limit.
    int perMinute = 0;
    // The answer to a rating refused for the limit says so, as the demo
    // marketplace's does.
    bool saysTooFast = false;
    std::optional<Text> everyAnswer; // the answering page of every rating, whatever came of it
    Text lastAnswer; // the text of the latest rating's answering page
    std::vector<Instant> takenAt;
    std::vector<Instant> sentAt; // every rating request, in order
    std::vector<Instant> listAt; // every list request, in order
    // The page the list shows instead of the one made of `pending`.
    std::optional<Text> rawPage;

    Text html(const SiteConfig& sites) const
    {
        if (rawPage)
            return *rawPage;
        if (servesPages && pageSize > 0) {
            const std::size_t first = std::min(pending.size(), static_cast<std::size_t>(requestedPage) * pageSize);
            const std::vector<ListRow> shown(pending.begin() + static_cast<std::ptrdiff_t>(first),
                                             pending.begin() + static_cast<std::ptrdiff_t>(std::min(pending.size(), first + pageSize)));
            const std::size_t count = std::max<std::size_t>((pending.size() + pageSize - 1) / pageSize, 1);
            return listPageHtml(sites, shown, std::to_string(pending.size()), std::to_string(count));
        }
        return listPageHtml(sites, withHead(), std::to_string(pending.size()), pages);
    }
    // The list served by its address's page=N, `pageSize` deals a page.
    bool servesPages = false;
    int requestedPage = 0;
    std::vector<int> pagesRequested;
    // The rows on the list's first page: `pageSize` of them, all when 0.
    std::vector<ListRow> withHead() const
    {
        if (pageSize == 0 || pending.size() <= pageSize)
            return pending;
        return {pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pageSize)};
    }
    std::size_t pageSize = 0;

    LoadStatus rate(const Text& url)
    {
        const Text dealId = textBetween(url, "sDealId=", "&");
        ++ratingsOf[dealId];
        const Instant now = clock_.monotonicNow();
        sentAt.push_back(now);
        if (ratingAnswer == State::Failed)
            return {State::Failed, "HTTP 500"};
        std::erase_if(takenAt, [&](Instant at) { return now - at >= std::chrono::seconds(60); });
        const bool limited = perMinute > 0 && static_cast<int>(takenAt.size()) >= perMinute;
        lastAnswer = limited && saysTooFast ? G("评价失败 评价太频繁，请稍后再试") : G("评价成功");
        if (everyAnswer)
            lastAnswer = *everyAnswer;
        if (refused.count(dealId) == 0 && !limited) {
            std::erase_if(pending, [&](const ListRow& row) { return row.dealId == dealId; });
            takenAt.push_back(now);
        }
        return {State::Loaded, {}};
    }
    // The shortest time between two ratings from the `from`th on.
    std::chrono::seconds shortestGap(std::size_t from = 0) const
    {
        std::chrono::seconds gap = std::chrono::hours(1);
        for (std::size_t i = std::max<std::size_t>(from, 1); i < sentAt.size(); ++i)
            gap = std::min(gap, std::chrono::duration_cast<std::chrono::seconds>(sentAt[i] - sentAt[i - 1]));
        return gap;
    }

private:
    const Clock& clock_;
};

class TruthFixture : public ::testing::Test, protected MemoryRunWindow {
protected:
    TruthFixture()
    {
        watch(run);
        run.onRatingEvent = [this](const RatingEvent& e) { events.push_back({e.entry.deal.dealId, e.entry.outcome}); };
    }

    Browser& browserNamed(const Text& name)
    {
        const bool list = name == G("网页浏览框2");
        MemoryBrowser& browser = browsers.try_emplace(name, list ? windows.control() : 0).first->second;
        if (list)
            browser.shows = [this] { return windows.document(); };
        if (!browser.onNavigate) {
            browser.onNavigate = [this, list, &browser](const Text& url) -> LoadStatus {
                if (!list) {
                    const LoadStatus answered = market.rate(url);
                    browser.answer = market.lastAnswer;
                    return answered;
                }
                ++market.listRequests;
                market.listAt.push_back(clock.monotonicNow());
                market.requestedPage = static_cast<int>(textToNumber(textBetween(url, "page=", "&")));
                market.pagesRequested.push_back(market.requestedPage);
                // The page a pass reads is the one the list browser loaded last.
                if (market.listAnswer == State::Loaded)
                    showList();
                return {market.listAnswer, market.listAnswer == State::Failed ? "HTTP 502" : ""};
            };
        }
        return browser;
    }
    MemoryBrowser& listBrowser() { return browsers.at(G("网页浏览框2")); }
    void showList() { windows.show(market.html(sites), std::to_string(market.pending.size())); }
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            clock.advance(1);
            run.onTimerTick();
        }
    }
    // Ticks until the run ends, at most `limit` times.
    void runToTheEnd(int limit = 600)
    {
        for (int i = 0; i < limit && ends.empty(); ++i)
            tick();
    }
    bool logHas(std::string_view utf8) const { return findText(logBox.text(), G(utf8)) != -1; }
    int logCount(std::string_view utf8) const
    {
        const Text needle = G(utf8);
        int count = 0;
        for (long long at = findText(logBox.text(), needle); at != -1;
             at = findText(logBox.text(), needle, at + static_cast<long long>(needle.size())))
            ++count;
        return count;
    }

    ListWindows windows;
    SiteConfig sites = demoSiteConfig();
    Market market{clock};
    std::vector<std::pair<Text, RatingOutcome>> events;
    WindowRun run{*this, [this](const Text& name) -> Browser& { return browserNamed(name); }, sites};
};
