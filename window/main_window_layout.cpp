#include "main_window_layout.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

#include "platform_qt/browser_control.h"
#include "platform_qt/elided_label.h"
#include "platform_qt/page_width_fit.h"
#include "marketplace/site_config.h"
#include "platform/encoding.h"
#include "rating/rating_texts.h"
#include "text/text_helpers.h"
#include "text/text_services.h"
#include <stdexcept>

namespace {

constexpr char kDesignedGeometry[] = "designedGeometry";
// Controls at or beyond this left edge are out of sight at the designed size.
constexpr int kBeyondTheRightEdge = 960;

template <typename Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(left, top, width, height);
    widget->setProperty(kDesignedGeometry, QRect(left, top, width, height));
    return widget;
}

QRect designedGeometry(const QWidget* widget) { return widget->property(kDesignedGeometry).toRect(); }

// Grows (or shrinks) a control by the window's growth, never below a
// useful size.
void grow(QWidget* widget, int dx, int dy, int down = 0)
{
    const QRect designed = designedGeometry(widget);
    widget->setGeometry(designed.x(), designed.y() + down, std::max(designed.width() + dx, 40),
                        std::max(designed.height() + dy, 20));
}

QLabel* label(QWidget* parent, const char* name, const char* text, int l, int t, int w, int h)
{
    return place(new QLabel(QString::fromUtf8(text), parent), name, l, t, w, h);
}

// A caption that a narrow window shortens with "…", the whole text in its
// tooltip.
ElidedLabel* elidedLabel(QWidget* parent, const char* name, const char* text, int l, int t, int w, int h)
{
    auto* label = new ElidedLabel(parent);
    label->setText(QString::fromUtf8(text));
    return place(label, name, l, t, w, h);
}

QLabel* hyperlink(QWidget* parent, const char* name, const char* text, const QString& target, int l, int t, int w,
                  int h)
{
    QLabel* link = label(parent, name, "", l, t, w, h);
    link->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), QString::fromUtf8(text)));
    link->setOpenExternalLinks(true);
    link->setFocusPolicy(Qt::NoFocus);
    return link;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, int l, int t, int w, int h)
{
    return place(new QPushButton(QString::fromUtf8(caption), parent), name, l, t, w, h);
}

// Only read, never shown: without a view, and without a page until one is
// needed.
BrowserControl* hiddenBrowser(QWidget* window, int number, int l, int t, int w, int h)
{
    auto* browser = BrowserControl::withoutView(window, keepsItsPage(number)
                                                            ? BrowserControl::PageLife::Kept
                                                            : BrowserControl::PageLife::ReleasedWhenAnswered);
    return place(browser, gbkToUtf8(browserName(number)).c_str(), l, t, w, h);
}

constexpr int kSmallestCaptionPixels = 9;

// What a label shows: the links are rich text.
QString plainTextOf(const QLabel* label)
{
    QTextDocument rich;
    rich.setHtml(label->text());
    return rich.toPlainText();
}

// The caption of a label or a button and the room it has, or an empty
// caption for other widgets.
struct Caption {
    QString text;
    QRect room;
};

Caption captionOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return {plainTextOf(label), label->contentsRect()};
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr)
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QStyle::SubElement contents = qobject_cast<QPushButton*>(button) ? QStyle::SE_PushButtonContents
                                        : qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
                                                                           : QStyle::SE_RadioButtonContents;
    return {button->text(), button->style()->subElementRect(contents, &option, button)};
}

bool fits(const QFont& font, const Caption& caption)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption.text) <= caption.room.width() &&
           metrics.tightBoundingRect(caption.text).height() <= caption.room.height();
}

} // namespace

void fitCaptions(QWidget* window)
{
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (qobject_cast<ElidedLabel*>(widget) != nullptr)
            continue; // shortens its own text
        const Caption caption = captionOf(widget);
        if (caption.text.isEmpty())
            continue;
        QFont font = widget->font();
        while (!fits(font, caption) && font.pixelSize() > kSmallestCaptionPixels)
            font.setPixelSize(font.pixelSize() - 1);
        if (font != widget->font())
            widget->setFont(font);
    }
}

