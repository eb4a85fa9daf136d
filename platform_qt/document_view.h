#pragma once
// The view that shows a document; its window reports the browser document
// window class.

#include <QWebEngineView>

#include "platform_qt/automation_page.h"

class DocumentView final : public QWebEngineView {
    Q_OBJECT
public:
    DocumentView(bool showsDialogs, QWidget* parent);
    AutomationPage* automationPage() const { return page_; }

protected:
    // The engine's menu, without what does nothing here.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    AutomationPage* page_;
};

// Whether the browser's right-click menu offers `action`. The program opens
// no second window or tab, keeps no downloads and has no source or
// developer view: those entries would do nothing.
bool browserMenuOffers(QWebEnginePage::WebAction action);
