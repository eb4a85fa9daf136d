#include "browser_control.h"

#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>

#include "platform_qt/load_failure_words.h"
#include "platform_qt/page_forms_probe.h"
#include "platform/encoding.h"
#include "platform_qt/browser_environment.h"
#include "platform_qt/web_engine_automation.h"
#include "text/text_services.h"

QUrl addressUrl(const Text& address)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(address.size()));
    for (const char c : address) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F) {
            bytes.append('%').append(QByteArray::fromStdString(byteToHex(b)));
        } else {
            bytes.append(c);
        }
    }
    return QUrl::fromEncoded(bytes);
}

BrowserControl::BrowserControl(QWidget* parent, bool showsDialogs)
    : QWidget(parent), view_(new DocumentView(showsDialogs, this)), page_(view_->automationPage()),
      documentWindow_(view_)
{
    // The control's window is the platform's handle of this widget (see
    // windowHandleOf), not a toolkit-native child window: a native child
    // around the engine's view leaves the rest of the window unpainted where
    // no OpenGL is at hand.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    followPage();
}

BrowserControl::BrowserControl(QWidget* parent, PageLife life)
    : QWidget(parent), documentWindow_(new QWidget(this)), pageLife_(life), pagesUnlaidOut_(true)
{
    setWindowClassName(documentWindow_, QByteArray(kBrowserDocumentWindowClass.data(),
                                                   static_cast<qsizetype>(kBrowserDocumentWindowClass.size())));
    setWindowDocument(documentWindow_, [this] { return page_ ? page_->automation()->document() : AutoObject{}; });
}

BrowserControl* BrowserControl::withoutView(QWidget* parent, PageLife life) { return new BrowserControl(parent, life); }

void BrowserControl::followPage()
{
    // A page let go once answered tells its load once its forms are known too.
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (pageLife_ != PageLife::ReleasedWhenAnswered)
            emit loadFinished(ok);
    });
    connect(page_, &QWebEnginePage::loadingChanged, this, &BrowserControl::followLoading);
    connect(page_, &QWebEnginePage::loadingChanged, this, &BrowserControl::tellLoadEnd);
    // A renderer that dies while a page loads ends that load: it failed.
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (status_.state == LoadStatus::State::Loading)
            status_ = {LoadStatus::State::Failed, utf8ToGbk("页面进程意外退出")};
        if (read_.state == HtmlRead::State::Reading)
            read_ = {HtmlRead::State::Unreadable, {}};
        started_ = awaitingStart_ = false;
    });
}

void BrowserControl::makePage()
{
    page_ = new AutomationPage(sharedBrowserProfile(), false, this);
    if (pagesUnlaidOut_)
        WebEngineAutomation::installNoLayoutStyle(page_);
    followPage();
}

void BrowserControl::releasePage()
{
    if (!page_)
        return;
    // Not deleted at once: the page may be telling of its load right now;
    // nothing it tells from now on is of this control's navigation.
    page_->disconnect(this);
    page_->deleteLater();
    page_ = nullptr;
}

void BrowserControl::leavePagesUnlaidOut()
{
    pagesUnlaidOut_ = true;
    if (page_)
        WebEngineAutomation::installNoLayoutStyle(page_);
}

void BrowserControl::navigate(const Text& address)
{
    if (pageLife_ == PageLife::ReleasedWhenAnswered)
        releasePage(); // a load still going is abandoned with its page
    if (!page_)
        makePage();
    status_ = {LoadStatus::State::Loading, {}};
    read_ = {};
    answeredTitle_.clear();
    answeredAddress_.clear();
    forms_ = {};
    answerText_.clear();
    ++readNumber_;
    awaitingStart_ = true;
    started_ = false;
    page_->load(addressUrl(address));
}