MainWindowControls buildMainWindowControls(QWidget* window, const SiteConfig& sites)
{
    MainWindowControls c{};
    // Group boxes first, so the controls placed over them stay on top.
    auto* operate = c.operateGroup = place(new QGroupBox(QString::fromUtf8("请操作"), window), "分组框2", 8, 2, 320, 184);
    // The title sits on the frame's top line, as the designed layout expects:
    // the QQ row 14 pixels below the box's top then clears the frame.
    operate->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px; }"));
    c.intervalGroup = place(new QGroupBox(window), "分组框4", 8, 185, 920, 32);
    auto* logGroup = c.logGroup = place(new QGroupBox(window), "分组框3", 336, 64, 592, 120);
    auto* promo = c.promoGroup = place(new QGroupBox(window), "分组框1", 336, -2, 592, 64);

    c.qqLabel = label(operate, "标签10", "您的QQ：", 12, 16, 48, 16);
    c.qqBox = place(new QLineEdit(operate), "编辑框4", 61, 14, 88, 20);
    c.loginHintLabel = label(window, "标签1", "然后，在下面网页框登陆拍拍", 164, 19, 156, 17);
    // The limit in the unit the box's counter and Start's refusal count in.
    c.ratingTextHintLabel = label(window, "标签2", "", 19, 42, 200, 16);
    c.ratingTextHintLabel->setText(QString::fromUtf8("其次，这里填写评价内容（%1字节）").arg(kRatingTextMaxBytes));
    c.ratingTextHintLabel->setToolTip(QString::fromUtf8("一个汉字算2字节，字母、数字和标点算1字节，换行算2字节：最多约%1个汉字")
                                          .arg(kRatingTextMaxBytes / 2));
    c.saveRatingTextButton = button(operate, "按钮8", "保存评价内容", 224, 39, 88, 20);
    auto* ratingText = c.ratingTextBox = place(new QPlainTextEdit(QString::fromUtf8("这里填写评价内容"), window), "编辑框1", 17, 64, 304, 64);
    ratingText->setTabChangesFocus(true);
    c.buyerBox = place(new QCheckBox(QString::fromUtf8("我是买家[如果卖家评价买家不要选此项]"), operate), "选择框1", 11, 132, 243, 16);
    c.startButton = button(window, "按钮7", "最后，开始评价所有待评价交易[好评]", 17, 153, 215, 24);
    c.stopButton = button(operate, "按钮6", "停止", 234, 151, 73, 24);
    c.stopButton->setEnabled(false);

    c.intervalLeadLabel = label(window, "标签8", "设置成每", 12, 194, 52, 20);
    auto* interval = c.intervalBox = place(new QLineEdit(QStringLiteral("10"), window), "编辑框3", 69, 195, 24, 20);
    interval->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), interval));
    c.intervalHintLabel = elidedLabel(window, "标签9",
          "秒评价1页交易[默认为10秒，如果10秒评价不了10个交易，则表明您网速过慢，需要将此数设置高一些]", 97, 194,
          560, 20);

    auto* log = c.logBox = place(new QPlainTextEdit(window), "编辑框2", 338, 76, 584, 77);
    log->setReadOnly(true);
    log->setMaximumBlockCount(kLogLinesKept + 1); // the lines, and the empty one after the last line end
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.statusLabel = place(new ElidedLabel(window), "标签3", 352, 158, 192, 24); // long titles end in "…"
    c.speedHintLabel = elidedLabel(logGroup, "标签7", "【默认每10秒评价1页交易。根据网络速度，评价效率会有所差别】", 216, 96, 368, 16);

    c.visibleBrowser = place(new BrowserControl(window, true), gbkToUtf8(browserName(kShownBrowser)).c_str(), 0, 222, 930, 304);
    new PageWidthFit(c.visibleBrowser->view()); // the site's pages are wider than the browser

    // The project's own short texts; the links lead to the marketplace the
    // tool is pointed at.
    c.dealsHomeLink = hyperlink(promo, "超级链接框6", "打开我的交易首页", {}, 432, 27, 153, 16);
    c.titleLabel = elidedLabel(window, "标签4", "批量评价助手：一键好评所有待评价交易", 341, 8, 336, 16);
    c.stepsLabel = elidedLabel(window, "标签5", "先登录，再填写评价内容和QQ，然后开始", 341, 25, 259, 16);
    c.logHintLabel = elidedLabel(window, "标签6", "日志记下每一笔评价，可随时停止", 341, 43, 371, 16);
    // The program's own help, not a page of the marketplace.
    c.helpLink = hyperlink(window, "超级链接框1", "使用说明", QStringLiteral("help:"), 664, 10, 136, 12);
    c.helpLink->setOpenExternalLinks(false);
    c.ratingListLink = hyperlink(window, "超级链接框2", "评价列表", {}, 704, 42, 144, 16);
    c.myDealsLink = hyperlink(window, "超级链接框3", "我的交易", {}, 850, 42, 72, 16);
    pointLinksAt(c, sites);

    // Beyond the right edge: they exist and work, out of sight.
    c.timer = new QTimer(window);
    c.timer->setObjectName(QString::fromUtf8("时钟1"));
    c.listBrowser = hiddenBrowser(window, kListBrowser, 1016, 144, 32, 24);
    c.ratingBrowsers[0] = hiddenBrowser(window, 3, 968, 232, 32, 32);
    c.ratingBrowsers[1] = hiddenBrowser(window, 4, 1008, 232, 48, 40);
    c.ratingBrowsers[2] = hiddenBrowser(window, 5, 968, 272, 40, 24);
    c.ratingBrowsers[3] = hiddenBrowser(window, 6, 1016, 272, 32, 32);
    c.ratingBrowsers[4] = hiddenBrowser(window, 7, 976, 304, 32, 24);
    c.ratingBrowsers[5] = hiddenBrowser(window, 8, 1024, 312, 40, 32);
    c.ratingBrowsers[6] = hiddenBrowser(window, 9, 984, 352, 24, 40);
    c.ratingBrowsers[7] = hiddenBrowser(window, 10, 1024, 360, 64, 24);
    c.ratingBrowsers[8] = hiddenBrowser(window, 11, 976, 400, 32, 24);
    c.ratingBrowsers[9] = hiddenBrowser(window, 12, 1024, 400, 24, 16);
    c.openRatingListButton = button(window, "按钮1", "等待评价的交易", 960, 14, 96, 24);
    c.fillRatingButton = button(window, "按钮4", "填写评价内容", 968, 40, 96, 24);
    c.submitRatingButton = button(window, "按钮5", "提交好评", 976, 72, 80, 24);
    c.tickPositiveButton = place(new QRadioButton(QString::fromUtf8("选中好评"), window), "单选框1", 992, 104, 80, 24);
    c.readPageHtmlButton = button(window, "按钮3", "评价html", 984, 200, 80, 24);
    c.listDealsButton = button(window, "按钮2", "获取评价订单", 1000, 141, 88, 24);
    c.dealListBox = place(new QListWidget(window), "列表框1", 992, 56, 8, 88);
    return c;
}

