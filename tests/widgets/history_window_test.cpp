// The history's window against files with odd lines, following a file a
// run appends to, and its filters used with the keyboard and mouse.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "history_view/history_chart.h"
#include "history_view/history_model.h"
#include "history_view/history_window.h"
#include "history_view/run_journal_table.h"
#include "platform_qt/desktop_shell_opener.h"
#include "window/schedule_dialog.h"
#include "window/skip_list_dialog.h"
#include "platform/file_io.h"
#include "platform/stored_settings.h"
#include "rating/rating_texts.h"
#include "rating/run_journal.h"
#include "rating/skip_list.h"
#include "test_support.h"

namespace {

const std::string header = "\xEF\xBB\xBF时间,角色,交易单号,宝贝,对方QQ,评价内容,结果\r\n";

// Puts the fields together without quoting them. A title with a comma must be passed in with its
// quotes already on, as oddFile does.
std::string record(const std::string& time, const std::string& deal, const std::string& title, const std::string& outcome)
{
    return time + ",卖家," + deal + "," + title + ",21,很好," + outcome + "\r\n";
}

// Rewrites the whole file with the new bytes at its end; a file that does not exist counts as
// empty. A failed assertion here leaves only this helper, and the calling test runs on.
void append(const std::filesystem::path& file, const std::string& bytes)
{
    std::string all = readFileBytes(file).value_or("");
    ASSERT_TRUE(replaceFileBytes(file, all + bytes));
}

QString cell(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

// A file with a record of each kind, quoted commas, a torn line and a
// foreign one.
std::string oddFile()
{
    return header + record("2024-05-01 10:00:00", "1001", "\"鞋,42码\"", "已提交") +
           record("2024-05-01 10:00:09", "1001", "\"鞋,42码\"", "已接受") + "2024-05-01 10:01:00,卖家,1002,帽\r\n" +
           "这一行是别的程序写的\r\n" + record("2024-05-03 09:00:00", "1003", "袜子", "已提交") +
           record("2024-05-03 09:00:30", "1003", "袜子", "未被接受") +
           record("2024-05-03 09:01:00", "1004", "手套", "未送达（超时）") +
           record("2024-05-04 20:00:00", "1005", "围巾", "结果未知");
}

} // namespace

TEST(history_model, every_line_is_a_row_and_lines_that_are_no_records_say_so)
{
    TemporaryFolder folder;
    const auto file = folder / "history.csv";
    ASSERT_TRUE(replaceFileBytes(file, oddFile()));
    HistoryModel model(file);
    ASSERT_EQ(model.rowCount(), 8);
    EXPECT_EQ(cell(model, 0, 3).toStdString(), "鞋,42码");
    EXPECT_EQ(cell(model, 2, 0).toStdString(), "第4行");
    EXPECT_EQ(cell(model, 2, 3).toStdString(), "2024-05-01 10:01:00,卖家,1002,帽");
    EXPECT_EQ(cell(model, 2, 6).toStdString(), "不完整的记录");
    EXPECT_EQ(cell(model, 3, 6).toStdString(), "不是评价记录");
    EXPECT_EQ(cell(model, 6, 6).toStdString(), "未送达（超时）");

    // Every day from the first record's to the last's, a day without
    // records too: the chart's axis has no jumps.
    const std::vector<DayCounts> days = countsPerDay(model, model);
    ASSERT_EQ(days.size(), 4u);
    // The four numbers count submitted, accepted, refused or undelivered, and unknown. On May 3
    // deal 1003 was submitted and then refused and deal 1004 was not delivered, which gives 1, 0,
    // 2, 0. The torn line is not counted, although its text begins with May 1.
    EXPECT_EQ(days[0], (DayCounts{QDate(2024, 5, 1), 1, 1, 0, 0}));
    EXPECT_EQ(days[1], (DayCounts{QDate(2024, 5, 2), 0, 0, 0, 0}));
    EXPECT_EQ(days[2], (DayCounts{QDate(2024, 5, 3), 1, 0, 2, 0}));
    EXPECT_EQ(days[3], (DayCounts{QDate(2024, 5, 4), 0, 0, 0, 1}));
}

TEST(history_model, it_follows_a_file_a_run_appends_to_and_one_replaced_or_cut)
{
    TemporaryFolder folder;
    const auto file = folder / "history.csv";
    // The model is made before the file exists: it must start empty and pick the file up at a
    // later refresh.
    HistoryModel model(file); // no file yet
    EXPECT_EQ(model.rowCount(), 0);
    ASSERT_TRUE(replaceFileBytes(file, header + record("2024-05-01 10:00:00", "1001", "鞋", "已提交")));
    model.refresh();
    EXPECT_EQ(model.rowCount(), 1);

    // A record being written shows as unfinished, then whole.
    const std::string next = record("2024-05-01 10:00:09", "1001", "鞋", "已接受");
    // The first 25 bytes are the time, a comma and five of the six UTF-8 bytes of the role, so the
    // cut falls inside a character. The model must cope with such a half character at the end of
    // the file.
    append(file, next.substr(0, 25));
    model.refresh();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(model, 1, 6).toStdString(), "不完整的记录");
    append(file, next.substr(25));
    model.refresh();
    // The rest of the line must complete the unfinished row in place and not add a third.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(model, 1, 6).toStdString(), "已接受");

