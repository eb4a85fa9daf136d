/*
 * Shows a document in a web view on the shared browser profile and trims the engine's context
 * menu. The constructor gives the view its own page, then registers a window class name and a way
 * to reach the page's document. On a right click the standard menu is built, filtered through
 * browserMenuOffers(), tidied and shown.
 */
#include "document_view.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "platform_qt/browser_environment.h"
#include "platform_qt/web_engine_automation.h"
#include "platform_qt/widget_window_tree.h"

namespace {

// Separators left at either end or next to each other once entries went.
void tidySeparators(QMenu& menu)
{
    // Holds the last entry kept. With separator, Back, separator, separator, Copy, separator, the
    // loop drops the first and the third separator; the last one goes after it.
    QAction* previous = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() && (previous == nullptr || previous->isSeparator()))
            menu.removeAction(action);
        else
            previous = action;
    }
    if (previous != nullptr && previous->isSeparator())
        menu.removeAction(previous);
}

} // namespace

bool browserMenuOffers(QWebEnginePage::WebAction action)
{
    switch (action) {
    case QWebEnginePage::OpenLinkInNewWindow:
    case QWebEnginePage::OpenLinkInNewTab:
    case QWebEnginePage::OpenLinkInNewBackgroundTab:
    case QWebEnginePage::DownloadLinkToDisk:
    case QWebEnginePage::DownloadImageToDisk:
    case QWebEnginePage::DownloadMediaToDisk:
    case QWebEnginePage::SavePage:
    case QWebEnginePage::ViewSource:
    case QWebEnginePage::InspectElement:
        return false;
    default:
        return true;
    }
}

DocumentView::DocumentView(bool showsDialogs, QWidget* parent)
    : QWebEngineView(parent), page_(new AutomationPage(sharedBrowserProfile(), showsDialogs, this))
{
    setWindowClassName(this, QByteArray(kBrowserDocumentWindowClass.data(),
                                        static_cast<qsizetype>(kBrowserDocumentWindowClass.size())));
    setPage(page_);
    setWindowDocument(this, [this] { return page_->automation()->document(); });
}

void DocumentView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(); // deletes itself once closed
    if (menu == nullptr)
        return;
    // The menu holds the page's own action objects, so they can be found and removed by pointer;
    // they stay alive with the page.
    for (int action = 0; action < QWebEnginePage::WebActionCount; ++action) {
        const auto webAction = static_cast<QWebEnginePage::WebAction>(action);
        if (!browserMenuOffers(webAction))
            menu->removeAction(page_->action(webAction));
    }
    tidySeparators(*menu);
    if (menu->isEmpty()) {
        // A menu that is never shown is never closed, so it would not delete itself.
        menu->deleteLater();
        return;
    }
    menu->popup(event->globalPos());
}
