/*
 * Fills a table from the run journal, and fills it again when the file's size or write time
 * differs from what was last shown. The constructor takes the columns from runJournalColumnNames
 * and makes the first refresh; later calls return early while the file stays the same.
 */
#include "run_journal_table.h"

#include <QHeaderView>

#include "rating/run_journal.h"

RunJournalTable::RunJournalTable(std::filesystem::path journalFile, QWidget* parent)
    : QTableWidget(parent), file_(std::move(journalFile))
{
    setObjectName(QStringLiteral("runJournalTable"));
    const std::vector<std::string> names = runJournalColumnNames();
    setColumnCount(static_cast<int>(names.size()));
    QStringList headers;
    for (const std::string& name : names)
        headers << QString::fromStdString(name);
    setHorizontalHeaderLabels(headers);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    refresh();
}

void RunJournalTable::refresh()
{
    std::error_code unreadable;
    const std::uintmax_t size = std::filesystem::file_size(file_, unreadable);
    const auto changed = unreadable ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file_, unreadable);
    // An unreadable file is passed over once the table is empty. If 400 bytes were shown and the
    // file then goes, the first call falls through, stores 0 and reads again; later calls return
    // here if that left no rows.
    if (unreadable ? shownSize_ == 0 && rowCount() == 0 : size == shownSize_ && changed == shownTime_)
        return;
    // Size and time were taken before the read, so a run appended during it makes the next call
    // read again.
    shownSize_ = unreadable ? 0 : size;
    shownTime_ = changed;
    const std::vector<RunJournalFields> runs = readRunJournal(file_);
    setRowCount(static_cast<int>(runs.size()));
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column) {
            const std::string& field = runs[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            auto* cell = new QTableWidgetItem(QString::fromStdString(field));
            if (column == 9)
                cell->setToolTip(QString::fromStdString(field));
            setItem(row, column, cell);
        }
    resizeColumnsToContents();
    // The end's words can be long: they take what is left, and the whole
    // text is in the cell's tooltip.
    setColumnWidth(9, std::min(columnWidth(9), 360));
}
