#include "headless_run.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/main_window.h"
#include "platform_qt/browser_control.h"
#include "platform/encoding.h"
#include "platform_qt/quit_signals.h"
#include "text/text_services.h"

namespace {

constexpr int kStartPageWaitMs = 60000;

enum ExitStatus {
    kCompleted = 0,
    kNotARatingList = 1,
    kCannotStart = 2,
    kTimedOut = 3,
    kListUnavailable = 4,
    kDealsLeft = 5,
    kInterrupted = 6,
    kListUnreadable = 7,
};

int exitStatusOf(RunEnd end)
{
    switch (end) {
    case RunEnd::Completed: return kCompleted;
    case RunEnd::NotARatingList: return kNotARatingList;
    case RunEnd::ListUnavailable: return kListUnavailable;
    case RunEnd::DealsLeft: return kDealsLeft;
    case RunEnd::Interrupted: return kInterrupted;
    case RunEnd::ListUnreadable: return kListUnreadable;
    case RunEnd::Stopped: return kTimedOut; // only the time-out presses Stop here
    }
    return kCompleted;
}

// One terminal line per text: its own line breaks become spaces.
void printLine(FILE* stream, const Text& text)
{
    Text line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    line = replaceText(replaceText(line, "\r\n", " "), "\n", " ");
    // Titles come from the marketplace: control characters in them (escape
    // sequences, C1 codes) would drive the user's terminal.
    const std::string utf8 = replaceControlCharacters(gbkToUtf8(line));
    std::fprintf(stream, "%s\n", utf8.c_str());
    std::fflush(stream);
}

// Milliseconds until the time-out, counted from the program's start; the
// longest wait when there is no time-out.
int millisecondsLeft(const HeadlessOptions& options, int longest)
{
    if (!options.timeoutSeconds)
        return longest;
    const auto deadline = options.startedAt + std::chrono::milliseconds(
                                                  static_cast<long long>(*options.timeoutSeconds * 1000));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, longest));
}

} // namespace

int runHeadless(MainWindow& window, const HeadlessOptions& options)
{
    window.logBox().onAppended = [](const Text& text) { printLine(stdout, text); };
    window.statusLabel().onShown = [](const Text& text) { printLine(stderr, text); };
    window.messages().printInstead = [](const Text& text) { printLine(stderr, text); };

    QEventLoop loop;
    bool signalled = false;
    onQuitSignal(&loop, [&](int) {
        signalled = true;
        window.ratingRun().interrupt();
        loop.quit();
    });
    bool startPageLoaded = false;
    QObject::connect(window.browser(1), &BrowserControl::loadFinished, &loop, [&](bool) {
        startPageLoaded = true;
        loop.quit();
    });
    bool created = false;
    QObject::connect(&window, &MainWindow::created, &loop, [&] { created = true; });
    window.show();

    // The start page has loaded (or failed to) before Start is pressed, as a
    // user would wait for it.
    const int startPageWait = millisecondsLeft(options, kStartPageWaitMs);
    QTimer::singleShot(startPageWait, &loop, &QEventLoop::quit);
    if (!startPageLoaded)
        loop.exec();
    if (signalled)
        return kInterrupted;
    if (!startPageLoaded && startPageWait < kStartPageWaitMs) {
        printLine(stderr, "启动页面没有在限定时间内打开"_gbk);
        return kTimedOut;
    }
    if (!created || !startPageLoaded) {
        printLine(stderr, "启动页面没有在限定时间内打开"_gbk);
        return kCannotStart;
    }

    SettingsControls& settings = window.settings();
    if (options.qq) {
        settings.qqBox.setText(*options.qq);
        onQqBoxLostFocus(settings);
    }
    if (options.ratingText)
        settings.ratingTextBox.setText(*options.ratingText);
    if (options.interval)
        settings.intervalBox.setText(*options.interval);
    auto* buyerBox = window.controls().buyerBox;
    if (buyerBox->isChecked() != options.buyer)
        buyerBox->click();

    // The end is told on the terminal and by the exit status, in place of
    // the window's tray and desktop notification.
    std::optional<RunEnd> end;
    window.ratingRun().onRunEnded = [&](RunEnd how) {
        end = how;
        loop.quit();
    };
    window.controls().startButton->click();
    if (window.controls().startButton->isEnabled()) {
        printLine(stderr, "评价没有开始"_gbk);
        return kCannotStart;
    }

    bool timedOut = false;
    QTimer timeout;
    if (options.timeoutSeconds) {
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            window.controls().stopButton->click();
            loop.quit();
        });
        timeout.start(millisecondsLeft(options, std::numeric_limits<int>::max()));
    }
    while (!end && !signalled)
        loop.exec();
    if (signalled)
        return kInterrupted;
    if (timedOut)
        return kTimedOut;
    return exitStatusOf(*end);
}