    // A file put in its place is read anew.
    ASSERT_TRUE(replaceFileBytes(file, header + record("2024-06-01 08:00:00", "2001", "伞", "已提交")));
    // The new file holds one record where the old one held two. Reading on from the old end would
    // miss it, so the rows already read have to go.
    model.refresh();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(cell(model, 0, 2).toStdString(), "2001");
    std::filesystem::remove(file);
    model.refresh();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(history_window, filters_by_outcome_days_and_text_and_sorts_by_a_column)
{
    TemporaryFolder folder;
    const auto file = folder / "history.csv";
    ASSERT_TRUE(replaceFileBytes(file, oddFile()));
    HistoryWindow window(file);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // This is the model behind the table, filtered and sorted, while window.model() holds every
    // line in file order. The checks below use the first for what is shown and the second for what
    // there is.
    const QAbstractItemModel& shown = *window.table().model();
    EXPECT_EQ(shown.rowCount(), 8);
    // Newest first; a line that is no record keeps its place among the others.
    EXPECT_EQ(cell(shown, 0, 0).toStdString(), "2024-05-04 20:00:00");
    EXPECT_EQ(cell(shown, 7, 0).toStdString(), "2024-05-01 10:00:00");
    // Four records are newer than the foreign line, so it stands at row 4 with the torn line right
    // below it: the file's order turned round.
    EXPECT_EQ(cell(shown, 4, 0).toStdString(), "第5行");

    // The table narrows once the keys typed together are taken.
    QTest::keyClicks(&window.searchBox(), QStringLiteral("1003"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.rowCount() == 2; }, 2000));
    EXPECT_EQ(window.chart().counts().size(), 1u); // the chart counts what is shown
    // Taking a key back widens it again to what a fresh search finds, and
    // a record that comes meanwhile is searched too.
    QTest::keyClick(&window.searchBox(), Qt::Key_Backspace);
    // Counts by a plain search through the unfiltered rows, so the filter is compared with an
    // independent answer. A row counts once however many of its cells match. The torn line counts
    // for "100" too, because its raw text holds 1002.
    const auto holding = [&](const char* text) {
        int n = 0;
        for (int row = 0; row < window.model().rowCount(); ++row)
            for (const QString& cell : window.model().row(row).cells)
                if (cell.contains(QString::fromUtf8(text), Qt::CaseInsensitive)) {
                    ++n;
                    break;
                }
        return n;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.rowCount() == holding("100"); }, 2000)) << shown.rowCount();
    QTest::keyClicks(&window.searchBox(), QStringLiteral("3"));
    // The record arrives right after the last key, possibly before the new search has been
    // applied. The expected 3 are the two old records of deal 1003 and this one.
    append(file, record("2024-05-06 10:00:00", "1003", "袜子", "已接受"));
    window.refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.rowCount() == 3; }, 2000)) << shown.rowCount();
    window.searchBox().clear();

    window.outcomeBox().setFocus();
    // These counts are read without waiting, so clearing the search and choosing an outcome must
    // both show at once. If 1003 were still being searched for, neither the torn nor the foreign
    // line would be left to count.
    QTest::keyClick(&window.outcomeBox(), Qt::Key_End); // the lines that are no records
    EXPECT_EQ(shown.rowCount(), 2);
    QTest::keyClick(&window.outcomeBox(), Qt::Key_Up); // 结果未知
    EXPECT_EQ(shown.rowCount(), 1);
    QTest::keyClick(&window.outcomeBox(), Qt::Key_Up); // 未被接受或未送达
    EXPECT_EQ(shown.rowCount(), 2);
    // Goes back to the first entry, so that the day range below is checked without a filter on the
    // outcome.
    QTest::keyClick(&window.outcomeBox(), Qt::Key_Home);

    // Clicks near the left edge, where the check mark is drawn. A check box can be wider than its
    // text, and a click on the empty part does not toggle it.
    QTest::mouseClick(&window.daysBox(), Qt::LeftButton, {}, QPoint(4, window.daysBox().height() / 2));
    ASSERT_TRUE(window.daysBox().isChecked());
    window.fromBox().setDate(QDate(2024, 5, 2));
    window.toBox().setDate(QDate(2024, 5, 3));
    // The three are both records of deal 1003 and the one of 1004. The range includes both of its
    // end days.
    EXPECT_EQ(shown.rowCount(), 3); // a day range leaves out the lines without a day
    QTest::mouseClick(&window.daysBox(), Qt::LeftButton, {}, QPoint(4, window.daysBox().height() / 2));

    // A click on 交易单号's header sorts by it, a second one the other way.
    QHeaderView* columns = window.table().horizontalHeader();
    // The point lies 10 pixels inside the column, away from the edge where a drag would resize it.
    // The position is relative to the header's viewport, which is why the click goes there and not
    // to the header itself.
    const QPoint dealHeader(columns->sectionViewportPosition(2) + 10, columns->height() / 2);
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, dealHeader);
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, dealHeader);
    // The second click sorts downwards, so the highest deal number is on top.
    EXPECT_EQ(cell(shown, 0, 2).toStdString(), "1005");
}

