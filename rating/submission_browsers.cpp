#include "submission_browsers.h"

#include <algorithm>

#include "platform/encoding.h"
#include "marketplace/login_page.h"
#include "rating/run_browsers.h"
#include "text/text_services.h"

std::optional<Text> SubmissionBrowsers::freeBrowser(const Text& preferred) const
{
    if (!loading_.contains(preferred))
        return preferred;
    for (int number = kFirstRatingBrowser; number <= kLastRatingBrowser; ++number) {
        const Text name = browserName(number);
        if (!loading_.contains(name))
            return name;
    }
    return std::nullopt;
}

// The browser must have no entry, as freeBrowser ensures: a second send would overwrite the first
// one's deal, and its end would not be reported.
void SubmissionBrowsers::send(const Text& browser, const Text& dealId, const Text& url, Instant now)
{
    browserNamed_(browser).navigate(url);
    loading_[browser] = Loading{dealId, now, nextOrder_++};
}

std::vector<SubmissionEnd> SubmissionBrowsers::collectEnded(Instant now)
{
    std::vector<std::pair<unsigned, SubmissionEnd>> ended;
    for (auto it = loading_.begin(); it != loading_.end();) {
        Browser& browser = browserNamed_(it->first);
        LoadStatus status = browser.loadStatus();
        bool timedOut = false;
        if (status.state == LoadStatus::State::Loading && now - it->second.since >= answerLimit) {
            browser.stop(gbk("超时"));
            timedOut = true;
        } else if (status.state == LoadStatus::State::Loading) {
            ++it;
            continue;
        }
        SubmissionEnd end{it->second.dealId, SubmissionEnd::How::Delivered, {}};
        if (timedOut) {
            end.how = SubmissionEnd::How::TimedOut;
        } else if (isLoginPage(browser.pageTitle(), browser.pageAddress(), browser.pageForms())) {
            // Whatever its status: a site may answer it with 200 or 403.
            end.how = SubmissionEnd::How::LoginPage;
        } else if (status.state == LoadStatus::State::Failed) {
            end.how = SubmissionEnd::How::Failed;
            end.problem = status.problem;
        } else if (!tooFastAnswer.empty()) {
            end.saidTooFast = findText(browser.answerText(), tooFastAnswer) > 0; // whole characters only
        }
        ended.emplace_back(it->second.order, std::move(end));
        it = loading_.erase(it);
    }
    std::sort(ended.begin(), ended.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SubmissionEnd> result;
    result.reserve(ended.size());
    for (auto& [order, end] : ended)
        result.push_back(std::move(end));
    return result;
}
