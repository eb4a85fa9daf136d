#pragma once
// The history's counts per day as bars: sent, taken, not taken (refused or
// not delivered) and unknown, side by side for each day. Drawn with the
// painter; as many of the latest days as the width holds.

#include <QDate>
#include <QWidget>
#include <vector>

class QAbstractItemModel;
class HistoryModel;

struct DayCounts {
    QDate day;
    int sent = 0;
    int taken = 0;
    int notTaken = 0;
    int unknown = 0;
    bool operator==(const DayCounts&) const = default;
};

// The records of `rows` (a view of `model`'s rows, such as its filter), by
// day, oldest first; lines that are no records are not counted.
std::vector<DayCounts> countsPerDay(const HistoryModel& model, const QAbstractItemModel& rows);

class HistoryChart final : public QWidget {
public:
    explicit HistoryChart(QWidget* parent = nullptr);

    void setCounts(std::vector<DayCounts> counts);
    const std::vector<DayCounts>& counts() const { return counts_; }
    QSize sizeHint() const override { return {640, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DayCounts> counts_;
};