void pointLinksAt(const MainWindowControls& c, const SiteConfig& sites)
{
    // The project's own short texts; the links lead to the marketplace the
    // tool is pointed at.
    const QString account = QString::fromStdString(sites.accountBase);
    const QString start = account + QStringLiteral("/cgi-bin/mypaipai/index");
    const QString list = account + QStringLiteral("/cgi-bin/rating?page=0&total=0&type=1");
    const std::pair<QLabel*, QString> links[] = {
        {c.dealsHomeLink, start}, {c.ratingListLink, list}, {c.myDealsLink, start}};
    for (const auto& [link, target] : links) {
        link->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), plainTextOf(link).toHtmlEscaped()));
    }
}

BrowserControl& MainWindowControls::browserNamed(const Text& name) const
{
    BrowserControl* control = browserNumbered(browserNumber(name).value_or(0));
    if (control == nullptr)
        throw std::logic_error("no browser control named " + gbkToUtf8(name));
    return *control;
}

namespace {

constexpr int kCaptionGap = 8;

int textWidth(const QLabel* label)
{
    return QFontMetrics(label->font()).horizontalAdvance(plainTextOf(label)) + 2;
}

// A link at its designed place, or further left where the window's right
// edge comes closer: by no more than its own text's width from `right`.
// Its left edge in the window.
int placeLinkBefore(QLabel* link, int right)
{
    const QRect designed = designedGeometry(link);
    const QPoint parentOffset = link->parentWidget()->mapTo(link->window(), QPoint(0, 0));
    const int left = std::min(designed.x() + parentOffset.x(), right - textWidth(link));
    link->setGeometry(left - parentOffset.x(), designed.y(), std::min(designed.width(), right - left), designed.height());
    return left;
}

// A caption of the promotional area ends before the link beside it.
void endCaptionBefore(QLabel* caption, int linkLeft)
{
    const QRect designed = designedGeometry(caption);
    caption->setGeometry(designed.x(), designed.y(),
                         std::max(std::min(designed.width(), linkLeft - kCaptionGap - designed.x()), 40),
                         designed.height());
}

// In a window narrower than designed the links of the promotional area keep
// clear of its right edge, the captions beside them end before them, and the
// hint beside the status line ends at its frame; what does not fit then is
// shortened with its whole text in its tooltip. From the designed width on,
// everything keeps its designed place and the hint moves with the frame.
void fitCaptionRows(const MainWindowControls& c, int width)
{
    const int right = c.promoGroup->geometry().right() - 5;
    endCaptionBefore(c.titleLabel, placeLinkBefore(c.helpLink, right));
    endCaptionBefore(c.stepsLabel, placeLinkBefore(c.dealsHomeLink, right));
    const int myDeals = placeLinkBefore(c.myDealsLink, right);
    endCaptionBefore(c.logHintLabel, placeLinkBefore(c.ratingListLink, myDeals - kCaptionGap));

    // The hint ends at its frame's right edge and begins after the status line.
    const QRect hint = designedGeometry(c.speedHintLabel);
    const int frameRight = c.logGroup->width() - (designedGeometry(c.logGroup).width() - hint.right());
    const int statusRight = c.statusLabel->geometry().right() - c.logGroup->x();
    const int hintLeft = std::max(frameRight - hint.width() + 1, statusRight + kCaptionGap);
    const int down = c.statusLabel->y() - designedGeometry(c.statusLabel).y();
    c.speedHintLabel->setGeometry(hintLeft, hint.y() + down, frameRight - hintLeft + 1, hint.height());

    // The interval row goes down with its frame and its hint ends before
    // the window's edge.
    const int rowDown = c.intervalGroup->y() - designedGeometry(c.intervalGroup).y();
    for (QWidget* inRow : {static_cast<QWidget*>(c.intervalLeadLabel), static_cast<QWidget*>(c.intervalBox)})
        inRow->move(designedGeometry(inRow).topLeft() + QPoint(0, rowDown));
    const QRect interval = designedGeometry(c.intervalHintLabel);
    c.intervalHintLabel->setGeometry(interval.x(), interval.y() + rowDown,
                                     std::min(interval.width(), width - kCaptionGap - interval.x()), interval.height());
}

} // namespace