TEST(history_window, a_run_s_new_records_appear_and_the_screen_is_kept)
{
    TemporaryFolder folder;
    const auto file = folder / "history.csv";
    std::string bytes = oddFile();
    // Adds between 1 and 7 records a day, for example 6 on May 5 (5 % 7 + 1) and 1 on May 7. Since
    // i stays below 10, the deal numbers 3000 + day * 10 + i do not repeat. The outcomes take
    // turns, so the chart has something of each kind to draw.
    for (int day = 5; day <= 20; ++day)
        for (int i = 0; i < day % 7 + 1; ++i)
            bytes += record(QDate(2024, 5, day).toString(Qt::ISODate).toStdString() + " 10:00:00", std::to_string(3000 + day * 10 + i), "杯子",
                            i % 3 == 0 ? "已提交" : (i % 3 == 1 ? "已接受" : "未被接受"));
    ASSERT_TRUE(replaceFileBytes(file, bytes));
    HistoryWindow window(file);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int before = window.table().model()->rowCount();
    append(file, record("2024-05-21 10:00:00", "9999", "新的一笔", "已提交"));
    // The window looks again by itself within a second or so.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.table().model()->rowCount() == before + 1; }, 3000));
    // Pictures are saved only when this variable names a folder. The folder must already exist,
    // because a picture that cannot be saved fails the test.
    const char* shots = std::getenv("BULKRATE_SCREENSHOTS");
    if (shots != nullptr) {
        EXPECT_TRUE(window.grab().save(QString::fromUtf8(shots) + "/history-window.png"));
    }
}

