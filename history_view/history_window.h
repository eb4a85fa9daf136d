#pragma once
// The rating history as a window: its records in a table that sorts and
// filters (outcome, day range, text), the counts per day as bars, and
// buttons that hand the file to the spreadsheet program or show its folder;
// on a tab of its own, the run journal. It follows both files while a run
// appends to them, and shows a line that is no record as such.

#include <QWidget>
#include <filesystem>
#include <vector>

#include "history_view/all_accounts_history.h"

class HistoryChart;
class HistoryFilter;
class HistoryModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class RunJournalTable;
class AllAccountsHistory;
class QTimer;

class HistoryWindow final : public QWidget {
public:
    explicit HistoryWindow(std::filesystem::path file, QWidget* parent = nullptr);
    // With more than one account, a tab "全部账号" shows every account's
    // records, the account as a column; this window's own account stays
    // on the first tab.
    void showAllAccountsTab(std::vector<AccountHistory> histories);
    AllAccountsHistory* allAccounts() const { return allAccounts_; }

    HistoryModel& model() { return *model_; }
    HistoryFilter& filter() { return *filter_; }
    HistoryChart& chart() { return *chart_; }
    QTableView& table() { return *table_; }
    QComboBox& outcomeBox() { return *outcomes_; }
    QCheckBox& daysBox() { return *days_; }
    QDateEdit& fromBox() { return *from_; }
    QDateEdit& toBox() { return *to_; }
    QLineEdit& searchBox() { return *search_; }
    QLabel& summary() { return *summary_; }
    QTabWidget& tabs() { return *tabs_; }
    RunJournalTable& runs() { return *runs_; }
    // Reads what a run appended since; the window also does so every second.
    void refresh();

private:
    void applyFilter();
    void showCounts();
    void openInSpreadsheet();
    void showFolder();
    void tellOpenerTrouble(const QString& told);

    HistoryModel* model_;
    HistoryFilter* filter_;
    HistoryChart* chart_;
    QTableView* table_;
    QComboBox* outcomes_;
    QCheckBox* days_;
    QDateEdit* from_;
    QDateEdit* to_;
    QLineEdit* search_;
    QLabel* summary_;
    QTimer* follow_;
    QTimer* searchPending_;
    QTabWidget* tabs_;
    RunJournalTable* runs_;
    AllAccountsHistory* allAccounts_ = nullptr;
};
