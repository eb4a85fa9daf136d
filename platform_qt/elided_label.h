#pragma once
// A one-line label that shows a text too long for it shortened with "…" at
// the end, and the whole text in its tooltip. text() stays the whole text.

#include <QLabel>

class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    // What is drawn: the text, or its shortened form.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