TEST(history_window, the_run_journal_tab_shows_the_runs_newest_first_and_follows_the_file)
{
    TemporaryFolder folder;
    ASSERT_TRUE(replaceFileBytes(folder / "history.csv", oddFile()));
    // One record is used for both runs: it is written, changed and written again, so totals and
    // exit status are the same in both and only the start, the times and the closing words differ.
    RunJournalRecord run;
    run.began = run.ended = DateTime{std::chrono::seconds(1'700'000'000)};
    run.startedBy = RunStartedBy::Schedule;
    run.totals.sent = 6;
    run.totals.taken = 5;
    run.endWords = G("以下交易未能评价：1003");
    run.exitStatus = 5;
    // The window is given only the path of history.csv; it has to find the journal beside it under
    // the name history-runs.csv.
    ASSERT_TRUE(appendToRunJournal(folder / "history-runs.csv", run));
    HistoryWindow window(folder / "history.csv");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.tabs().count(), 2);
    EXPECT_EQ(window.tabs().tabText(1).toStdString(), "运行记录");
    window.tabs().setCurrentIndex(1);
    ASSERT_EQ(window.runs().rowCount(), 1);
    EXPECT_EQ(window.runs().horizontalHeaderItem(2)->text().toStdString(), "启动方式");
    EXPECT_EQ(window.runs().item(0, 2)->text().toStdString(), "定时");
    EXPECT_EQ(window.runs().item(0, 9)->text().toStdString(), "以下交易未能评价：1003");

    run.startedBy = RunStartedBy::Window;
    // This is 90,000 seconds, or 25 hours, after the first run. The record is appended last in the
    // file but must come up in row 0.
    run.began = run.ended = DateTime{std::chrono::seconds(1'700'090'000)};
    run.endWords = G("评价已经全部完成");
    ASSERT_TRUE(appendToRunJournal(folder / "history-runs.csv", run));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.runs().rowCount() == 2; }, 3000));
    EXPECT_EQ(window.runs().item(0, 2)->text().toStdString(), "窗口");
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        EXPECT_TRUE(window.grab().save(QString::fromUtf8(shots) + "/history-window-runs.png"));
    }
}

// xdg-open ends with status 3 when no program for the file is set up: the
// click must not seem to do nothing.
TEST(history_window, the_open_buttons_say_why_when_the_opener_fails)
{
    TemporaryFolder folder;
    const auto file = folder / "history.csv";
    ASSERT_TRUE(replaceFileBytes(file, oddFile()));
    const struct {
        const char* button;
        std::string opener; // the opener's script, or "" for none at all
        const char* told;   // what the box says; "" for no box
    } cases[] = {
        {"用表格程序打开", "exit 3", "评价记录没有打开：没有找到可以打开它的程序（opener 退出状态 3）。"},
        {"打开所在文件夹", "exit 2", "文件夹没有打开：文件或文件夹不存在（opener 退出状态 2）。"},
        {"打开所在文件夹", "exit 9", "文件夹没有打开：打开它的程序出了错（opener 退出状态 9）。"},
        {"用表格程序打开", "", "评价记录没有打开：没有找到打开文件的程序（opener）。"},
        {"用表格程序打开", "exit 0", ""},
    };
    for (const auto& c : cases) {
        const auto opener = folder / "opener";
        // The cases share one path, so the script of the case before has to go; otherwise the case
        // without an opener would still find one.
        std::filesystem::remove(opener);
        if (!c.opener.empty()) {
            ASSERT_TRUE(replaceFileBytes(opener, "#!/bin/sh\necho \"$1\" > '" + (folder / "asked").string() + "'\n" +
                                                     c.opener + "\n"));
            // A newly written file is not executable, and without this the script could not be
            // started at all.
            std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        }
        // The opener is a setting outside the window and outlives it, so the real program's name
        // is put back after the last case.
        useDesktopOpenerProgram(QString::fromStdString(opener.string()));
        HistoryWindow window(file);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QPushButton* button = nullptr;
        for (QPushButton* each : window.findChildren<QPushButton*>())
            if (each->text() == QString::fromUtf8(c.button))
                button = each;
        ASSERT_NE(button, nullptr) << c.button;
        QTest::mouseClick(button, Qt::LeftButton);
        QMessageBox* box = nullptr;
        // The opener runs as a separate process, so the box comes some time after the click. The
        // loop looks for it every 20 ms for about 3 seconds and handles events in between; the
        // case that expects no box waits out the whole time.
        for (int waited = 0; waited < 3000 && (box = window.findChild<QMessageBox*>()) == nullptr; waited += 20)
            QTest::qWait(20);
        if (*c.told == '\0') {
            // The message reads from `box` only when the check fails, and then `box` is not null.
            // When no box came, that part is not evaluated.
            EXPECT_EQ(box, nullptr) << box->text().toStdString();
            continue;
        }
        ASSERT_NE(box, nullptr) << c.button << " " << c.opener;
        // Only the first line of the box is compared; whatever follows it is free to change.
        EXPECT_EQ(box->text().section('\n', 0, 0).toStdString(), c.told);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8("批量评价助手"));
        if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS"); shots != nullptr && c.opener == "exit 3") {
            EXPECT_TRUE(box->grab().save(QString::fromUtf8(shots) + "/history-opener-failed.png"));
        }
        box->close();
    }
    useDesktopOpenerProgram(QStringLiteral("xdg-open"));
}

