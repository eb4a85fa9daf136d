#include "browser_control.h"

#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

#include "platform_qt/browser_environment.h"
#include "platform/encoding.h"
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

AutomationPage::AutomationPage(QWebEngineProfile* profile, bool showsDialogs, QObject* parent)
    : QWebEnginePage(profile, parent), automation_(WebEngineAutomation::create(this)), showsDialogs_(showsDialogs)
{
    WebEngineAutomation::installPageScripts(this);
}

AutomationPage::~AutomationPage() = default;

// A dialog runs a modal loop of its own; opened while a call waits on any
// page, it would hold that call until someone closes it.
bool AutomationPage::dialogsAllowed() const { return showsDialogs_ && !WebEngineAutomation::anyCallWaiting(); }

void AutomationPage::javaScriptAlert(const QUrl& origin, const QString& message)
{
    if (!dialogsAllowed())
        return;
    // Shown without waiting for OK: every page shares one renderer, and an
    // alert that waited would hold all of them, the run's hidden pages too.
    // An alert answers nothing, so the page loses nothing by going on.
    QWidget* view = QWebEngineView::forPage(this);
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("JavaScript Alert - %1").arg(origin.host()),
                                message, QMessageBox::Ok, view != nullptr ? view->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

bool AutomationPage::javaScriptConfirm(const QUrl& origin, const QString& message)
{
    return dialogsAllowed() && QWebEnginePage::javaScriptConfirm(origin, message);
}

bool AutomationPage::javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                                      QString* result)
{
    return dialogsAllowed() && QWebEnginePage::javaScriptPrompt(origin, message, defaultValue, result);
}

DocumentView::DocumentView(bool showsDialogs, QWidget* parent)
    : QWebEngineView(parent), page_(new AutomationPage(sharedBrowserProfile(), showsDialogs, this))
{
    setWindowClassName(this, QByteArray(kBrowserDocumentWindowClass.data(),
                                        static_cast<qsizetype>(kBrowserDocumentWindowClass.size())));
    setPage(page_);
    setWindowDocument(this, [this] { return page_->automation()->document(); });
}

BrowserControl::BrowserControl(QWidget* parent, bool showsDialogs)
    : QWidget(parent), view_(new DocumentView(showsDialogs, this))
{
    // The control's window is the platform's handle of this widget (see
    // windowHandleOf), not a toolkit-native child window: a native child
    // around the engine's view leaves the rest of the window unpainted where
    // no OpenGL is at hand.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(view_, &QWebEngineView::loadFinished, this, &BrowserControl::loadFinished);
    connect(view_->page(), &QWebEnginePage::loadingChanged, this, &BrowserControl::followLoading);
    // A renderer that dies while a page loads ends that load: it failed.
    connect(view_->page(), &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (status_.state == LoadStatus::State::Loading)
            status_ = {LoadStatus::State::Failed, utf8ToGbk("页面进程意外退出")};
        if (read_.state == HtmlRead::State::Reading)
            read_ = {HtmlRead::State::Unreadable, {}};
        started_ = awaitingStart_ = false;
    });
}

void BrowserControl::leavePagesUnlaidOut() { WebEngineAutomation::installNoLayoutStyle(page()); }

void BrowserControl::navigate(const Text& address)
{
    status_ = {LoadStatus::State::Loading, {}};
    read_ = {};
    ++readNumber_;
    awaitingStart_ = true;
    started_ = false;
    view_->load(addressUrl(address));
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
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        status_ = {LoadStatus::State::Loaded, {}};
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        status_ = {LoadStatus::State::Failed,
                   loadFailureReason(info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain,
                                     info.errorCode(), utf8ToGbk(info.errorString().toStdString()))};
        break;
    default: // stopped
        status_ = {LoadStatus::State::Failed, utf8ToGbk("加载被中止")};
        break;
    }
}

Text loadFailureReason(bool httpStatus, int code, const Text& engineWords)
{
    if (httpStatus)
        return "HTTP " + std::to_string(code);
    // A renderer that died mid-load says nothing: the log must still say why.
    if (engineWords.empty())
        return utf8ToGbk("页面加载失败（错误 " + std::to_string(code) + "）");
    return engineWords;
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
    view_->stop();
}

Text BrowserControl::pageTitle() const { return utf8ToGbk(page()->title().toStdString()); }

// As the address bar would show it: percent-escapes as sent.
Text BrowserControl::pageAddress() const { return page()->url().toString(QUrl::FullyEncoded).toStdString(); }

void BrowserControl::beginHtmlRead()
{
    read_ = {HtmlRead::State::Reading, {}};
    const unsigned number = ++readNumber_;
    QPointer<BrowserControl> self(this);
    view_->automationPage()->automation()->readDocumentHtml([self, number](std::optional<Text> html) {
        if (!self || self->readNumber_ != number)
            return;
        self->read_ = html ? HtmlRead{HtmlRead::State::Read, std::move(*html)} : HtmlRead{HtmlRead::State::Unreadable, {}};
    });
}

AutoObject BrowserControl::document() const { return view_->automationPage()->automation()->document(); }

WindowHandle BrowserControl::nativeWindow() const { return windowHandleOf(const_cast<BrowserControl*>(this)); }
