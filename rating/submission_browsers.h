#pragma once
// The hidden browsers that carry rating requests, and the request each one
// is loading. A browser still loading one deal is never given another (the
// new navigation would cancel the first request, whose outcome could then
// never be told); a request that has not answered within its bound is
// stopped, so hung requests never hold the connections the list needs.
// Requests outlive the run that made them: a request still loading when a
// run ends may still reach the marketplace, so the next run waits for it.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/controls.h"
#include "text/text.h"

// What became of one request.
struct SubmissionEnd {
    enum class How { Delivered, Failed, TimedOut, LoginPage };
    Text dealId;
    How how = How::Delivered;
    Text problem; // Failed: why, as the browser says it
    // Delivered: the answering page says the rating came too fast. A word
    // for the pace only: what became of the rating only a list tells.
    bool saidTooFast = false;
};

class SubmissionBrowsers {
public:
    static constexpr int kAnswerLimitSeconds = 30;

    explicit SubmissionBrowsers(std::function<Browser&(const Text& name)> browserNamed)
        : browserNamed_(std::move(browserNamed))
    {
    }

    // `preferred` when it is free, else the first free one of 网页浏览框3..12;
    // nothing when every one is loading.
    std::optional<Text> freeBrowser(const Text& preferred) const;
    void send(const Text& browser, const Text& dealId, const Text& url, Instant now);
    // The requests that ended since the last call, in the order of sending;
    // those past the bound are stopped first.
    std::vector<SubmissionEnd> collectEnded(Instant now);
    bool anyLoading() const { return !loading_.empty(); }

    std::chrono::seconds answerLimit{kAnswerLimitSeconds};
    // The words of the marketplace's answer to a rating that came too fast;
    // "": answers are not looked at.
    Text tooFastAnswer;

private:
    struct Loading {
        Text dealId;
        Instant since;
        unsigned order = 0;
    };
    std::function<Browser&(const Text& name)> browserNamed_;
    std::map<Text, Loading> loading_; // by browser name
    unsigned nextOrder_ = 0;
};
