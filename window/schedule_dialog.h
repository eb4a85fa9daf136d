#pragma once
// "定时评价...": a daily unattended run at a time of day, on or off; in one
// sentence what will run; how the last scheduled run went and the latest
// record of the history; and a trial of the scheduled command now.

#include <QDialog>
#include <filesystem>
#include <optional>

#include "desktop_session/schedule_command.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QProcess;
class QPushButton;
class QTimeEdit;

struct ScheduleDialogFiles {
    std::filesystem::path settingsFile;
    std::optional<std::filesystem::path> historyFile;
    std::filesystem::path unitFolder = userUnitFolder();
    std::filesystem::path program; // the program the run starts
    // The browser data folder in effect: the run's login.
    std::optional<std::filesystem::path> browserData;
    // The account's units: another account's schedule is never touched.
    ScheduleUnitNames units = {};
};

class ScheduleDialog : public QDialog {
public:
    ScheduleDialog(ScheduleDialogFiles files, bool buyer, SystemctlCall systemctl, QWidget* parent = nullptr);

    QCheckBox* dailyBox() const { return daily_; }
    QTimeEdit* timeBox() const { return time_; }
    QLabel* lastRecord() const { return last_; }
    QLabel* lastScheduledRun() const { return lastScheduled_; }
    QLabel* summary() const { return summary_; }
    QLabel* outcome() const { return outcome_; }
    QPushButton* tryNowButton() const { return tryNow_; }
    // What OK does: the schedule written (or removed) and the dialog closed,
    // or why not shown and the dialog left open. The files and systemctl are
    // dealt with off the window's thread: until working() is false again the
    // dialog shows that it is busy.
    void tryAccept();
    bool working() const { return working_; }
    // Cancel, Esc or the close button: not while the schedule is being
    // written, whose outcome the dialog is there to tell.
    void reject() override;
    // "立即试运行": the scheduled command once now, as the timer would start
    // it (handed to the window open on its browser data); its outcome is
    // shown when it has ended.
    void tryNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DailyRun dailyRun() const;
    void showSummary();
    void showScheduleOutcome(const ScheduleOutcome& done, bool daily);
    void setControlsEnabled(bool enabled);

    ScheduleDialogFiles files_;
    bool buyer_;
    SystemctlCall systemctl_;
    QCheckBox* daily_;
    QTimeEdit* time_;
    QLabel* last_;
    QLabel* lastScheduled_;
    QLabel* summary_;
    QLabel* outcome_;
    QPushButton* tryNow_;
    QDialogButtonBox* buttons_ = nullptr;
    bool working_ = false;
    QProcess* trial_ = nullptr;
};

// In one sentence what the daily run of `run` will do, from the inputs the
// settings file holds now; why it could not run when Start would refuse
// them.
QString dailyRunSummary(const DailyRun& run);

// The history's latest record, as "TIME RESULT"; nothing when it holds none.
std::optional<QString> latestHistoryRecord(const std::filesystem::path& file);
