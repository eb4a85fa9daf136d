#include "history_model.h"

#include <QBrush>
#include <QColor>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes of `file` from `offset` to its end, read without a lock: the
// writer appends whole lines, and a line still unfinished is read again
// next time.
std::string bytesFrom(int descriptor, long long offset)
{
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::pread(descriptor, buffer, sizeof buffer, static_cast<off_t>(offset));
        if (got <= 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

bool matches(HistoryFilter::Outcomes outcomes, const HistoryRow& row)
{
    using Outcomes = HistoryFilter::Outcomes;
    switch (outcomes) {
    case Outcomes::All: return true;
    case Outcomes::Sent: return row.outcome == HistoryOutcome::Sent;
    case Outcomes::Taken: return row.outcome == HistoryOutcome::Taken;
    case Outcomes::NotTaken: return row.outcome == HistoryOutcome::NotTaken;
    case Outcomes::Unknown: return row.outcome == HistoryOutcome::Unknown;
    case Outcomes::OddLines: return row.kind != HistoryLine::Kind::Record;
    }
    return true;
}

} // namespace

HistoryModel::HistoryModel(std::filesystem::path file, QObject* parent)
    : QAbstractTableModel(parent), file_(std::move(file))
{
    refresh();
}

void HistoryModel::clear()
{
    beginResetModel();
    rows_.clear();
    reader_ = HistoryReader{};
    tailShown_ = false;
    size_ = -1;
    endResetModel();
}

void HistoryModel::refresh()
{
    // Opened for reading only, never waiting: a FIFO or device in its place
    // gives nothing.
    const int descriptor = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (descriptor >= 0)
            ::close(descriptor);
        if (!rows_.empty()) {
            clear();
            emit changed();
        }
        return;
    }
    const bool replaced = status.st_dev != device_ || status.st_ino != inode_ ||
                          static_cast<unsigned long long>(status.st_size) < reader_.consumed();
    if (!replaced && status.st_size == size_) {
        ::close(descriptor);
        return;
    }
    if (replaced)
        clear();
    device_ = status.st_dev;
    inode_ = status.st_ino;
    size_ = status.st_size;
    const std::string bytes = bytesFrom(descriptor, static_cast<long long>(reader_.consumed()));
    ::close(descriptor);

    if (tailShown_) {
        const int last = static_cast<int>(rows_.size()) - 1;
        beginRemoveRows({}, last, last);
        rows_.pop_back();
        tailShown_ = false;
        endRemoveRows();
    }
    const std::vector<HistoryLine> lines = reader_.take(bytes);
    const bool tail = reader_.hasTail();
    if (!lines.empty() || tail) {
        const int first = static_cast<int>(rows_.size());
        beginInsertRows({}, first, first + static_cast<int>(lines.size()) - (tail ? 0 : 1));
        rows_.reserve(rows_.size() + lines.size() + 1);
        for (const HistoryLine& line : lines)
            rows_.push_back(rowOf(line));
        if (tail)
            rows_.push_back(rowOf(reader_.tailLine()));
        tailShown_ = tail;
        endInsertRows();
    }
    emit changed();
}

HistoryRow HistoryModel::rowOf(const HistoryLine& line) const
{
    HistoryRow row;
    row.kind = line.kind;
    if (line.kind == HistoryLine::Kind::Record) {
        for (std::size_t i = 0; i < kHistoryColumns; ++i)
            row.cells[i] = QString::fromUtf8(line.fields[i].data(), static_cast<qsizetype>(line.fields[i].size()));
        row.outcome = historyOutcomeOf(line.fields.back());
        // A record's time has the shape "YYYY-MM-DD HH:MM:SS" (the reader
        // checked it): its digits are read in place.
        const std::string& time = line.fields[0];
        const auto number = [&time](std::size_t at, std::size_t digits) {
            int value = 0;
            for (std::size_t i = at; i < at + digits; ++i)
                value = value * 10 + (time[i] - '0');
            return value;
        };
        row.day = QDate(number(0, 4), number(5, 2), number(8, 2)); // invalid for a day no calendar has
        return row;
    }
    row.cells[0] = QString::fromUtf8("第%1行").arg(line.lineNumber);
    row.cells[3] = QString::fromUtf8(line.raw.data(), static_cast<qsizetype>(line.raw.size()));
    row.cells[6] = QString::fromUtf8(line.kind == HistoryLine::Kind::Torn ? "不完整的记录" : "不是评价记录");
    return row;
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kHistoryColumns);
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const HistoryRow& shown = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return shown.cells[static_cast<std::size_t>(index.column())];
    case Qt::ToolTipRole:
        return shown.kind == HistoryLine::Kind::Record ? QVariant() : QVariant(shown.cells[3]);
    case Qt::ForegroundRole:
        return shown.kind == HistoryLine::Kind::Record ? QVariant() : QVariant(QBrush(QColor(0xb0, 0x00, 0x00)));
    default:
        return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(kHistoryColumns))
        return QAbstractTableModel::headerData(section, orientation, role);
    const std::string_view name = kHistoryColumnNames[static_cast<std::size_t>(section)];
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

