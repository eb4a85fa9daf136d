// How long the history's window takes to open on a long history: a file of
// 100,000 records (50,000 ratings, each sent and then judged, over a year)
// is written, then the window is made and shown, offscreen, and the time
// until it has painted is printed, with the reading of the file alone and a
// later look for appended records.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>

#include "history_view/history_model.h"
#include "history_view/history_window.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    const auto file = std::filesystem::temp_directory_path() / "bulkrate-history-bench.csv";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "\xEF\xBB\xBF时间,角色,交易单号,宝贝,对方QQ,评价内容,结果\r\n";
        const char* outcomes[] = {"已接受", "已接受", "未被接受", "结果未知"};
        char line[512];
        for (int i = 0; i < records; ++i) {
            const int day = (i / 2) * 365 / std::max(records / 2, 1);
            std::snprintf(line, sizeof line,
                          "2024-%02d-%02d %02d:%02d:%02d,卖家,%d,\"正品运动鞋男款42码,包邮 第%d件\",%d,宝贝很好，谢谢！,%s\r\n",
                          day / 31 % 12 + 1, day % 28 + 1, i % 24, i % 60, i % 60, 20240000 + i / 2, i / 2,
                          10000 + i % 977, i % 2 == 0 ? "已提交" : outcomes[(i / 2) % 4]);
            out << line;
        }
    }
    const auto megabytes = static_cast<double>(std::filesystem::file_size(file)) / 1e6;

    QElapsedTimer clock;
    clock.start();
    {
        HistoryModel model(file);
        std::printf("read alone: %d rows from %.1f MB in %lld ms\n", model.rowCount(), megabytes,
                    static_cast<long long>(clock.elapsed()));
    }

    clock.restart();
    HistoryWindow window(file);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window, 5000);
    QApplication::processEvents();
    window.repaint();
    std::printf("window open and painted: %d rows in %lld ms\n", window.table().model()->rowCount(),
                static_cast<long long>(clock.elapsed()));

    clock.restart();
    window.refresh(); // nothing new: one look at the file's size
    std::printf("a look for new records (none): %lld ms\n", static_cast<long long>(clock.elapsed()));

    // Typing a QQ number into the search box, a key at a time: how long each
    // key holds the window (the key's own handling), and how long until the
    // narrowed table is there (everything the key set going has run).
    const QString typed = QStringLiteral("10976");
    QLineEdit& search = window.searchBox();
    // Sorted by a column, as a person looking for one counterpart would.
    clock.restart();
    window.table().sortByColumn(4, Qt::AscendingOrder);
    QApplication::processEvents();
    std::printf("sorted by 对方QQ: %lld ms\n", static_cast<long long>(clock.elapsed()));
    long long heldWorst = 0, heldTotal = 0, shownTotal = 0;
    for (const QChar key : typed) {
        clock.restart();
        QTest::keyClick(&search, key.toLatin1());
        const long long held = clock.elapsed();
        QApplication::processEvents();
        QTest::qWait(0);
        QApplication::processEvents();
        heldWorst = std::max(heldWorst, held);
        heldTotal += held;
        shownTotal += clock.elapsed();
    }
    const int narrowed = window.table().model()->rowCount();
    std::printf("typing \"%s\" into the search box: a key held the window %lld ms at most (%lld ms for all %lld keys); "
                "the narrowed table (%d rows) was there after %lld ms in all\n",
                qPrintable(typed), heldWorst, heldTotal, static_cast<long long>(typed.size()), narrowed, shownTotal);

    // The same typing against a bare filter of the same strings: the
    // toolkit's own proxy, filtering every column for the text as typed.
    {
        QStandardItemModel bare(window.model().rowCount(), static_cast<int>(kHistoryColumns));
        for (int row = 0; row < window.model().rowCount(); ++row)
            for (int column = 0; column < static_cast<int>(kHistoryColumns); ++column)
                bare.setItem(row, column, new QStandardItem(window.model().row(row).cells[static_cast<std::size_t>(column)]));
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&bare);
        proxy.setFilterKeyColumn(-1);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        QTableView table;
        table.setModel(&proxy);
        table.setSortingEnabled(true);
        table.sortByColumn(4, Qt::AscendingOrder);
        table.resize(800, 400);
        table.show();
        (void)QTest::qWaitForWindowExposed(&table, 5000);
        long long bareTotal = 0;
        QString text;
        for (const QChar key : typed) {
            text += key;
            clock.restart();
            proxy.setFilterFixedString(text);
            QApplication::processEvents();
            bareTotal += clock.elapsed();
        }
        std::printf("the bare filter of the same rows: %lld ms in all for the %lld keys (%d rows), %lld ms a key\n",
                    bareTotal, static_cast<long long>(typed.size()), proxy.rowCount(),
                    bareTotal / std::max<long long>(typed.size(), 1));
    }
    std::filesystem::remove(file);
    return 0;
}
