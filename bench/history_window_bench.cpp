// How long the history's window takes to open on a long history: a file of
// 100,000 records (50,000 ratings, each sent and then judged, over a year)
// is written, then the window is made and shown, offscreen, and the time
// until it has painted is printed, with the reading of the file alone and a
// later look for appended records.

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>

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
    std::filesystem::remove(file);
    return 0;
}