TEST(skip_list_dialog, refuses_lines_that_are_no_number_and_stores_the_rest)
{
    TemporaryFolder folder;
    const ProfileStore store(folder / "sys.ini");
    ASSERT_TRUE(writeSkipList(store, {"21"}));
    SkipListDialog dialog(folder / "sys.ini");
    EXPECT_EQ(dialog.lines()->toPlainText().toStdString(), "21\n");
    dialog.show();
    dialog.lines()->setFocus();
    QTest::keyClick(dialog.lines(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(dialog.lines(), QStringLiteral("abc"));
    QTest::keyClick(dialog.lines(), Qt::Key_Return);
    QTest::keyClicks(dialog.lines(), QStringLiteral("22"));
    dialog.tryAccept();
    EXPECT_NE(dialog.problems()->text().indexOf(QString::fromUtf8("第2行不是QQ号码")), -1);
    // Nothing is kept until every line passes, and the dialog says so.
    EXPECT_NE(dialog.problems()->text().indexOf(QString::fromUtf8("没有保存任何内容")), -1);
    EXPECT_EQ(readSkipList(store), std::vector<Text>{"21"});
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        QApplication::processEvents(); // the layout makes room for the refusals
        EXPECT_TRUE(dialog.grab().save(QString::fromUtf8(shots) + "/skip-list-dialog.png"));
    }
    dialog.lines()->setPlainText(QStringLiteral("21\n22\n"));
    dialog.tryAccept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(readSkipList(store), (std::vector<Text>{"21", "22"}));
}

TEST(schedule_dialog, shows_the_latest_record_and_writes_or_removes_the_daily_run)
{
    TemporaryFolder folder;
    ASSERT_TRUE(replaceFileBytes(folder / "history.csv", oddFile()));
    std::vector<QString> calls;
    std::atomic<bool> slowManager = false;
    const SystemctlCall manager = [&calls, &slowManager](const QStringList& arguments) {
        if (slowManager)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // `calls` has no lock of its own, so the test reads it only after the dialog has stopped
        // working.
        calls.push_back(arguments.join(' '));
        return 0;
    };
    const ScheduleDialogFiles files{folder / "sys.ini", folder / "history.csv", folder / "units", "/usr/bin/bulkrate",
                                    folder / "browser"};
    const ProfileStore settings(folder / "sys.ini");
    // The dialog refuses a schedule that could not rate anything, so a number and a rating text
    // have to be stored before tryAccept can succeed.
    ASSERT_TRUE(settings.write(storedSettingsSection(), qqKey(), "10001"));
    ASSERT_TRUE(settings.write(storedSettingsSection(), ratingTextKey(), G("好评")));
    {
        // The second argument is the role: true means buyer, which is what the "--buyer" check on
        // the service file below relies on.
        ScheduleDialog dialog(files, true, manager);
        dialog.show();
        EXPECT_EQ(dialog.lastRecord()->text().toStdString(), "2024-05-04 20:00:00 结果未知");
        EXPECT_FALSE(dialog.dailyBox()->isChecked());
        EXPECT_FALSE(dialog.timeBox()->isEnabled());
        QTest::mouseClick(dialog.dailyBox(), Qt::LeftButton, {}, QPoint(4, dialog.dailyBox()->height() / 2));
        ASSERT_TRUE(dialog.timeBox()->isEnabled());
        dialog.timeBox()->setTime(QTime(4, 30));
        if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
            EXPECT_TRUE(dialog.grab().save(QString::fromUtf8(shots) + "/schedule-dialog.png"));
        }
        // A service manager that takes its time holds neither the window
        // nor the dialog: the dialog says it is busy meanwhile.
        slowManager = true;
        dialog.tryAccept();
        // tryAccept must return while the work is still going on. If it waited for the manager,
        // the dialog would already be done here.
        EXPECT_TRUE(dialog.working());
        EXPECT_EQ(dialog.outcome()->text().toStdString(), "正在设定定时评价……");
        bool windowAnswered = false;
        // The timer is due after 100 ms and a slow manager call takes 500 ms, so it should fire in
        // the middle of the work. If the call held up the event loop, the timer would run only
        // after the work and find working() false.
        QTimer::singleShot(100, [&] { windowAnswered = dialog.working(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.working(); }, 10000));
        EXPECT_TRUE(windowAnswered) << "the window's events were handled while systemctl ran";
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        slowManager = false;
    }
    EXPECT_EQ(scheduledTime(folder / "units"), "04:30");
    const auto service = readFileBytes(folder / "units" / "bulkrate.service");
    ASSERT_TRUE(service);
    EXPECT_NE(service->find("\"--buyer\""), std::string::npos); // the window's role when it was set
    // The window's own browser data, not the default folder, which holds no login.
    EXPECT_NE(service->find("\"--browser-data\" \"" + (folder / "browser").string() + "\""), std::string::npos)
        << *service;

    // A new dialog over the same files must show the schedule that the first one wrote, which
    // shows that the state is read from the unit files and not kept in memory.
    ScheduleDialog again(files, false, manager);
    EXPECT_TRUE(again.dailyBox()->isChecked());
    EXPECT_EQ(again.timeBox()->time(), QTime(4, 30));
    again.dailyBox()->click();
    again.tryAccept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again.working(); }, 10000));
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // Accepting with the box cleared removes the schedule. The last call being daemon-reload means
    // that the service manager is told after its files have changed.
    EXPECT_EQ(scheduledTime(folder / "units"), std::nullopt);
    EXPECT_EQ(calls.back().toStdString(), "daemon-reload");
}

