#pragma once
// Says, in the rating text box's lower left corner, that the run takes its
// texts from the list of rating texts in turn, not from the box:
// "使用评价内容库：N条，轮流". Hidden while the list is empty. It keeps clear
// of the byte counter in the lower right corner: beside it when both fit on
// the lower edge, above it when the box is too narrow.

#include <QLabel>

class QPlainTextEdit;

class RatingTextsNotice final : public QLabel {
    Q_OBJECT
public:
    RatingTextsNotice(QPlainTextEdit* ratingTextBox, QWidget* counter);
    void showCount(std::size_t texts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeInCorner();
    QPlainTextEdit* box_;
    QWidget* counter_;
};
