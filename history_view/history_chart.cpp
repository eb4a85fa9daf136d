/*
 * Turns history records into counts per day and paints them as grouped bars. countsPerDay walks a
 * view's rows, finds the matching model rows and returns the days oldest first; setCounts stores
 * such a list and asks for a repaint. paintEvent works out the rest from counts_ and the widget's
 * size: how many of the latest days fit, the axis step, then the bars and labels.
 */
#include "history_chart.h"

#include <QAbstractProxyModel>
#include <QPainter>
#include <algorithm>
#include <map>

#include "history_view/history_model.h"

namespace {

struct Series {
    const char* name;
    QColor color;
    // Points at the DayCounts member to draw, so scaling and drawing can both loop over kSeries.
    int DayCounts::*count;
};

const Series kSeries[] = {
    {"已提交", QColor(0x5b, 0x8f, 0xd9), &DayCounts::sent},
    {"已接受", QColor(0x3c, 0xa5, 0x5c), &DayCounts::taken},
    {"未被接受/未送达", QColor(0xd9, 0x54, 0x4f), &DayCounts::notTaken},
    {"结果未知", QColor(0x9e, 0x9e, 0x9e), &DayCounts::unknown},
};
constexpr int kBarWidth = 5;
// Four bars of 5 pixels and 6 spare ones make 26 pixels a day; the 4 is the number of entries in
// kSeries and has to change with it.
constexpr int kGroupWidth = 4 * kBarWidth + 6;

// A round step for the value axis: 1, 2 or 5 times a power of ten.
int axisStep(int highest)
{
    // The division drops the remainder: for 37 the steps 1, 2 and 5 give 37, 18 and 7, and 10
    // gives 3, so the step is 10. For 29, step 5 gives 5 and is taken.
    for (int magnitude = 1;; magnitude *= 10)
        for (const int factor : {1, 2, 5})
            if (highest / (factor * magnitude) <= 5)
                return factor * magnitude;
}

} // namespace

namespace {
constexpr int kLongestFilledSpan = 3660;
} // namespace

std::vector<DayCounts> countsPerDay(const HistoryModel& model, const QAbstractItemModel& rows)
{
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(&rows);
    std::map<QDate, DayCounts> days;
    for (int i = 0, n = rows.rowCount(); i < n; ++i) {
        // Undoes one proxy layer, so `rows` has to be the model itself or a proxy set directly on
        // it.
        const int source = proxy != nullptr ? proxy->mapToSource(rows.index(i, 0)).row() : i;
        const HistoryRow& row = model.row(source);
        if (row.kind != HistoryLine::Kind::Record || !row.day.isValid())
            continue;
        // The entry is made before the outcome is looked at, so a day whose records all have
        // outcome None still appears, with zero counts.
        DayCounts& day = days[row.day];
        day.day = row.day;
        switch (row.outcome) {
        case HistoryOutcome::Sent: ++day.sent; break;
        case HistoryOutcome::Taken: ++day.taken; break;
        case HistoryOutcome::NotTaken: ++day.notTaken; break;
        case HistoryOutcome::Unknown: ++day.unknown; break;
        case HistoryOutcome::None: break;
        }
    }
    // The days between are there with nothing on them, as far back as the
    // chart could ever show; a record dated far off makes no endless axis.
    std::vector<DayCounts> counts;
    counts.reserve(days.size());
    // Counted back from the latest day, so one very old record is kept but the years after it are
    // not filled in.
    const QDate filledFrom = days.empty() ? QDate() : days.rbegin()->first.addDays(-kLongestFilledSpan);
    for (const auto& [day, count] : days) {
        // Records on 1 May and 4 May get empty entries for 2 and 3 May between them.
        if (!counts.empty() && day > filledFrom)
            for (QDate between = std::max(counts.back().day.addDays(1), filledFrom); between < day;
                 between = between.addDays(1))
                counts.push_back(DayCounts{between});
        counts.push_back(count);
    }
    return counts;
}

HistoryChart::HistoryChart(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(160);
    setObjectName(QStringLiteral("historyChart"));
}

void HistoryChart::setCounts(std::vector<DayCounts> counts)
{
    counts_ = std::move(counts);
    update();
}

void HistoryChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = painter.fontMetrics();
    const int textHeight = metrics.height();

    // The legend along the top.
    int x = 8;
    for (const Series& series : kSeries) {
        painter.fillRect(QRect(x, 6 + textHeight / 4, textHeight / 2, textHeight / 2), series.color);
        x += textHeight / 2 + 4;
        const QString name = QString::fromUtf8(series.name);
        painter.setPen(palette().text().color());
        painter.drawText(QPoint(x, 6 + metrics.ascent()), name);
        x += metrics.horizontalAdvance(name) + 14;
    }

    const QRect plot(8 + metrics.horizontalAdvance(QStringLiteral("00000")), 12 + textHeight,
                     width() - 16 - metrics.horizontalAdvance(QStringLiteral("00000")), height() - 24 - 2 * textHeight);
    // Past this check at least one group fits, so with counts present shownDays is at least 1 and
    // `first` can be dereferenced below.
    if (plot.width() < kGroupWidth || plot.height() < 20)
        return;
    if (counts_.empty()) {
        painter.drawText(plot, Qt::AlignCenter, QString::fromUtf8("没有评价记录"));
        return;
    }
    const auto shownDays = std::min<std::size_t>(counts_.size(), static_cast<std::size_t>(plot.width() / kGroupWidth));
    const auto first = counts_.end() - static_cast<std::ptrdiff_t>(shownDays);
    // Starting at 1 keeps top above zero when the shown days hold only zeros; top is a divisor
    // below.
    int highest = 1;
    for (auto day = first; day != counts_.end(); ++day)
        for (const Series& series : kSeries)
            highest = std::max(highest, (*day).*series.count);
    const int step = axisStep(highest);
    // Rounded up to a whole step: 37 with step 10 gives 40, so the highest bar stays within the
    // axis.
    const int top = (highest + step - 1) / step * step;

    // The value axis, with a line at each step.
    painter.setPen(palette().mid().color());
    for (int value = 0; value <= top; value += step) {
        // y grows downwards: in a plot 120 pixels high with top 40, value 10 lies 30 pixels above
        // the bottom.
        const int y = plot.bottom() - plot.height() * value / top;
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.drawText(QRect(0, y - textHeight / 2, plot.left() - 4, textHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(value));
    }

    // Far enough left that the first shown day gets its label.
    int lastLabelEnd = plot.left() - 1000;
    for (auto day = first; day != counts_.end(); ++day) {
        const int groupLeft = plot.left() + static_cast<int>(day - first) * kGroupWidth + 3;
        for (std::size_t s = 0; s < std::size(kSeries); ++s) {
            const int value = (*day).*kSeries[s].count;
            const int barHeight = plot.height() * value / top;
            // The + 1 puts the bar's lowest pixel row on plot.bottom(), since a QRect's height
            // counts both end rows; the width less 1 leaves a gap between bars.
            painter.fillRect(QRect(groupLeft + static_cast<int>(s) * kBarWidth, plot.bottom() - barHeight + 1, kBarWidth - 1,
                                   barHeight),
                             kSeries[s].color);
        }
        // A day's label where there is room for it.
        const QString label = day->day.toString(QStringLiteral("MM-dd"));
        if (groupLeft >= lastLabelEnd + 6) {
            painter.setPen(palette().text().color());
            painter.drawText(QPoint(groupLeft, plot.bottom() + 4 + metrics.ascent()), label);
            lastLabelEnd = groupLeft + metrics.horizontalAdvance(label);
        }
    }
    // What the bars cover, said always: the days shown and the whole span.
    painter.setPen(palette().text().color());
    const QString span = QString::fromUtf8("%1至%2，%3天")
                             .arg(first->day.toString(QStringLiteral("yyyy-MM-dd")),
                                  counts_.back().day.toString(QStringLiteral("yyyy-MM-dd")))
                             .arg(shownDays);
    painter.drawText(QRect(plot.left(), 6, plot.width(), textHeight), Qt::AlignRight,
                     shownDays < counts_.size() ? span + QString::fromUtf8("（记录共跨%1天）").arg(counts_.size()) : span);
}
