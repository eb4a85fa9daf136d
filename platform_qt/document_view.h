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

private:
    AutomationPage* page_;
};
