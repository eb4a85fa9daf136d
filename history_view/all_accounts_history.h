#pragma once
// Every account's rating history in one table, the account as its first
// column, newest first: the history window's "全部账号" tab. Read when the
// tab is shown; each account's own tab is the one that follows a run.

#include <QAbstractTableModel>
#include <filesystem>
#include <memory>
#include <vector>

class HistoryModel;

struct AccountHistory {
    QString account;
    std::filesystem::path file;
};

class AllAccountsHistory final : public QAbstractTableModel {
public:
    explicit AllAccountsHistory(std::vector<AccountHistory> histories, QObject* parent = nullptr);
    ~AllAccountsHistory() override;

    // Reads every account's file again (what was appended since, or anew).
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        std::size_t account;
        int row;
    };
    std::vector<AccountHistory> histories_;
    std::vector<std::unique_ptr<HistoryModel>> models_;
    std::vector<Row> rows_; // the records of every account, newest first
};