void BrowserControl::followLoading(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        started_ = started_ || awaitingStart_;
        awaitingStart_ = false;
        return;
    }
    // A load the page started by itself after ours ended is not ours.
    if (!started_ || status_.state != LoadStatus::State::Loading)
        return;
    started_ = false;
    LoadStatus ended;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        ended = {LoadStatus::State::Loaded, {}};
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        ended = {LoadStatus::State::Failed,
                 loadFailureReason(info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain, info.errorCode(),
                                   utf8ToGbk(info.errorString().toStdString()))};
        break;
    default: // stopped
        ended = {LoadStatus::State::Failed, utf8ToGbk("加载被中止")};
        break;
    }
    answeredTitle_ = utf8ToGbk(page_->title().toStdString());
    answeredAddress_ = page_->url().toString(QUrl::FullyEncoded).toStdString();
    if (pageLife_ == PageLife::ReleasedWhenAnswered)
        return settleOnceFormsAreKnown(std::move(ended));
    status_ = std::move(ended);
}

// A rating answered with a login form is no rating, whatever its title: the
// load is told once the page has said what its forms hold (or has not
// within a call's bound), and the page is let go then.
void BrowserControl::settleOnceFormsAreKnown(LoadStatus ended)
{
    auto settled = std::make_shared<bool>(false);
    QPointer<BrowserControl> self(this);
    auto settle = [self, settled, asked = QPointer<QWebEnginePage>(page_), ended](const PageForms& forms,
                                                                                 const Text& text) {
        // A new navigation or a stop took the page's place meanwhile.
        if (*settled || !self || !asked || asked != self->page_ || self->status_.state != LoadStatus::State::Loading)
            return;
        *settled = true;
        self->forms_ = forms;
        self->answerText_ = text;
        self->status_ = ended;
        self->releasePage();
        emit self->loadFinished(ended.state == LoadStatus::State::Loaded);
    };
    page_->runJavaScript(pageFormsScript(), kProgramScriptWorld,
                         [settle](const QVariant& answer) { settle(pageFormsOf(answer), answerTextOf(answer)); });
    QTimer::singleShot(kAutomationTimeoutMs, this, [settle] { settle(PageForms{}, Text{}); });
}

void BrowserControl::tellLoadEnd(const QWebEngineLoadingInfo& info)
{
    constexpr int kReplacedByAnotherLoad = -3;
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        emit pageShown();
    else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
             info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain &&
             info.errorCode() != kReplacedByAnotherLoad)
        emit siteNotReached(info.url().toString(), info.errorCode());
}

void BrowserControl::stop(const Text& problem)
{
    if (status_.state != LoadStatus::State::Loading)
        return;
    // Settled first: the engine's own word on the stopped load comes later
    // and finds nothing loading.
    status_ = {LoadStatus::State::Failed, problem};
    awaitingStart_ = false;
    started_ = false;
    if (pageLife_ == PageLife::ReleasedWhenAnswered)
        releasePage(); // the request goes with its page
    else if (page_)
        page_->triggerAction(QWebEnginePage::Stop);
}

Text BrowserControl::pageTitle() const { return page_ ? utf8ToGbk(page_->title().toStdString()) : answeredTitle_; }

// As the address bar would show it: percent-escapes as sent.
Text BrowserControl::pageAddress() const
{
    return page_ ? Text(page_->url().toString(QUrl::FullyEncoded).toStdString()) : answeredAddress_;
}

PageForms BrowserControl::pageForms() const { return forms_; }

Text BrowserControl::answerText() const { return answerText_; }

QUrl BrowserControl::shownAddress() const { return page_ ? page_->url() : QUrl(); }

void BrowserControl::reload()
{
    if (page_)
        page_->triggerAction(QWebEnginePage::Reload);
}

void BrowserControl::beginHtmlRead()
{
    const unsigned number = ++readNumber_;
    if (!page_) {
        read_ = {HtmlRead::State::Unreadable, {}};
        return;
    }
    read_ = {HtmlRead::State::Reading, {}};
    QPointer<BrowserControl> self(this);
    page_->automation()->readDocumentHtml([self, number](std::optional<Text> html) {
        if (!self || self->readNumber_ != number)
            return;
        self->read_ = html ? HtmlRead{HtmlRead::State::Read, std::move(*html)} : HtmlRead{HtmlRead::State::Unreadable, {}};
    });
}

WindowHandle BrowserControl::nativeWindow() const { return windowHandleOf(const_cast<BrowserControl*>(this)); }
