#include "headless_run.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>

#include "program/headless_reporter.h"
#include "platform/encoding.h"
#include "platform/profile_store.h"
#include "platform/stored_settings.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/quit_signals.h"
#include "platform_qt/unicode_text.h"
#include "platform_qt/widget_controls.h"
#include "rating/rating_run.h"
#include "rating/rating_texts.h"
#include "rating/run_browsers.h"
#include "rating/run_inputs.h"
#include "rating/run_journal.h"
#include "rating/stored_run_inputs.h"
#include "rating/skip_list.h"
#include "desktop_session/run_end_notification.h"
#include "text/text_services.h"

namespace {

constexpr int kStartPageWaitMs = 60000;

// Milliseconds until the time-out, counted from the program's start; the
// longest wait when there is no time-out.
int millisecondsLeft(const HeadlessOptions& options, int longest)
{
    if (!options.timeoutSeconds)
        return longest;
    const auto deadline =
        options.startedAt + std::chrono::milliseconds(static_cast<long long>(*options.timeoutSeconds * 1000));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, longest));
}

// The hidden browsers of a run, 网页浏览框2 for the list and 3..12 for the
// ratings: pages without views, as the window's hidden ones are.
class RunBrowserSet {
public:
    RunBrowserSet()
    {
        for (int number = kListBrowser; number <= kLastRatingBrowser; ++number) {
            auto* browser = BrowserControl::withoutView(&holder_, keepsItsPage(number)
                                                                      ? BrowserControl::PageLife::Kept
                                                                      : BrowserControl::PageLife::ReleasedWhenAnswered);
            browser->setObjectName(toQString(browserName(number)));
            browsers_[browserName(number)] = browser;
        }
    }
    BrowserControl& list() { return named(browserName(kListBrowser)); }
    BrowserControl& named(const Text& name) { return *browsers_.at(name); }

private:
    // Owns the browsers; never shown.
    QWidget holder_;
    std::map<Text, BrowserControl*> browsers_;
};

// The run's inputs as readHeadlessInputs reads them, a QQ number given
// stored as the window stores it; nothing, after saying why (and putting it
// in `refusal`), when a run cannot start with them.
std::optional<RunInputs> headlessInputs(const HeadlessOptions& options, Text& refusal)
{
    if (options.qq)
        storeQqNumber(options.settingsFile, *options.qq);
    tl::expected<RunInputs, Text> read = readHeadlessInputs(options);
    if (!read) {
        refusal = read.error();
        printRefusalLine(stderr, read.error());
        printTerminalLine(stderr, "评价没有开始"_gbk);
        return std::nullopt;
    }
    return std::move(*read);
}

} // namespace

tl::expected<RunInputs, Text> readHeadlessInputs(const HeadlessOptions& options)
{
    return readStoredRunInputs(options.settingsFile,
                               GivenRunInputs{options.qq, options.ratingText, options.interval, options.ratingTexts,
                                              options.skippedCounterparts, options.buyer});
}

namespace {

// A scheduled run that could not begin says why, where it is read later.
void tellScheduledRunNotBegun(const HeadlessOptions& options, const Text& reason, const Text& advice, int status)
{
    if (options.scheduled)
        ::tellScheduledRunNotBegun(options.historyFile, options.buyer, reason, advice, status);
}

// Nobody watches a scheduled run: every end that is not a complete run is
// told on the desktop, with what to do about it.
void tellTheDesktop(const RunEndReport& end)
{
    if (const std::optional<EndNotice> notice = scheduledRunNotice(end.how, end.status, end.summary, end.totals))
        tellTheDesktopBeforeEnding(*notice);
}

} // namespace

int runHeadless(const HeadlessOptions& options)
{
    RunBrowserSet browsers;
    SystemClock clock;
    HeadlessReporter reporter(clock);
    if (options.historyFile)
        reporter.keepRatingHistory(*options.historyFile,
                                   options.scheduled ? RunStartedBy::Schedule : RunStartedBy::CommandLine);
    QTimer tick;
    TimerControl timer(&tick);
    RatingRun run(reporter,
                  RunBrowsers{browsers.list(), [&](const Text& name) -> Browser& { return browsers.named(name); }},
                  timer, clock, options.sites);
    run.pageDumpFile = options.pageDumpFile;
    run.usePaceSettingsOf(options.settingsFile);
    if (options.historyFile)
        run.historyFile = *options.historyFile;
    QObject::connect(&tick, &QTimer::timeout, [&run] { run.onTimerTick(); });

    QEventLoop loop;
    bool signalled = false;
    onQuitSignal(&loop, [&](int) {
        signalled = true;
        run.stop(RunEnd::Interrupted);
        loop.quit();
    });

    // The start page has loaded (or failed to) before the run begins, as a
    // user would wait for it.
    bool startPageLoaded = false;
    const QMetaObject::Connection startPage =
        QObject::connect(&browsers.list(), &BrowserControl::loadFinished, &loop, [&](bool) {
            startPageLoaded = true;
            loop.quit();
        });
    browsers.list().navigate(accountStartAddress(options.sites));
    const int startPageWait = millisecondsLeft(options, kStartPageWaitMs);
    QTimer::singleShot(startPageWait, &loop, &QEventLoop::quit);
    if (!startPageLoaded && !signalled)
        loop.exec();
    QObject::disconnect(startPage);
    if (signalled)
        return kExitInterrupted;
    if (!startPageLoaded) {
        printTerminalLine(stderr, "启动页面没有在限定时间内打开"_gbk);
        const int status = startPageWait < kStartPageWaitMs ? kExitTimedOut : kExitCannotStart;
        tellScheduledRunNotBegun(options, "启动页面没有在限定时间内打开"_gbk,
                                 "请检查网络连接和网站地址，再打开窗口按开始。"_gbk, status);
        return status;
    }

    Text refusal;
    std::optional<RunInputs> inputs = headlessInputs(options, refusal);
    if (!inputs) {
        tellScheduledRunNotBegun(options, refusal, storeInputsAdvice(), kExitCannotStart);
        return kExitCannotStart;
    }
    reporter.onEnded = [&loop] { loop.quit(); };
    QTimer timeout;
    if (options.timeoutSeconds) {
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, [&] { run.stop(RunEnd::TimedOut); });
        timeout.start(millisecondsLeft(options, std::numeric_limits<int>::max()));
    }
    run.start(std::move(*inputs));
    while (!reporter.end() && !signalled)
        loop.exec();
    if (signalled)
        return kExitInterrupted;
    const RunEndReport& end = *reporter.end();
    if (options.scheduled)
        tellTheDesktop(end);
    return exitStatusOf(end.how);
}
