/*
 * Keeps a small label in the bottom right corner of the rating text box while the last count given
 * was above zero. As a child of the box it moves and is destroyed with it, and an event filter on
 * the box places it again whenever the box is resized.
 */
#include "rating_texts_notice.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

RatingTextsNotice::RatingTextsNotice(QPlainTextEdit* ratingTextBox) : QLabel(ratingTextBox), box_(ratingTextBox)
{
    setObjectName(QStringLiteral("ratingTextsNotice"));
    // Over the box's text, so it stands out from it.
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #5a4500; border: 1px solid #d9c27a;"
                                 " padding: 0 3px; }"));
    setToolTip(QString::fromUtf8("评价内容库中有评价内容：每笔评价依次使用其中的下一条，不使用评价内容框中的文字。"
                                 "在窗口的右键菜单“评价内容库...”中修改。"));
    box_->installEventFilter(this);
    hide();
}

void RatingTextsNotice::showCount(std::size_t texts)
{
    if (texts == 0) {
        hide();
        return;
    }
    setText(QString::fromUtf8("使用评价内容库：%1条，轮流").arg(texts));
    // The label must take its new text's size first, because placeInCorner works from width() and
    // height().
    adjustSize();
    placeInCorner();
    show();
    raise();
}

bool RatingTextsNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::Resize)
        placeInCorner();
    return QLabel::eventFilter(watched, event);
}

void RatingTextsNotice::placeInCorner()
{
    const int scrollBar = box_->verticalScrollBar()->isVisible() ? box_->verticalScrollBar()->width() : 0;
    // In a box of 400 by 100 with a 15 pixel scroll bar, a label of 150 by 20 lands at 233, 78.
    move(box_->width() - width() - scrollBar - 2, box_->height() - height() - 2);
}
