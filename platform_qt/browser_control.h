#pragma once
// A browser control: a widget with a window handle of its own (see
// windowHandleOf) holding the engine's view. Every control shares the one
// browser profile.

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <QPointer>
#include <memory>
#include <optional>

#include "platform/controls.h"
#include "platform_qt/widget_window_tree.h"

class WebEngineAutomation;

// The page: the Automation bridge's scripts, and page dialogs that never
// block a waiting call.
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

// The view that shows a document; its window reports the browser document
// window class.
class DocumentView final : public QWebEngineView {
    Q_OBJECT
public:
    DocumentView(bool showsDialogs, QWidget* parent);
    AutomationPage* automationPage() const { return page_; }

private:
    AutomationPage* page_;
};

class BrowserControl final : public QWidget, public Browser {
    Q_OBJECT
public:
    // A browser that shows its pages in a view. Hidden controls keep page
    // dialogs to themselves.
    explicit BrowserControl(QWidget* parent = nullptr, bool showsDialogs = true);

    // What becomes of the page of a browser the program only reads.
    enum class PageLife {
        Kept,                // made by the first navigation, kept from then on
        ReleasedWhenAnswered // made by each navigation, let go once its load has ended
    };
    // A browser the program only reads: no view, its page made when a
    // navigation needs one and never laid out (see leavePagesUnlaidOut),
    // page dialogs kept to itself. Its window still reports the browser
    // document window class and gives the page's document, while it has one.
    // A page with a view costs the program and the renderer a megabyte or
    // two more than one without; a page let go costs nothing.
    static BrowserControl* withoutView(QWidget* parent, PageLife life);

    // Starts loading and returns at once. Bytes outside printable ASCII are
    // sent percent-encoded as they are, so GBK reaches the site unchanged.
    void navigate(const Text& address) override;
    WindowHandle nativeWindow() const override;
    LoadStatus loadStatus() const override { return status_; }
    void stop(const Text& problem) override;
    Text pageTitle() const override;
    Text pageAddress() const override;
    PageForms pageForms() const override;
    void beginHtmlRead() override;
    HtmlRead htmlRead() const override { return read_; }

    // The control's pages are read by the program and never shown: from
    // the next document on they are not laid out. Laying out one long line
    // costs the engine about a hundred bytes a character (a 5 MB title took
    // the renderer past 600 MB); reading the markup needs no layout.
    void leavePagesUnlaidOut();

    // The view, or nullptr for a browser without one.
    DocumentView* view() const { return view_; }
    // The page, or nullptr while a browser without a view has none.
    QWebEnginePage* page() const { return page_; }
    // The window that shows the document: the view, or a bare widget of
    // the same class for a browser without one.
    QWidget* documentWindow() const { return documentWindow_; }

signals:
    void loadFinished(bool ok);

private:
    BrowserControl(QWidget* parent, PageLife life);
    void followPage();
    void makePage();
    void releasePage();
    void followLoading(const QWebEngineLoadingInfo& info);
    void settleOnceFormsAreKnown(LoadStatus ended);

    DocumentView* view_ = nullptr;
    QPointer<AutomationPage> page_;
    QWidget* documentWindow_ = nullptr;
    std::optional<PageLife> pageLife_; // browsers without a view
    bool pagesUnlaidOut_ = false;
    LoadStatus status_;
    HtmlRead read_;
    // The title and address of the latest load's page as it ended: a page
    // let go once it answered still tells what it was.
    Text answeredTitle_;
    Text answeredAddress_;
    PageForms forms_;
    // A read's answer counts only for the read it belongs to.
    unsigned readNumber_ = 0;
    // The engine says nothing more of a navigation that a later one
    // replaced, so the first load that starts after navigate() is its own.
    bool awaitingStart_ = false;
    bool started_ = false;
};

// Why a load failed, as the log says it: "HTTP 500", the engine's words, or
// the error number when the engine gives no words.
Text loadFailureReason(bool httpStatus, int code, const Text& engineWords);

// The address a Text names, byte for byte.
QUrl addressUrl(const Text& address);
