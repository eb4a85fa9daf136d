#include "document_view.h"

#include "platform_qt/browser_environment.h"
#include "platform_qt/web_engine_automation.h"
#include "platform_qt/widget_window_tree.h"

DocumentView::DocumentView(bool showsDialogs, QWidget* parent)
    : QWebEngineView(parent), page_(new AutomationPage(sharedBrowserProfile(), showsDialogs, this))
{
    setWindowClassName(this, QByteArray(kBrowserDocumentWindowClass.data(),
                                        static_cast<qsizetype>(kBrowserDocumentWindowClass.size())));
    setPage(page_);
    setWindowDocument(this, [this] { return page_->automation()->document(); });
}
