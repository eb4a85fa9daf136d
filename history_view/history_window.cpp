/*
 * Builds the window's tabs and keeps them in step with the files behind them. A change in a filter
 * control goes through applyFilter, which hands all the settings to filter_ and ends in
 * showCounts; a change in model_ reaches showCounts by the model's changed signal. A repeating
 * timer calls refresh, which asks both the history model and the run table to look at their files.
 * The widgets, models and timers are children of the window, so Qt deletes them with it.
 */
#include "history_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "history_view/history_chart.h"
#include "history_view/history_model.h"
#include "history_view/run_journal_table.h"
#include "rating/run_journal.h"
#include "platform_qt/desktop_shell_opener.h"
#include "platform_qt/program_name.h"
#include "platform_qt/closing_keys.h"
#include "platform_qt/screen_fit.h"

namespace {

// Milliseconds between two looks at the files by the follow_ timer.
constexpr int kFollowMs = 1000;

} // namespace

// Members are initialised in the order the header declares them: model_ comes first because
// filter_ takes a reference to it and runs_ asks it for the path. The file argument has been moved
// into the model by then, so runs_ must not use it.
HistoryWindow::HistoryWindow(std::filesystem::path file, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(new HistoryModel(std::move(file), this)),
      filter_(new HistoryFilter(*model_, this)), chart_(new HistoryChart(this)), table_(new QTableView(this)),
      outcomes_(new QComboBox(this)), days_(new QCheckBox(QString::fromUtf8("日期"), this)),
      from_(new QDateEdit(this)), to_(new QDateEdit(this)), search_(new QLineEdit(this)), summary_(new QLabel(this)),
      follow_(new QTimer(this)), searchPending_(new QTimer(this)), tabs_(new QTabWidget(this)),
      runs_(new RunJournalTable(runJournalFileFor(model_->file()), this))
{
    setWindowTitle(QString::fromUtf8("评价记录"));
    closeWithEscapeOrCtrlW(*this);
    setObjectName(QStringLiteral("historyWindow"));
    openWithinScreen(*this, QSize(900, 620));

    // The order of these names matters: applyFilter casts the chosen index straight to
    // HistoryFilter::Outcomes, so an entry added or moved here needs the same change in that enum.
    for (const char* name : {"全部结果", "已提交", "已接受", "未被接受或未送达", "结果未知", "不完整或不明的行"})
        outcomes_->addItem(QString::fromUtf8(name));
    for (QDateEdit* box : {from_, to_}) {
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        box->setDate(QDate::currentDate());
        // The date boxes stay disabled until days_ is checked; its toggled handler below switches
        // them.
        box->setEnabled(false);
    }
    search_->setPlaceholderText(QString::fromUtf8("搜索宝贝、单号、QQ、评价内容"));
    search_->setClearButtonEnabled(true);

    auto* filters = new QHBoxLayout;
    filters->addWidget(outcomes_);
    filters->addSpacing(8);
    filters->addWidget(days_);
    filters->addWidget(from_);
    filters->addWidget(new QLabel(QString::fromUtf8("至"), this));
    filters->addWidget(to_);
    filters->addSpacing(8);
    filters->addWidget(search_, 1);

    table_->setModel(filter_);
    // Newest first: the file's order turned round.
    table_->setSortingEnabled(true);
    table_->sortByColumn(0, Qt::DescendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    // The role column is as wide as a role marked as sent by hand, so the
    // mark is never cut off.
    const int roleWidth = table_->fontMetrics().horizontalAdvance(QString::fromUtf8("卖家（手动）")) + 14;
    // Pixels for columns 0 to 5, in order; the loop's bound of 6 must match the number of entries.
    const int widths[] = {140, roleWidth, 130, 190, 80, 140};
    for (int column = 0; column < 6; ++column)
        table_->setColumnWidth(column, widths[column]);

    auto* openFile = new QPushButton(QString::fromUtf8("用表格程序打开"), this);
    auto* openFolder = new QPushButton(QString::fromUtf8("打开所在文件夹"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(summary_, 1);
    buttons->addWidget(openFile);
    buttons->addWidget(openFolder);

    // The ratings on one tab, the runs on another.
    auto* ratings = new QWidget(this);
    auto* layout = new QVBoxLayout(ratings);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(filters);
    layout->addWidget(chart_);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    tabs_->addTab(ratings, QString::fromUtf8("评价记录"));
    tabs_->addTab(runs_, QString::fromUtf8("运行记录"));
    (new QVBoxLayout(this))->addWidget(tabs_);

    // The controls were filled before these connections, so adding the outcomes and presetting the
    // dates above runs no applyFilter on a half-built window.
    connect(outcomes_, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
    connect(days_, &QCheckBox::toggled, this, [this](bool on) {
        from_->setEnabled(on);
        to_->setEnabled(on);
        applyFilter();
    });
    connect(from_, &QDateEdit::dateChanged, this, [this] { applyFilter(); });
    connect(to_, &QDateEdit::dateChanged, this, [this] { applyFilter(); });
    // A key only notes the text: the table narrows once the keys that came
    // together have all been taken, so typing is never held up by it.
    searchPending_->setSingleShot(true);
    searchPending_->setInterval(0);
    // The signal's text is dropped, as qOverload picks the start() without arguments. Starting a
    // waiting timer again restarts it, so several keys in a row end in one applyFilter.
    connect(search_, &QLineEdit::textChanged, searchPending_, qOverload<>(&QTimer::start));
    connect(searchPending_, &QTimer::timeout, this, [this] { applyFilter(); });
    connect(model_, &HistoryModel::changed, this, [this] { showCounts(); });
    connect(openFile, &QPushButton::clicked, this, [this] { openInSpreadsheet(); });
    connect(openFolder, &QPushButton::clicked, this, [this] { showFolder(); });
    connect(follow_, &QTimer::timeout, this, [this] { refresh(); });
    follow_->start(kFollowMs);

    // The day range starts as the history's own.
    for (int i = 0; i < model_->rowCount(); ++i)
        if (const QDate day = model_->row(i).day; day.isValid()) {
            // The first row with a valid day decides, and rows without one are passed over. days_
            // is still unchecked here, so this presets the box without narrowing the table.
            from_->setDate(day);
            break;
        }
    // Needed even after the loop: with no dated row, or a first day equal to today, setDate sends
    // no dateChanged and the summary and chart would stay unfilled.
    showCounts();
}

// Takes effect once: a later call, or one with fewer than two accounts, returns without adding a
// tab.
void HistoryWindow::showAllAccountsTab(std::vector<AccountHistory> histories)
{
    if (allAccounts_ != nullptr || histories.size() < 2)
        return;
    allAccounts_ = new AllAccountsHistory(std::move(histories), this);
    auto* table = new QTableView(this);
    table->setObjectName(QStringLiteral("allAccountsTable"));
    table->setModel(allAccounts_);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    const int tab = tabs_->addTab(table, QString::fromUtf8("全部账号"));
    // Read again each time it is looked at.
    connect(tabs_, &QTabWidget::currentChanged, this, [this, tab](int shown) {
        // The timer's refresh leaves this tab alone; allAccounts_ is read again on a switch to it.
        // The index is the one addTab gave, so a tab inserted before this one would break the
        // comparison.
        if (shown == tab)
            allAccounts_->refresh();
    });
}

void HistoryWindow::refresh()
{
    model_->refresh();
    runs_->refresh();
}

// All three settings are handed over whichever control changed, so the filter matches the controls
// after each call.
void HistoryWindow::applyFilter()
{
    filter_->setOutcomes(static_cast<HistoryFilter::Outcomes>(outcomes_->currentIndex()));
    // Unchecked, two null dates are passed, so the dates left in the disabled boxes play no part.
    if (days_->isChecked())
        filter_->setDays(from_->date(), to_->date());
    else
        filter_->setDays({}, {});
    filter_->setSearch(search_->text());
    showCounts();
}

// Reads the filter as it stands, so applyFilter calls this last. The odd lines are counted over
// the whole model, not just the rows that pass: with 10 rows, 3 of them shown and 1 that is no
// record, the text gives 10, 3 and 1.
void HistoryWindow::showCounts()
{
    chart_->setCounts(countsPerDay(*model_, *filter_));
    int odd = 0;
    for (int i = 0; i < model_->rowCount(); ++i)
        odd += model_->row(i).kind == HistoryLine::Kind::Record ? 0 : 1;
    QString text = QString::fromUtf8("共%1行，显示%2行").arg(model_->rowCount()).arg(filter_->rowCount());
    if (odd > 0)
        text += QString::fromUtf8("；其中%1行不是完整的评价记录（结果一栏注明）").arg(odd);
    summary_->setText(text);
}

void HistoryWindow::openInSpreadsheet()
{
    const QString file = QString::fromStdString(model_->file().string());
    // The lambda holds its own copy of the path, so the message can still name the file if it runs
    // after this method has returned.
    openLocalWithDesktop(file, this, [this, file](const QString& trouble) {
        // The two-argument arg() fills both places in one pass, so a percent sign and digit inside
        // the path or the trouble text is not taken for a place to fill.
        tellOpenerTrouble(QString::fromUtf8("评价记录没有打开：%1。\n评价记录：%2").arg(trouble, file));
    });
}

void HistoryWindow::showFolder()
{
    const QString folder = QString::fromStdString(model_->file().parent_path().string());
    openLocalWithDesktop(folder, this, [this, folder](const QString& trouble) {
        tellOpenerTrouble(QString::fromUtf8("文件夹没有打开：%1。\n文件夹：%2").arg(trouble, folder));
    });
}

// A box rather than the summary line: the line is rewritten as the history
// grows, and the click must not seem to have done nothing.
void HistoryWindow::tellOpenerTrouble(const QString& told)
{
    // open() returns at once instead of waiting as exec() would, so the box has to live on the
    // heap. WA_DeleteOnClose frees it when it is closed; otherwise each failure would leave a box
    // behind until the window goes.
    auto* box = new QMessageBox(QMessageBox::Warning, programDisplayName(), told, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