// A person clicks into the time box and types the time as it is written.
TEST(schedule_dialog, the_time_box_takes_a_time_typed_after_a_click)
{
    TemporaryFolder folder;
    const ScheduleDialogFiles files{folder / "sys.ini", folder / "history.csv", folder / "units", "/usr/bin/bulkrate",
                                    folder / "browser"};
    ScheduleDialog dialog(files, false, [](const QStringList&) { return 0; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.dailyBox(), Qt::LeftButton, {}, QPoint(4, dialog.dailyBox()->height() / 2));
    // One click lands just inside the left edge and one a third of the way across near the top, so
    // the cursor may end up in different parts of the time. Typing must replace the whole time
    // from either place.
    for (const QPoint at : {QPoint(6, dialog.timeBox()->height() / 2), QPoint(dialog.timeBox()->width() / 3, 5)}) {
        // Sets another time first, so that the second round cannot pass on what the first one
        // typed.
        dialog.timeBox()->setTime(QTime(3, 0));
        QTest::mouseClick(dialog.timeBox(), Qt::LeftButton, {}, at);
        QTest::qWait(20); // a person's keys come after the click has been handled
        QTest::keyClicks(dialog.timeBox(), QStringLiteral("04:30"));
        EXPECT_EQ(dialog.timeBox()->time(), QTime(4, 30)) << dialog.timeBox()->time().toString().toStdString();
    }
}

TEST(schedule_dialog, says_what_will_run_and_refuses_a_schedule_whose_stored_inputs_would_not_start)
{
    TemporaryFolder folder;
    int calls = 0;
    // Counts the calls and answers 0. The count shows that a refused schedule does not reach the
    // service manager.
    const SystemctlCall manager = [&calls](const QStringList&) { return ++calls, 0; };
    const ScheduleDialogFiles files{folder / "sys.ini", folder / "history.csv", folder / "units", "/usr/bin/bulkrate",
                                    folder / "browser"};
    const ProfileStore settings(folder / "sys.ini");
    // Only the rating text is stored; the missing number is what the dialog has to complain about.
    ASSERT_TRUE(settings.write(storedSettingsSection(), ratingTextKey(), G("好评")));
    {
        ScheduleDialog dialog(files, false, manager);
        dialog.dailyBox()->click();
        dialog.timeBox()->setTime(QTime(4, 30));
        EXPECT_NE(dialog.summary()->text().indexOf(QString::fromUtf8("现在保存的内容不能评价：你必须先填写上您的QQ号码")), -1)
            << dialog.summary()->text().toStdString();
        dialog.tryAccept();
        // The refusal must leave no trace: the dialog is not accepted, no unit file is written and
        // the manager is not called.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_NE(dialog.outcome()->text().indexOf(QString::fromUtf8("定时评价没有设定：你必须先填写上您的QQ号码")), -1);
        EXPECT_EQ(scheduledTime(folder / "units"), std::nullopt);
        EXPECT_EQ(calls, 0);
    }
    ASSERT_TRUE(settings.write(storedSettingsSection(), qqKey(), "10001"));
    ScheduleDialog dialog(files, true, manager);
    dialog.dailyBox()->click();
    dialog.timeBox()->setTime(QTime(4, 30));
    EXPECT_EQ(dialog.summary()->text().toStdString(),
              "每天04:30作为买家评价：QQ号码10001，评价内容“好评”，浏览器数据文件夹" + (folder / "browser").string() + "。");
    // The texts are stored while the dialog is open. The summary is checked after the next change
    // of time, by when it must name the library of two texts and no longer the single text.
    ASSERT_TRUE(writeRatingTexts(settings, {G("一"), G("二")}));
    dialog.timeBox()->setTime(QTime(5, 0));
    EXPECT_NE(dialog.summary()->text().indexOf(QString::fromUtf8("评价内容库2条，轮流")), -1);
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        dialog.show();
        EXPECT_TRUE(dialog.grab().save(QString::fromUtf8(shots) + "/schedule-dialog-summary.png"));
    }
}

