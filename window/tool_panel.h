#pragma once
// The manual tools within reach: the tool controls lie beyond the window's
// right edge, where the user never sees them. This small panel offers each
// of them under its own caption and shows the deal list box in a readable
// size. It only forwards: a button clicks its control, and the deal list is
// the list box itself (same items, same selection), so choosing a deal here
// selects it there and the list box's own handler opens it.

#include <QWidget>
#include <functional>

#include "window/main_window_layout.h"
#include "platform/controls.h"

class QAbstractButton;
class QLabel;
class QListView;

// The summary line of the listed deals: kept while the panel is closed,
// shown in the panel while it is open.
class DealListSummary final : public Label {
public:
    Text text() const override { return text_; }
    void setText(const Text& text) override
    {
        text_ = text;
        if (onChanged)
            onChanged();
    }
    std::function<void()> onChanged;

private:
    Text text_;
};

class ToolPanel final : public QWidget {
    Q_OBJECT
public:
    // Over `window`, forwarding to its tool controls; shows `summary`.
    ToolPanel(QWidget* window, const MainWindowControls& controls, DealListSummary& summary);
    ~ToolPanel() override;

    // The panel's button that clicks the control of that name (UTF-8).
    QAbstractButton* toolFor(const char* controlName) const;
    QListView* dealList() const { return dealList_; }
    QLabel* summaryLabel() const { return summaryLabel_; }

protected:
    // A control that becomes disabled disables its button here, with the
    // control's tooltip saying why.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* forwardTo(QAbstractButton* control, const char* controlName, const char* hint);

    QListView* dealList_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    DealListSummary& summary_;
};
