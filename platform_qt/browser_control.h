#pragma once
// A browser control: a widget with a window handle of its own (see
// windowHandleOf) holding the engine's view. Every control shares the one
// browser profile.

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "platform/controls.h"
#include "platform_qt/automation_page.h"
#include "platform_qt/document_view.h"
#include "platform_qt/widget_window_tree.h"

class QWebEngineLoadingInfo;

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
    Text answerText() const override;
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

    // The address of the page shown now, as the engine holds it; empty
    // while there is no page.
    QUrl shownAddress() const;
    // Loads the page shown again (a browser with a page only).
    void reload();

signals:
    void loadFinished(bool ok);
    // Of every load of the page, the page's own ones too (a link followed,
    // a redirect), not only of navigate(): the page has been shown, or the
    // site at `address` was not reached at all (no connection, no such
    // host, a refused or broken connection). An answer with an HTTP error
    // status is the site's own page, and a load replaced by another one is
    // neither.
    void pageShown();
    void siteNotReached(const QString& address, int engineErrorCode);

private:
    BrowserControl(QWidget* parent, PageLife life);
    void followPage();
    void makePage();
    void releasePage();
    void followLoading(const QWebEngineLoadingInfo& info);
    void settleOnceFormsAreKnown(LoadStatus ended);
    void tellLoadEnd(const QWebEngineLoadingInfo& info);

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
    Text answerText_;
    // A read's answer counts only for the read it belongs to.
    unsigned readNumber_ = 0;
    // The engine says nothing more of a navigation that a later one
    // replaced, so the first load that starts after navigate() is its own.
    bool awaitingStart_ = false;
    bool started_ = false;
};

// The address a Text names, byte for byte.
QUrl addressUrl(const Text& address);
