#pragma once
// The list of deals a run rates: it asks the list browser for a page, follows
// the load, reads the page once when it has loaded, and dumps what it read.
// A page is read once and only for the request that brought it: a browser
// still loading, or still holding an earlier cycle's page, is never read.
// The read never waits on the page: it is begun once the page has loaded,
// and its answer taken on a later look.

#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/clock.h"
#include "platform/controls.h"
#include "text/text.h"

// A list page as one read of it saw it.
struct ListPage {
    Text html;                 // the page's HTML as the browser writes it out
    std::optional<Text> total; // its "total", when it has one
    Text pageCount;            // its page count, "" when it has none
    // A list of one page holds every pending deal: a deal gone from it was taken.
    bool holdsEveryPendingDeal() const;
    // A list without a deal row is whole, and so says that nothing waits,
    // only when its total reads 0 or its page-info came through: markup in
    // a title (a raw <textarea> or <title>) swallows every row after it, and
    // the page-info with them.
    bool wholeWithoutDeals() const;
};

// What became of the latest request.
struct ListTake {
    enum class State {
        NothingPending, // no request waits to be read
        Loading,        // still loading, within its bound
        Reading,        // loaded; its HTML has not come out yet
        NotTaken,       // it failed, took too long, or could not be read
        Taken,
    };
    State state = State::NothingPending;
    Text problem;                 // NotTaken: why, as the log says it
    std::optional<ListPage> page; // Taken
};

class ListFetcher {
public:
    static constexpr int kLoadLimitSeconds = 60;

    ListFetcher(Browser& list, const Clock& clock) : list_(list), clock_(clock) {}

    void request(const Text& address);
    // The page of the latest request, read once when it has loaded.
    ListTake take();
    // Nothing pending is read any more (the run ended); a read's late
    // answer finds nothing to do.
    void drop() { pending_ = reading_ = false; }
    // When the latest request was made.
    Instant requestedAt() const { return requestedAt_; }

    std::chrono::seconds loadLimit{kLoadLimitSeconds};
    std::filesystem::path dumpFile = "infomation.txt";

private:
    Browser& list_;
    const Clock& clock_;
    bool pending_ = false;
    bool reading_ = false;
    Instant requestedAt_{};
};
