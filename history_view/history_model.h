#pragma once
// The rating history as a table, read from its file and followed as a run
// appends to it. Each line of the file is a row: a record of ours, or a
// line that is none (cut short, or written by something else), shown as
// such with its line number and text.

#include <QAbstractTableModel>
#include <QDate>
#include <QSortFilterProxyModel>
#include <array>
#include <filesystem>
#include <vector>

#include "rating/history_reader.h"

struct HistoryRow {
    HistoryLine::Kind kind = HistoryLine::Kind::Record;
    HistoryOutcome outcome = HistoryOutcome::None;
    QDate day; // Record: the day of its time; invalid otherwise
    std::array<QString, kHistoryColumns> cells;
};

class HistoryModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HistoryModel(std::filesystem::path file, QObject* parent = nullptr);

    const std::filesystem::path& file() const { return file_; }
    // Reads what was appended since the last call; reads the file anew when
    // it was replaced or cut shorter. Takes no lock.
    void refresh();

    const HistoryRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Rows came, went or changed.
    void changed();

private:
    HistoryRow rowOf(const HistoryLine& line) const;
    void clear();

    std::filesystem::path file_;
    HistoryReader reader_;
    std::vector<HistoryRow> rows_;
    bool tailShown_ = false; // the last row is the unfinished last line
    unsigned long long device_ = 0, inode_ = 0;
    long long size_ = -1;
};

// Rows by outcome, day range and text; the outcome filter's "odd lines"
// shows the lines that are no records.
class HistoryFilter final : public QSortFilterProxyModel {
public:
    enum class Outcomes { All, Sent, Taken, NotTaken, Unknown, OddLines };
    explicit HistoryFilter(HistoryModel& model, QObject* parent = nullptr);

    void setOutcomes(Outcomes outcomes);
    // Invalid dates: no bound.
    void setDays(QDate from, QDate to);
    // Rows holding `text` in any column, without regard to case. A text
    // that holds the one before looks only at the rows that one found, so a
    // search narrows as it is typed.
    void setSearch(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // The cells compared as they are kept, with no QVariant made for each
    // comparison of a sort.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The row's cells as one case-folded text: made at the first search,
    // for the rows that have come since as they come.
    const QString& searchableText(int sourceRow) const;
    bool holdsSearch(int sourceRow) const;

    HistoryModel& model_;
    Outcomes outcomes_ = Outcomes::All;
    QDate from_, to_;
    QString search_; // case-folded
    mutable std::vector<QString> searchable_;
    // Whether each row holds the search, for the rows there when it was set.
    std::vector<bool> found_;
};
