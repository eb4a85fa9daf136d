#pragma once
// The run as the window shows it: the status line, the log and the locked
// boxes (RunControlsView), and around them what only a window has: the
// title and the tray, the look of the boxes in use, the rating list the
// user had open, the history and its window, and the desktop when a run
// ends while the user is elsewhere.

#include <QObject>
#include <filesystem>
#include <functional>
#include <optional>

#include "desktop_session/run_end_notification.h"
#include "platform/clock.h"
#include "rating/history_keeper.h"
#include "rating/run_journal.h"
#include "rating/run_controls_view.h"
#include "rating/run_view.h"
#include "marketplace/site_config.h"

class BrowserControl;
class QWidget;
class RunTrayIcon;
struct MainWindowControls;

class RunWindowView final : public QObject, public RunView {
    Q_OBJECT
public:
    // `sites` and `clock` are the window's, which outlives the view.
    RunWindowView(QWidget& window, const MainWindowControls& controls, RunControls runControls, RunTrayIcon& tray,
                  const SiteConfig& sites, const Clock& clock);

    RunControlsView& controlsView() { return face_; }

    // Every rating sent, and its outcome, is appended to this file, and
    // every run's end to the run journal beside it.
    void keepRatingHistory(std::filesystem::path file)
    {
        journal_.emplace(runJournalFileFor(file));
        history_.emplace(std::move(file));
    }
    // The run journal's file; nothing when no history is kept.
    std::optional<std::filesystem::path> runJournalFile() const;
    // How the next run to begin was started (after it, Start again).
    void nextRunStartedBy(RunStartedBy startedBy);
    // The history's file; nothing when no history is kept.
    std::optional<std::filesystem::path> historyFile() const;
    // The run's end is told through `notifier` instead of the session bus.
    void useNotifier(DesktopNotifier notifier) { notifier_ = std::move(notifier); }
    // Shows how many rating texts a run takes in turn; called when a run
    // begins.
    std::function<void()> showRatingTextsInUse;

    // The run has rated `done` of the `total` deals it has met: the title
    // and the tray say so; total 0 gives the window its own title back.
    void showPassProgress(int done, int total);

    void showStatus(const Text& status) override { face_.showStatus(status); }
    void appendLog(const Text& line) override { face_.appendLog(line); }
    void showProgress(std::size_t done, std::size_t total) override;
    void runBegan(const RunInputs& inputs) override;
    void runEnded(const RunEndReport& end) override;
    // Also for a rating sent by hand.
    void ratingRecorded(const RatingEvent& event) override;

signals:
    // A run ended, after the window has shown it.
    void runFinished(RunEnd how);
    // A record was added to the history.
    void historyGrew();

private:
    // While a run is on, what feeds it cannot change, and says why.
    void showRunInputsInUse(bool running);

    QWidget& window_;
    const MainWindowControls& controls_;
    RunControls runControls_;
    RunControlsView face_;
    RunTrayIcon& tray_;
    const SiteConfig& sites_;
    const Clock& clock_;
    std::optional<HistoryKeeper> history_;
    std::optional<RunJournalKeeper> journal_;
    DesktopNotifier notifier_;
};
