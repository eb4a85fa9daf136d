#include "run_controller.h"

#include "platform/encoding.h"
#include "rating/activity_log.h"
#include "rating/pending_deals.h"
#include "rating/rating_pass.h"
#include "rating/rating_request.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

constexpr int kTickMilliseconds = 1000;
constexpr int kWaitAfterRatingMilliseconds = 1000;

} // namespace

RatingRun::RatingRun(RunControls controls, SiteConfig sites) : controls_(std::move(controls)), sites_(std::move(sites))
{
}

void RatingRun::requestRatingList()
{
    const Text address = buildRatingListUrl(sites_, controls_.选择框1.isChecked(), dateTimeNumber(controls_.clock.now()));
    controls_.browserNamed(gbk("网页浏览框2")).navigate(address);
    controls_.时钟1.setPeriod(kTickMilliseconds);
    ratingCountdown_ = static_cast<int>(truncateToInteger(textToNumber(controls_.编辑框3.text())));
}

void RatingRun::onStartClicked()
{
    if (compareText(controls_.编辑框4.text(), "") == 0) {
        controls_.messages.show(gbk("你必须先填写上您的QQ号码！"));
        return;
    }
    ++runNumber_;
    requestRatingList();
    controls_.按钮6.setEnabled(true);
    controls_.按钮7.setEnabled(false);
}

void RatingRun::onStopClicked()
{
    controls_.时钟1.setPeriod(0);
    ratingCountdown_ = 0;
    controls_.按钮7.setEnabled(true);
    controls_.按钮6.setEnabled(false);
    showStatus(stoppedStatus());
    ++runNumber_; // a pass in progress ends after its current row's wait
    if (onRunEnded)
        onRunEnded(RunEnd::Stopped);
}

void RatingRun::onTimerTick()
{
    // The waits of a pass let the window work, and so let ticks in: they
    // must neither move the countdown nor start a second pass.
    if (passRunning_ || controls_.时钟1.period() == 0)
        return;
    if (ratingCountdown_ > 0) {
        --ratingCountdown_;
        showStatus(countdownStatus(ratingCountdown_));
    }
    if (ratingCountdown_ == 0) {
        showStatus(requestingStatus());
        requestRatingList();
    }
    if (ratingCountdown_ == 2)
        runRatingPass();
}

void RatingRun::runRatingPass()
{
    passRunning_ = true;
    const unsigned run = runNumber_;
    std::unique_ptr<WebPage> page = makePage();
    page->attach(std::nullopt, controls_.browserNamed(gbk("网页浏览框2")).nativeWindow());
    const Text html = page->pageText("outerHTML");
    dumpRatingPage(html, pageDumpFile);
    const Text total = page->fieldValue("total", 0);
    const bool hasTotal = !page->findElement("total", 0).isEmpty();

    RatingPass pass(parsePendingDeals(html, sites_), sites_);
    appendLog(pageSummaryLine(nowText(controls_.clock), total, static_cast<long long>(pass.rowCount())));
    while (!pass.finished() && run == runNumber_) {
        const PendingDeal deal = pass.nextRow();
        showStatus(ratingRowStatus(deal.title));
        const RatingInputs inputs{controls_.编辑框1.text(), controls_.编辑框4.text(), controls_.选择框1.isChecked()};
        const RowOutcome outcome = pass.visitNext(inputs);
        if (outcome.submission) {
            controls_.browserNamed(outcome.submission->browser).navigate(outcome.submission->url);
            appendLog(ratingLine(nowText(controls_.clock), deal.title, deal.dealId, outcome.submission->buyerUin));
            controls_.delay.wait(kWaitAfterRatingMilliseconds);
        }
    }
    page->destroy();
    passRunning_ = false;

    if (run != runNumber_ || !pass.runComplete())
        return;
    // A page with neither deal rows nor the deal count is no rating list: a
    // login page after the session ran out, or an error page.
    endRun(pass.rowCount() < 2 && !hasTotal ? RunEnd::NotARatingList : RunEnd::Completed);
}

void RatingRun::endRun(RunEnd how)
{
    if (how == RunEnd::NotARatingList) {
        showStatus(gbk("未取得评价列表，已停止"));
        appendLog(concatText(nowText(controls_.clock), gbk(" 取得的页面不是评价列表（可能需要重新登录），已停止\r\n")));
    } else {
        showStatus(completedStatus());
    }
    controls_.时钟1.setPeriod(0);
    controls_.按钮7.setEnabled(true);
    controls_.按钮6.setEnabled(false);
    if (onRunEnded)
        onRunEnded(how);
}
