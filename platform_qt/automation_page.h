#pragma once
// The engine's page as the program uses it: the Automation bridge's
// scripts, and page dialogs that never block a waiting call.

#include <QWebEnginePage>
#include <memory>

class WebEngineAutomation;

class AutomationPage final : public QWebEnginePage {
    Q_OBJECT
public:
    AutomationPage(QWebEngineProfile* profile, bool showsDialogs, QObject* parent = nullptr);
    ~AutomationPage() override;
    const std::shared_ptr<WebEngineAutomation>& automation() const { return automation_; }

protected:
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override;

private:
    bool dialogsAllowed() const;
    std::shared_ptr<WebEngineAutomation> automation_;
    bool showsDialogs_;
};
