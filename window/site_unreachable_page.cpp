/*
 * Builds a panel that tells the user why the marketplace did not open and offers ways on. It is
 * created hidden; showFailure fills in the texts for one failure and brings the panel to the
 * front, and it can be called again for the next one. The three action buttons do no work here but
 * are passed on as signals, so whoever owns the page acts on them and hides it afterwards.
 */
#include "site_unreachable_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform_qt/load_failure_words.h"
#include "platform_qt/unicode_text.h"

SiteUnreachablePage::SiteUnreachablePage(QWidget* parent)
    : QFrame(parent), failure_(new QLabel(this)), advice_(new QLabel(this)), detailsButton_(new QToolButton(this)),
      details_(new QLabel(this)), siteSettings_(new QPushButton(QString::fromUtf8("站点设置..."), this)),
      demo_(new QPushButton(QString::fromUtf8("试用演示市场"), this)),
      retry_(new QPushButton(QString::fromUtf8("重试"), this))
{
    setObjectName(QStringLiteral("siteUnreachablePage"));
    // Looks like a page in the browser, not like a dialog.
    setAutoFillBackground(true);
    // Base is the palette's background for text views. It is painted only because of the automatic
    // fill above; a plain child widget would otherwise let its parent's background show.
    setBackgroundRole(QPalette::Base);
    setFrameShape(QFrame::StyledPanel);
    auto* heading = new QLabel(QString::fromUtf8("无法连接到市场"), this);
    // Scaled from the label's own font, so the heading follows the desktop's setting: 10 points
    // become 15.
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    heading->setFont(big);
    // The address and the error can be long and are worth copying, hence wrapped and selectable.
    for (QLabel* text : {failure_, advice_, details_}) {
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    detailsButton_->setText(QString::fromUtf8("详细"));
    detailsButton_->setCheckable(true);
    detailsButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    detailsButton_->setArrowType(Qt::RightArrow);
    detailsButton_->setAutoRaise(true);
    // Matches the unchecked button and its right arrow. The toggled signal comes only on a change,
    // so all three must start out in agreement.
    details_->hide();
    siteSettings_->setToolTip(QString::fromUtf8("填写市场的站点地址，保存到设置文件并立即使用"));
    demo_->setToolTip(QString::fromUtf8("启动程序内置的演示市场，本次运行使用它（演示账号QQ：10001）"));
    auto* actions = new QHBoxLayout;
    actions->addWidget(retry_);
    actions->addWidget(siteSettings_);
    actions->addWidget(demo_);
    actions->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(heading);
    layout->addWidget(failure_);
    layout->addWidget(advice_);
    layout->addLayout(actions);
    layout->addWidget(detailsButton_, 0, Qt::AlignLeft);
    layout->addWidget(details_);
    layout->addStretch();
    connect(siteSettings_, &QPushButton::clicked, this, &SiteUnreachablePage::siteSettingsRequested);
    connect(demo_, &QPushButton::clicked, this, &SiteUnreachablePage::demoRequested);
    connect(retry_, &QPushButton::clicked, this, &SiteUnreachablePage::retryRequested);
    // Listens to toggled, not clicked, so the arrow and the text also follow a setChecked call
    // from code.
    connect(detailsButton_, &QToolButton::toggled, this, [this](bool open) {
        detailsButton_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        details_->setVisible(open);
    });
    // Without this the page would appear together with its parent, before anything has failed.
    hide();
}

// Whether the details are open is not reset, so a second failure keeps them as the user left them.
void SiteUnreachablePage::showFailure(const QString& address, int errorCode, const QString& settingsFile)
{
    const QString reason = toQString(loadFailureReason(false, errorCode, {}));
    // Both values go in through a single arg call, which replaces the markers in one pass; a
    // percent sequence inside a value, such as "%20" in an address, is not mistaken for a marker.
    failure_->setText(QString::fromUtf8("%1，没有打开市场的网页：\n%2").arg(reason, address));
    advice_->setText(QString::fromUtf8("可以这样做：\n"
                                       "· 检查网络连接，再点“重试”；\n"
                                       "· 市场的网址不对：点“站点设置...”填写正确的网址；\n"
                                       "· 想先看看本程序怎么用：点“试用演示市场”。"));
    details_->setText(QString::fromUtf8("网页引擎报告的错误：%1\n"
                                        "市场的地址来自设置文件的 [站点] 一节（accountBase、shopBase、chatBase），"
                                        "命令行的 --account-base 等选项优先；都没有设置时，是内置演示市场的地址，"
                                        "而演示市场只在用 --demo 启动或点“试用演示市场”后才运行。\n设置文件：%2")
                          .arg(engineFailureName(errorCode), settingsFile));
    show();
    // Lifts the page above its sibling widgets, which could otherwise cover it.
    raise();
}

QString SiteUnreachablePage::message() const { return failure_->text() + "\n" + advice_->text(); }

QString SiteUnreachablePage::details() const { return details_->text(); }

// Also false while the page itself is hidden, even with the details toggled open, since isVisible
// needs every parent to be visible.
bool SiteUnreachablePage::detailsShown() const { return details_->isVisible(); }
