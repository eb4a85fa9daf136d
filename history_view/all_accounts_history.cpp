/*
 * Merges the records of several accounts' history files into one table. Each file has its own
 * HistoryModel, and rows_ holds pairs of account index and row number that data() looks up in that
 * model. Refreshing a model can shift its rows, so refresh() rebuilds the pairs inside one model
 * reset.
 */
#include "all_accounts_history.h"

#include <algorithm>

#include "history_view/history_model.h"

AllAccountsHistory::AllAccountsHistory(std::vector<AccountHistory> histories, QObject* parent)
    : QAbstractTableModel(parent), histories_(std::move(histories))
{
    // models_ runs parallel to histories_: one account index serves both.
    for (const AccountHistory& history : histories_)
        models_.push_back(std::make_unique<HistoryModel>(history.file));
    refresh();
}

// Defined here because the header only declares HistoryModel, and destroying the unique_ptrs needs
// the complete type.
AllAccountsHistory::~AllAccountsHistory() = default;

void AllAccountsHistory::refresh()
{
    beginResetModel();
    rows_.clear();
    for (std::size_t account = 0; account < models_.size(); ++account) {
        HistoryModel& model = *models_[account];
        model.refresh();
        // Records only: a line that is no record is shown on its account's own tab.
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.row(row).kind == HistoryLine::Kind::Record)
                rows_.push_back({account, row});
    }
    // Newest first by the time each record was written; one account's
    // records of the same second keep the file's order, turned round.
    std::stable_sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) {
        // Cell 0 is the time as "YYYY-MM-DD HH:MM:SS", of fixed width, so comparing the text
        // compares the times.
        const QString& first = models_[a.account]->row(a.row).cells[0];
        const QString& second = models_[b.account]->row(b.row).cells[0];
        if (first != second)
            return first > second;
        // At one equal second, rows 4 and 5 of account 0 and row 2 of account 1 come out as 5, 4,
        // then 2.
        return a.account == b.account ? a.row > b.row : a.account < b.account;
    });
    endResetModel();
}

int AllAccountsHistory::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AllAccountsHistory::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kHistoryColumns) + 1;
}

QVariant AllAccountsHistory::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(rows_.size()))
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    if (index.column() == 0)
        return histories_[row.account].account;
    // The account takes column 0, so column 1 here is cell 0 of the record.
    return models_[row.account]->row(row.row).cells[static_cast<std::size_t>(index.column() - 1)];
}

QVariant AllAccountsHistory::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QString::fromUtf8("账号");
    return models_.empty() ? QVariant() : models_.front()->headerData(section - 1, orientation, role);
}
