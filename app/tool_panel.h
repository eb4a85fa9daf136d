#pragma once
// The manual tools within reach: the tool controls lie beyond the window's
// right edge, where the user never sees them. This small panel offers each
// of them under its own caption and shows the deal list box in a readable
// size. It only forwards: a button clicks its control, and the deal list is
// the list box itself (same items, same selection), so choosing a deal here
// selects it there and the list box's own handler opens it.

#include <QWidget>

class QAbstractButton;
class QListView;

class ToolPanel final : public QWidget {
    Q_OBJECT
public:
    // `window` holds the tool controls, found by their names.
    explicit ToolPanel(QWidget* window);

    // The panel's button that clicks the control of that name (UTF-8).
    QAbstractButton* toolFor(const char* controlName) const;
    QListView* dealList() const { return dealList_; }

private:
    QAbstractButton* forwardTo(const char* controlName, const char* hint);

    QWidget* window_;
    QListView* dealList_ = nullptr;
};
