#pragma once
// Says, over the rating text box's corner, that the run takes its texts from
// the list of rating texts in turn, not from the box: "使用评价内容库：N条，轮流".
// Hidden while the list is empty.

#include <QLabel>

class QPlainTextEdit;

class RatingTextsNotice final : public QLabel {
    Q_OBJECT
public:
    explicit RatingTextsNotice(QPlainTextEdit* ratingTextBox);
    void showCount(std::size_t texts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeInCorner();
    QPlainTextEdit* box_;
};
