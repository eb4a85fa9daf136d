/*
 * Keeps a small label over the text box's lower right corner up to date. A change of the text
 * leads to count, which sets words and colour and then calls place, since the label's width
 * follows its words. Resize, show and hide events of the box or its scroll bar lead to place
 * alone.
 */
#include "rating_text_counter.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

#include "platform/encoding.h"
#include "rating/rating_texts.h"

RatingTextCounter::RatingTextCounter(QPlainTextEdit* box) : QLabel(box), box_(box)
{
    setObjectName(QStringLiteral("评价内容字节数"));
    // Clicks on the label reach the text box under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
    setAutoFillBackground(true);
    setContentsMargins(2, 0, 2, 0);
    // The last line can scroll clear of the counter.
    QTextFrameFormat room = box->document()->rootFrame()->frameFormat();
    room.setBottomMargin(room.bottomMargin() + QFontMetrics(small).height());
    box->document()->rootFrame()->setFrameFormat(room);
    connect(box, &QPlainTextEdit::textChanged, this, &RatingTextCounter::count);
    box->installEventFilter(this);
    box->verticalScrollBar()->installEventFilter(this);
    count();
}

// The scroll bar is watched too: it can come or go while the box keeps its size, and the free
// corner moves with it. The events are only observed and still reach their widgets.
bool RatingTextCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide)
        place();
    return QLabel::eventFilter(watched, event);
}

void RatingTextCounter::count()
{
    // The box gives a line break as one character; it is made two before counting. "好评", a break
    // and "ok" count 4 + 2 + 2 = 8 bytes in GBK.
    const std::string typed = box_->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
    const RatingTextCheck checked = checkRatingText(typed);
    setText(QString::fromUtf8("已输入%1/%2字节").arg(utf8ToGbk(typed).size()).arg(kRatingTextMaxBytes));
    const bool refused = checked.fault != RatingTextCheck::Fault::None;
    setStyleSheet(refused ? QStringLiteral("color: #c00000; background: palette(base)")
                          : QStringLiteral("color: palette(mid); background: palette(base)"));
    place();
}

void RatingTextCounter::place()
{
    adjustSize();
    const QRect inside = box_->contentsRect();
    const int scrollBar = box_->verticalScrollBar()->isVisible() ? box_->verticalScrollBar()->width() : 0;
    // QRect's right() is the last pixel inside, hence the + 1. With right() 199, a scroll bar of
    // 14 and a label of 60, x is 126: the label covers 126 to 185 and the bar starts at 186.
    move(inside.right() - scrollBar - width() + 1, inside.bottom() - height() + 1);
    raise();
}