HistoryFilter::HistoryFilter(HistoryModel& model, QObject* parent) : QSortFilterProxyModel(parent), model_(model)
{
    setSourceModel(&model);
    // A file read anew (replaced or cut) has other rows, and a last line
    // still being written is taken back before it comes whole: what was
    // made of those rows goes before they do, and the rows are looked at
    // afresh as they come.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        searchable_.clear();
        found_.clear();
    });
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int) {
        searchable_.resize(std::min(searchable_.size(), static_cast<std::size_t>(first)));
        found_.resize(std::min(found_.size(), static_cast<std::size_t>(first)));
    });
}

void HistoryFilter::setOutcomes(Outcomes outcomes)
{
    outcomes_ = outcomes;
    invalidateRowsFilter();
}

void HistoryFilter::setDays(QDate from, QDate to)
{
    from_ = from;
    to_ = to;
    invalidateRowsFilter();
}

const QString& HistoryFilter::searchableText(int sourceRow) const
{
    while (searchable_.size() <= static_cast<std::size_t>(sourceRow)) {
        const HistoryRow& row = model_.row(static_cast<int>(searchable_.size()));
        QString text;
        for (const QString& cell : row.cells)
            text.append(cell).append(QChar(0x1f)); // no search text holds it: no match across two cells
        searchable_.push_back(text.toCaseFolded());
    }
    return searchable_[static_cast<std::size_t>(sourceRow)];
}

bool HistoryFilter::holdsSearch(int sourceRow) const
{
    if (search_.isEmpty())
        return true;
    if (static_cast<std::size_t>(sourceRow) < found_.size())
        return found_[static_cast<std::size_t>(sourceRow)];
    return searchableText(sourceRow).contains(search_); // a row that came since
}

void HistoryFilter::setSearch(const QString& text)
{
    const QString search = text.trimmed().toCaseFolded();
    if (search == search_)
        return;
    // A text that holds the one before can only be in the rows that one
    // was found in.
    const bool narrowing = !search_.isEmpty() && search.contains(search_);
    const int rows = model_.rowCount();
    std::vector<bool> found(static_cast<std::size_t>(rows), true);
    if (!search.isEmpty())
        for (int row = 0; row < rows; ++row)
            found[static_cast<std::size_t>(row)] = (!narrowing || holdsSearch(row)) && searchableText(row).contains(search);
    search_ = search;
    found_ = std::move(found);
    invalidateRowsFilter();
}

bool HistoryFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto column = static_cast<std::size_t>(left.column());
    // Time is the order the file was written in: a line that is no record
    // keeps its place between the records around it.
    if (column == 0)
        return left.row() < right.row();
    return QString::compare(model_.row(left.row()).cells[column], model_.row(right.row()).cells[column]) < 0;
}

bool HistoryFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const HistoryRow& row = model_.row(sourceRow);
    if (!matches(outcomes_, row))
        return false;
    // A line that is no record has no day: a day range leaves it out.
    if ((from_.isValid() || to_.isValid()) && (!row.day.isValid() || (from_.isValid() && row.day < from_) ||
                                                (to_.isValid() && row.day > to_)))
        return false;
    return holdsSearch(sourceRow);
}
