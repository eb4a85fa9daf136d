#include "automation_page.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform_qt/web_engine_automation.h"

namespace {

// A page's dialog names the site that asks, so it is not taken for the
// program's own.
QString pageDialogTitle(const QUrl& origin) { return QString::fromUtf8("网页消息 - %1").arg(origin.host()); }

} // namespace

AutomationPage::AutomationPage(QWebEngineProfile* profile, bool showsDialogs, QObject* parent)
    : QWebEnginePage(profile, parent), automation_(WebEngineAutomation::create(this)), showsDialogs_(showsDialogs)
{
    WebEngineAutomation::installPageScripts(this);
    // A failed load shows an empty page, never the engine's own error page
    // (in English, naming the engine's internals); the failure itself still
    // reaches loadStatus(), and the window shows a page of its own.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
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
    auto* box = new QMessageBox(QMessageBox::Information, pageDialogTitle(origin), message, QMessageBox::Ok,
                                view != nullptr ? view->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

// The engine's own confirm and prompt boxes are titled in English; these
// ask the same, titled as the alert is.
bool AutomationPage::javaScriptConfirm(const QUrl& origin, const QString& message)
{
    if (!dialogsAllowed())
        return false;
    QWidget* view = QWebEngineView::forPage(this);
    return QMessageBox::question(view, pageDialogTitle(origin), message, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

bool AutomationPage::javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                                      QString* result)
{
    if (!dialogsAllowed())
        return false;
    bool answered = false;
    const QString text = QInputDialog::getText(QWebEngineView::forPage(this), pageDialogTitle(origin), message,
                                               QLineEdit::Normal, defaultValue, &answered);
    if (answered && result != nullptr)
        *result = text;
    return answered;
}
