/*
 * Gives Qt widgets numeric window handles, so that code holding only a handle can walk from a
 * browser control to its document view and reach the page's automation object. windowHandleOf
 * makes a handle on first request and keeps it both on the widget and in a registry, where the
 * lookup functions find the widget again. The page and view classes tie each page to its
 * automation and the shared profile; the control wraps a view and loads addresses into it. The
 * registry has no lock, so all of this belongs on the GUI thread.
 */
#include "browser_control.h"

#include <QHash>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/browser_environment.h"
#include "platform/web_engine_automation.h"

namespace {

constexpr const char* kWindowClassProperty = "bulkrateWindowClass";
constexpr const char* kWindowHandleProperty = "bulkrateWindowHandle";

QHash<WindowHandle, QPointer<QWidget>>& handleRegistry()
{
    static QHash<WindowHandle, QPointer<QWidget>> registry;
    return registry;
}

// A null `previous` gives the first child widget, otherwise the one right after it. With children
// layout, A, B and `previous` A, the layout is skipped, A sets `passed` and B is returned. A
// `previous` that is not a child of `parent` gives null.
QWidget* childAfter(QWidget* parent, QWidget* previous)
{
    bool passed = previous == nullptr;
    for (QObject* child : parent->children()) {
        if (!child->isWidgetType())
            continue;
        if (passed)
            return static_cast<QWidget*>(child);
        passed = child == previous;
    }
    return nullptr;
}

} // namespace

WindowHandle windowHandleOf(QWidget* widget)
{
    if (widget == nullptr)
        return 0;
    const QVariant known = widget->property(kWindowHandleProperty);
    if (known.isValid())
        return known.toULongLong();
    // Numbers only go up (0x10000, then 0x10001), so a handle that outlives its widget finds
    // nothing instead of a newer widget.
    static WindowHandle next = 0x10000;
    const WindowHandle handle = next++;
    widget->setProperty(kWindowHandleProperty, QVariant::fromValue<qulonglong>(handle));
    handleRegistry().insert(handle, widget);
    // Captures the number, not the widget, which is already being torn down when the signal fires.
    QObject::connect(widget, &QObject::destroyed, [handle] { handleRegistry().remove(handle); });
    return handle;
}

QWidget* widgetOfWindowHandle(WindowHandle handle) { return handleRegistry().value(handle); }

void setWindowClassName(QWidget* widget, const QByteArray& className)
{
    widget->setProperty(kWindowClassProperty, className);
}

WindowHandle firstChildWindow(WindowHandle parent)
{
    QWidget* widget = widgetOfWindowHandle(parent);
    return widget ? windowHandleOf(childAfter(widget, nullptr)) : 0;
}

WindowHandle nextChildWindow(WindowHandle parent, WindowHandle previous)
{
    QWidget* widget = widgetOfWindowHandle(parent);
    QWidget* after = widgetOfWindowHandle(previous);
    // An unknown `previous` has to end the walk here: passed on as null, it would make childAfter
    // start again at the first child.
    if (widget == nullptr || after == nullptr)
        return 0;
    return windowHandleOf(childAfter(widget, after));
}

Text windowClassName(WindowHandle window)
{
    QWidget* widget = widgetOfWindowHandle(window);
    if (widget == nullptr)
        return {};
    const QVariant own = widget->property(kWindowClassProperty);
    return own.isValid() ? Text(own.toByteArray().toStdString()) : Text(widget->metaObject()->className());
}

AutoObject browserWindowDocument(WindowHandle window)
{
    // The cast gives null for a null widget too, so an unknown handle and a window of another kind
    // both end in an empty object.
    auto* view = qobject_cast<DocumentView*>(widgetOfWindowHandle(window));
    if (view == nullptr)
        return {};
    return view->automationPage()->automation()->document();
}

QUrl addressUrl(const Text& address)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(address.size()));
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : address) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes are escaped as they stand, so GBK text stays GBK in the URL: 0xD6 0xD0 becomes
        // %D6%D0, and a space %20. A percent sign passes unchanged, which keeps escapes already in
        // the address.
        if (b <= 0x20 || b >= 0x7F) {
            bytes.append('%').append(hex[b >> 4]).append(hex[b & 0x0F]);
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
    if (dialogsAllowed())
        QWebEnginePage::javaScriptAlert(origin, message);
}

bool AutomationPage::javaScriptConfirm(const QUrl& origin, const QString& message)
{
    // A suppressed confirm answers false, as if cancelled.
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
}

void BrowserControl::navigate(const Text& address) { view_->load(addressUrl(address)); }

// The cast is needed because the first request stores the new handle on the widget.
WindowHandle BrowserControl::nativeWindow() const { return windowHandleOf(const_cast<BrowserControl*>(this)); }
