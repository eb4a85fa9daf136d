#include "site_unreachable_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString unreachableReason(int errorCode)
{
    const char* words = nullptr;
    switch (errorCode) {
    case -102: words = "对方拒绝连接（这个地址上没有网站在运行）"; break;
    case -105:
    case -137: words = "找不到这个主机名"; break;
    case -7:
    case -118: words = "连接超时"; break;
    case -106: words = "没有连接到网络"; break;
    case -109: words = "无法到达这个地址"; break;
    case -100:
    case -101: words = "连接被中断"; break;
    case -324: words = "网站没有返回任何内容"; break;
    default:
        if (errorCode <= -200 && errorCode > -300)
            words = "网站的安全证书有问题";
        break;
    }
    const QString number = QString::fromUtf8("错误 %1").arg(errorCode);
    return words ? QString::fromUtf8(words) + QString::fromUtf8("（") + number + QString::fromUtf8("）") : number;
}

SiteUnreachablePage::SiteUnreachablePage(QWidget* parent)
    : QFrame(parent), failure_(new QLabel(this)), origin_(new QLabel(this)),
      siteSettings_(new QPushButton(QString::fromUtf8("站点设置..."), this)),
      demo_(new QPushButton(QString::fromUtf8("试用演示市场"), this)),
      retry_(new QPushButton(QString::fromUtf8("重试"), this))
{
    setObjectName(QStringLiteral("siteUnreachablePage"));
    // Looks like a page in the browser, not like a dialog.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFrameShape(QFrame::StyledPanel);
    auto* heading = new QLabel(QString::fromUtf8("无法连接到市场"), this);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    heading->setFont(big);
    for (QLabel* text : {failure_, origin_}) {
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    siteSettings_->setToolTip(QString::fromUtf8("填写市场的站点地址，保存到设置文件并立即使用"));
    demo_->setToolTip(QString::fromUtf8("启动程序内置的演示市场，本次运行使用它（演示账号QQ：10001）"));
    auto* actions = new QHBoxLayout;
    actions->addWidget(siteSettings_);
    actions->addWidget(demo_);
    actions->addWidget(retry_);
    actions->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(heading);
    layout->addWidget(failure_);
    layout->addWidget(origin_);
    layout->addLayout(actions);
    layout->addStretch();
    connect(siteSettings_, &QPushButton::clicked, this, &SiteUnreachablePage::siteSettingsRequested);
    connect(demo_, &QPushButton::clicked, this, &SiteUnreachablePage::demoRequested);
    connect(retry_, &QPushButton::clicked, this, &SiteUnreachablePage::retryRequested);
    hide();
}

void SiteUnreachablePage::showFailure(const QString& address, int errorCode, const QString& settingsFile)
{
    failure_->setText(QString::fromUtf8("在这个地址没有连接到市场：\n") + address + QString::fromUtf8("\n原因：") +
                      unreachableReason(errorCode));
    origin_->setText(QString::fromUtf8("市场的地址来自设置文件的 [站点] 一节（accountBase、shopBase、chatBase），"
                                       "命令行的 --account-base 等选项优先；都没有设置时，是内置演示市场的地址，"
                                       "而演示市场只在用 --demo 启动或点“试用演示市场”后才运行。\n设置文件：") +
                     settingsFile);
    show();
    raise();
}

QString SiteUnreachablePage::message() const { return failure_->text() + "\n" + origin_->text(); }
