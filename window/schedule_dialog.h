#pragma once
// "定时评价...": a daily unattended run at a time of day, on or off, and the
// latest record of the history, which tells how the last run went.

#include <QDialog>
#include <filesystem>
#include <optional>

#include "desktop_session/schedule_command.h"

class QCheckBox;
class QLabel;
class QTimeEdit;

struct ScheduleDialogFiles {
    std::filesystem::path settingsFile;
    std::optional<std::filesystem::path> historyFile;
    std::filesystem::path unitFolder = userUnitFolder();
    std::filesystem::path program; // the program the run starts
    // The browser data folder in effect: the run's login.
    std::optional<std::filesystem::path> browserData;
};

class ScheduleDialog : public QDialog {
public:
    ScheduleDialog(ScheduleDialogFiles files, bool buyer, SystemctlCall systemctl, QWidget* parent = nullptr);

    QCheckBox* dailyBox() const { return daily_; }
    QTimeEdit* timeBox() const { return time_; }
    QLabel* lastRecord() const { return last_; }
    QLabel* outcome() const { return outcome_; }
    // What OK does: the schedule written (or removed) and the dialog closed,
    // or why not shown and the dialog left open.
    void tryAccept();

private:
    ScheduleDialogFiles files_;
    bool buyer_;
    SystemctlCall systemctl_;
    QCheckBox* daily_;
    QTimeEdit* time_;
    QLabel* last_;
    QLabel* outcome_;
};

// The history's latest record, as "TIME RESULT"; nothing when it holds none.
std::optional<QString> latestHistoryRecord(const std::filesystem::path& file);