TEST(schedule_dialog, shows_the_last_scheduled_run_and_tries_the_scheduled_command_now)
{
    TemporaryFolder folder;
    RunJournalRecord scheduled;
    scheduled.began = scheduled.ended = DateTime{std::chrono::seconds(1'700'000'000)};
    scheduled.startedBy = RunStartedBy::Schedule;
    scheduled.totals.sent = scheduled.totals.taken = 4;
    scheduled.endWords = G("评价已经全部完成");
    ASSERT_TRUE(appendToRunJournal(folder / "history-runs.csv", scheduled));
    // The run by hand is appended after the scheduled one, so the dialog cannot simply take the
    // last record; it has to look for the last one that the schedule started.
    RunJournalRecord byHand = scheduled;
    byHand.startedBy = RunStartedBy::Window;
    byHand.endWords = G("评价已停止");
    ASSERT_TRUE(appendToRunJournal(folder / "history-runs.csv", byHand));
    // A stand-in for the program: it says what it was started with, and
    // fails when told to.
    const auto program = folder / "program.sh";
    // The script looks for a file named "fail" beside it. Without it the arguments are echoed and
    // the status is 0; with it a message goes to standard error and the status is 2. The test can
    // so change the outcome without a new script.
    ASSERT_TRUE(replaceFileBytes(program, "#!/bin/sh\n[ -e \"" + (folder / "fail").string() +
                                              "\" ] && { echo \"定时评价没有开始：不能评价\" >&2; exit 2; }\n"
                                              "echo \"$*\"\n"));
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const ScheduleDialogFiles files{folder / "sys.ini", folder / "history.csv", folder / "units", program, folder / "browser"};
    ScheduleDialog dialog(files, true, [](const QStringList&) { return 0; });
    dialog.show();
    const std::string when = gbkToUtf8(dateTimeText(scheduled.began));
    EXPECT_EQ(dialog.lastScheduledRun()->text().toStdString(),
              when + " 定时 卖家：提交4笔，被接受4笔，未被接受0笔，结果不明0笔，跳过0笔；评价已经全部完成（退出状态0）");

    QTest::mouseClick(dialog.tryNowButton(), Qt::LeftButton);
    // The button is disabled while the trial runs, and the waits below use its return as the sign
    // that the trial has ended.
    EXPECT_FALSE(dialog.tryNowButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.tryNowButton()->isEnabled(); }, 10000));
    const std::string outcome = dialog.outcome()->text().toStdString();
    // rfind with position 0 can match only at the very start, so this checks what the text begins
    // with.
    EXPECT_EQ(outcome.rfind("试运行已开始：--headless --scheduled --settings " + (folder / "sys.ini").string(), 0), 0u) << outcome;
    EXPECT_NE(outcome.find("--browser-data " + (folder / "browser").string() + " --buyer"), std::string::npos) << outcome;

    // An empty file is enough, since the script only asks whether it exists.
    ASSERT_TRUE(replaceFileBytes(folder / "fail", ""));
    QTest::mouseClick(dialog.tryNowButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.tryNowButton()->isEnabled(); }, 10000));
    // For a failed trial the dialog has to show both the exit status and what the program wrote to
    // standard error.
    EXPECT_EQ(dialog.outcome()->text().toStdString(), "试运行没有开始（退出状态2）：定时评价没有开始：不能评价");
}

