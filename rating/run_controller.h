#pragma once
// The rating run: Start, Stop and the one-second timer. Start loads the
// rating-list page into a hidden browser and starts a countdown; the tick
// at 2 reads that page and sends one rating per deal through the hidden
// browsers, waiting a second after each; the tick at 0 loads the next page.
// The run ends when a page has nothing left to rate, or on Stop.

#include <filesystem>
#include <functional>
#include <memory>

#include "page/web_page.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "rating/site_config.h"

// The controls of the window that the run reads and writes.
struct RunControls {
    Button& 按钮7;   // Start
    Button& 按钮6;   // Stop
    EditBox& 编辑框4; // own QQ number
    EditBox& 编辑框1; // rating text
    CheckBox& 选择框1; // I am the buyer
    EditBox& 编辑框3; // interval in seconds
    Timer& 时钟1;
    Label& 标签3;    // status line
    EditBox& 编辑框2; // log
    MessageBox& messages;
    Delay& delay;
    const Clock& clock;
    // The hidden browser of that name: 网页浏览框2 for the list, 3..12 for ratings.
    std::function<Browser&(const Text& name)> browserNamed;
};

// How a run ended.
enum class RunEnd {
    Completed,     // the page had nothing left to rate
    NotARatingList, // the page was no rating list at all (a login or error page)
    Stopped,       // Stop was pressed
};

class RatingRun {
public:
    RatingRun(RunControls controls, SiteConfig sites);

    void onStartClicked();
    void onStopClicked();
    void onTimerTick();
    void requestRatingList();

    int ratingCountdown() const { return ratingCountdown_; }
    bool passRunning() const { return passRunning_; }

    // Told once per run that ended.
    std::function<void(RunEnd)> onRunEnded;
    // Makes the page object a pass binds to the list browser; tests give
    // their own.
    std::function<std::unique_ptr<WebPage>()> makePage = [] { return std::make_unique<WebPage>(); };
    std::filesystem::path pageDumpFile = "infomation.txt";

private:
    void runRatingPass();
    void endRun(RunEnd how);
    void showStatus(const Text& text) { controls_.标签3.setText(text); }
    void appendLog(const Text& line) { controls_.编辑框2.appendText(line); }

    RunControls controls_;
    SiteConfig sites_;
    int ratingCountdown_ = 0;
    bool passRunning_ = false;
    // Counts Start and Stop presses: a pass ends early when it changes.
    unsigned runNumber_ = 0;
};
