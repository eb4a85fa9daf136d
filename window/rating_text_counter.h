#pragma once
// "已输入N/222字节" in the corner of the rating text box, counted as the
// marketplace counts: bytes in GBK, a line break two. The box takes what is
// typed, whole; the counter turns red when Start would refuse the text
// (too long, a control character, or a character the site cannot take);
// Start then says why.

#include <QLabel>

class QPlainTextEdit;

class RatingTextCounter final : public QLabel {
public:
    // A child of `box`, kept in its lower right corner.
    explicit RatingTextCounter(QPlainTextEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void count();
    void place();

    QPlainTextEdit* box_;
};
