/*
 * Builds a panel whose buttons click the main window's controls and whose list view shares the
 * deal list box's model and selection, so the two cannot drift apart. Clicks go from a panel
 * button to its control; enabled state and tooltips come back through an event filter on the
 * control, which finds the button by the control's object name. The summary line arrives through a
 * callback that the panel sets when built and clears when destroyed.
 */
#include "tool_panel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/encoding.h"
#include "platform_qt/closing_keys.h"

namespace {

// Dynamic property that ties a panel button to its control's name; toolFor searches by it.
constexpr char kForwardsTo[] = "forwardsTo";

} // namespace

ToolPanel::ToolPanel(QWidget* window, const MainWindowControls& controls, DealListSummary& summary)
    : QWidget(window, Qt::Tool), summary_(summary)
{
    setWindowTitle(QString::fromUtf8("手动评价工具"));
    closeWithEscapeOrCtrlW(*this);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromUtf8("在下方网页框中逐笔评价：打开等待评价的交易，获取订单，"
                                               "选中一笔交易，再填写、选中好评并提交。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* listing = new QHBoxLayout;
    listing->addWidget(forwardTo(controls.openRatingListButton, "按钮1", "在网页框中打开等待评价的交易（我是卖家）"));
    listing->addWidget(forwardTo(controls.listDealsButton, "按钮2", "从网页框中的评价列表取出交易，数量和页数显示在下面"));
    layout->addLayout(listing);
    summaryLabel_ = new QLabel(this);
    summaryLabel_->setObjectName(QStringLiteral("dealListSummary"));
    summaryLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const auto showSummary = [this] { summaryLabel_->setText(QString::fromStdString(gbkToUtf8(summary_.text()))); };
    // The summary may have been set before the panel existed, and onChanged reports only later
    // changes, so the label is filled once by hand.
    showSummary();
    summary_.onChanged = showSummary;
    layout->addWidget(summaryLabel_);

    QListWidget* deals = controls.dealListBox;
    dealList_ = new QListView(this);
    dealList_->setObjectName(QStringLiteral("dealList"));
    dealList_->setToolTip(QString::fromUtf8("宝贝|交易单号|对方QQ：选中一笔交易，在网页框中打开它的评价页面"));
    dealList_->setMinimumSize(460, 180);
    dealList_->setSelectionMode(QAbstractItemView::SingleSelection);
    dealList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dealList_->setModel(deals->model());
    // setModel has just given the view a selection model of its own. Swapping in the list box's
    // one does not delete it, so it is remembered and freed afterwards. The order matters: a
    // selection model must belong to the view's current model.
    QItemSelectionModel* own = dealList_->selectionModel();
    dealList_->setSelectionModel(deals->selectionModel());
    delete own;
    layout->addWidget(dealList_);

    auto* rating = new QHBoxLayout;
    rating->addWidget(forwardTo(controls.fillRatingButton, "按钮4", "在评价页面的评价内容中填写“好评”"));
    rating->addWidget(forwardTo(controls.tickPositiveButton, "单选框1", "在评价页面选中第一个评价等级（好评）"));
    rating->addWidget(forwardTo(controls.submitRatingButton, "按钮5", "提交评价页面的表单"));
    rating->addWidget(forwardTo(controls.readPageHtmlButton, "按钮3", "读取网页框中页面的HTML"));
    layout->addLayout(rating);
}

// The callback captures this panel, so a later setText would reach a destroyed label if it stayed
// set. The summary must therefore outlive the panel.
ToolPanel::~ToolPanel() { summary_.onChanged = nullptr; }

QAbstractButton* ToolPanel::forwardTo(QAbstractButton* control, const char* controlName, const char* hint)
{
    auto* button = new QPushButton(control->text(), this);
    // Must equal the control's object name, or eventFilter will not find this button.
    button->setProperty(kForwardsTo, QString::fromUtf8(controlName));
    button->setToolTip(QString::fromUtf8(hint));
    connect(button, &QPushButton::clicked, control, &QAbstractButton::click);
    // The filter sees only changes from now on, so the starting state is copied.
    button->setEnabled(control->isEnabled());
    control->installEventFilter(this);
    return button;
}

bool ToolPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A tooltip change counts too, because the reason may be set after the control was disabled.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ToolTipChange) {
        auto* control = qobject_cast<QAbstractButton*>(watched);
        QAbstractButton* button = control ? toolFor(control->objectName().toUtf8().constData()) : nullptr;
        if (button != nullptr) {
            const bool enabled = control->isEnabled();
            button->setEnabled(enabled);
            const QVariant hint = button->property("hint");
            // Saved once, before the first overwrite, so the panel's own hint can return when the
            // control is enabled again.
            if (!hint.isValid())
                button->setProperty("hint", button->toolTip());
            button->setToolTip(enabled ? button->property("hint").toString() : control->toolTip());
        }
    }
    return QWidget::eventFilter(watched, event);
}

QAbstractButton* ToolPanel::toolFor(const char* controlName) const
{
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->property(kForwardsTo).toString() == QString::fromUtf8(controlName))
            return button;
    }
    return nullptr;
}
