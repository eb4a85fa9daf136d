/*
 * Shows a count of stored texts as a label laid over the text box, and keeps it clear of the
 * counter that shares the box's lower edge. showCount sets the words and visibility; the event
 * filter calls placeInCorner when the box or the counter changes its geometry or visibility.
 */
#include "rating_texts_notice.h"

#include <QEvent>
#include <algorithm>
#include <QPlainTextEdit>

RatingTextsNotice::RatingTextsNotice(QPlainTextEdit* ratingTextBox, QWidget* counter)
    : QLabel(ratingTextBox), box_(ratingTextBox), counter_(counter)
{
    setObjectName(QStringLiteral("ratingTextsNotice"));
    // The counter's size: both fit on the box's lower edge, in the room the
    // box keeps free below its text.
    setFont(counter->font());
    // Over the box's text, so it stands out from it.
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #5a4500; border: 1px solid #d9c27a;"
                                 " padding: 0 2px; }"));
    setToolTip(QString::fromUtf8("评价内容库中有评价内容：每笔评价依次使用其中的下一条，不使用评价内容框中的文字。"
                                 "在窗口的右键菜单“评价内容库...”中修改。"));
    box_->installEventFilter(this);
    counter_->installEventFilter(this);
    hide();
}

void RatingTextsNotice::showCount(std::size_t texts)
{
    if (texts == 0) {
        hide();
        return;
    }
    setText(QString::fromUtf8("使用评价内容库：%1条，轮流").arg(texts));
    // The size must fit the new words before placeInCorner, which works from width and height.
    adjustSize();
    placeInCorner();
    show();
    raise();
}

// The counter changes width as digits are added, so its own moves and resizes count as well as the
// box's. Placing the notice never moves the counter, so the two cannot set each other off.
bool RatingTextsNotice::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((watched == box_ && type == QEvent::Resize) ||
        (watched == counter_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
                                 type == QEvent::Hide)))
        placeInCorner();
    return QLabel::eventFilter(watched, event);
}

void RatingTextsNotice::placeInCorner()
{
    const QRect inside = box_->contentsRect();
    constexpr int kGap = 4;
    const QRect beside(QPoint(inside.left(), inside.bottom() - height() + 1), size());
    // isVisibleTo also answers rightly before the window is shown. A notice whose right edge is
    // 149 stays beside a counter at x 154, as 149 + 4 is less than 154; at 153 it goes above.
    if (!counter_->isVisibleTo(box_) || beside.right() + kGap < counter_->x()) {
        move(beside.topLeft());
        return;
    }
    // In a very low box the notice stops at the top edge, even if it then overlaps the counter.
    move(inside.left(), std::max(inside.top(), counter_->y() - height() - 1));
}