// The windows other than the main one, over a history of odd lines.
class EveryWindow : public ::testing::Test {
protected:
    // The windows are members and so are built before SetUp runs: each starts without a history
    // file, which is written only afterwards.
    void SetUp() override { ASSERT_TRUE(replaceFileBytes(folder / "history.csv", oddFile())); }
    std::vector<QWidget*> all() { return {&history, &schedule, &skipList}; }

    // Must stay ahead of the windows. Members are built in the order they are declared and
    // destroyed in reverse, so the folder exists before the windows take their paths from it and
    // is removed after they are gone.
    TemporaryFolder folder;
    HistoryWindow history{folder / "history.csv"};
    ScheduleDialog schedule{ScheduleDialogFiles{folder / "sys.ini", folder / "history.csv", folder / "units",
                                                "/usr/bin/bulkrate", folder / "browser"},
                            false, [](const QStringList&) { return SystemctlAnswer{0, {}}; }};
    SkipListDialog skipList{folder / "sys.ini"};
};

// At any scale factor every window opens within the screen, all of it
// reachable: this test runs once more at a scale factor of 2 on a screen of
// 1600 by 1000, where the windows have 800 by 500 to open in.
TEST_F(EveryWindow, opens_within_the_screen)
{
    for (QWidget* window : all()) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The available part of the screen leaves out panels and docks, and the whole window has
        // to lie inside it. Size and place are printed on failure, since they depend on the screen
        // the test runs on.
        const QRect available = window->screen()->availableGeometry();
        EXPECT_TRUE(available.contains(window->geometry()))
            << "window " << window->geometry().width() << "x" << window->geometry().height() << " at "
            << window->geometry().x() << "," << window->geometry().y() << " on " << available.width() << "x"
            << available.height();
        // Closes each window before the next one opens, so that one at a time is on the screen.
        window->close();
    }
}

TEST_F(EveryWindow, closes_on_esc_and_ctrl_w)
{
    // Each window is shown and closed twice, once per key, so this also checks that a window can
    // be opened again after it was closed.
    for (QWidget* window : all())
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_W, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
            SCOPED_TRACE(window->windowTitle().toStdString() + (key == Qt::Key_W ? " Ctrl+W" : " Esc"));
            window->show();
            window->activateWindow();
            // Waits until the window is active, because the focus widget asked for below belongs
            // to the active window.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            // The key goes to the widget with the focus, as it does for a person typing. A field
            // that kept Esc or Ctrl+W for itself would make the test fail, which a key sent
            // straight to the window would not show.
            QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window, key, modifiers);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 1000));
        }
}

// The tests have their own main because a QApplication must exist before any widget is made and
// must outlive them all. It is built first and takes Qt's own options out of argc and argv before
// GoogleTest reads the rest.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