void fitLayoutToSize(const MainWindowControls& c, QSize size)
{
    const int dx = size.width() - kClientWidth;
    const int dy = size.height() - kClientHeight;
    // A taller window gives the log a third of what it gains; what lies
    // below the log moves down by as much.
    const int logGain = std::max(dy, 0) / 3;
    grow(c.promoGroup, dx, 0);
    grow(c.logGroup, dx, logGain);
    grow(c.logBox, dx, logGain);
    // The status line keeps its designed width in a narrower window: what
    // the run is doing comes before the hint beside it.
    grow(c.statusLabel, std::max(dx, 0), 0, logGain);
    grow(c.intervalGroup, dx, 0, logGain);
    fitCaptionRows(c, size.width());
    grow(c.visibleBrowser, dx, dy - logGain, logGain);
    // Out of sight at any size: what lay beyond the designed right edge
    // moves with the edge.
    QWidget* window = c.visibleBrowser->parentWidget();
    for (QWidget* widget : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect designed = designedGeometry(widget);
        if (designed.isValid() && designed.x() >= kBeyondTheRightEdge)
            widget->move(designed.x() + std::max(dx, 0), designed.y());
    }
}

QSize openingClientSize(QRect available, QMargins frame)
{
    const int roomWidth = available.width() - frame.left() - frame.right();
    const int roomHeight = available.height() - frame.top() - frame.bottom();
    return {std::clamp(roomWidth, kSmallestClientWidth, kClientWidth),
            std::clamp(roomHeight, kSmallestClientHeight, kClientHeight)};
}

void placeOnScreen(QWidget& window)
{
    const QScreen* shownOn = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (shownOn == nullptr) {
        window.resize(kClientWidth, kClientHeight);
        return;
    }
    // The frame is not there before the window is shown: an ordinary title
    // bar and border are allowed for.
    const QMargins frame(4, 30, 4, 4);
    const QRect available = shownOn->availableGeometry();
    window.resize(openingClientSize(available, frame));
    const int roomX = available.width() - window.width() - frame.left() - frame.right();
    const int roomY = available.height() - window.height() - frame.top() - frame.bottom();
    window.move(available.x() + std::clamp(roomX, 0, 50), available.y() + std::clamp(roomY, 0, 50));
}
