/*
 * Gives Qt widgets numeric window handles and lets the page layer walk them as a window tree. A
 * handle is stored on its widget as a property and mapped back through a registry; tree calls turn
 * handles into widgets, look there, and hand out handles for what they find. Both registries drop
 * their entry when the widget is destroyed, and a handle of 0 means no window.
 */
#include "widget_window_tree.h"

#include <QHash>
#include <QPointer>


namespace {

constexpr const char* kWindowClassProperty = "bulkrateWindowClass";
constexpr const char* kWindowHandleProperty = "bulkrateWindowHandle";

QHash<const QWidget*, std::function<AutoObject()>>& documentRegistry()
{
    static QHash<const QWidget*, std::function<AutoObject()>> registry;
    return registry;
}

QHash<WindowHandle, QPointer<QWidget>>& handleRegistry()
{
    static QHash<WindowHandle, QPointer<QWidget>> registry;
    return registry;
}

// With no previous widget the first child widget is returned. For children A, a layout and B,
// asking after A skips the layout and gives B. A previous widget that is not among the children
// gives null.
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
    // The program's windows are these: the page layer walks them from now on.
    static const QtWindowTree tree;
    // A tree that was installed earlier stays in place.
    if (installedWindowTree() == nullptr)
        installWindowTree(&tree);
    // Counts up only, so a handle is not given again after its widget dies, and 0 stays free to
    // mean none.
    static WindowHandle next = 0x10000;
    const WindowHandle handle = next++;
    widget->setProperty(kWindowHandleProperty, QVariant::fromValue<qulonglong>(handle));
    handleRegistry().insert(handle, widget);
    // Captures the number, not the widget, which is already being torn down when this runs.
    QObject::connect(widget, &QObject::destroyed, [handle] { handleRegistry().remove(handle); });
    return handle;
}

// An unknown handle yields an empty QPointer, so the result is null.
QWidget* widgetOfWindowHandle(WindowHandle handle) { return handleRegistry().value(handle); }

void setWindowClassName(QWidget* widget, const QByteArray& className)
{
    widget->setProperty(kWindowClassProperty, className);
}

// Registering a widget again replaces its function. The function runs at each request, so the
// document is fetched anew.
void setWindowDocument(QWidget* widget, std::function<AutoObject()> document)
{
    documentRegistry().insert(widget, std::move(document));
    QObject::connect(widget, &QObject::destroyed, [widget] { documentRegistry().remove(widget); });
}

WindowHandle QtWindowTree::firstChild(WindowHandle parent) const
{
    QWidget* widget = widgetOfWindowHandle(parent);
    return widget ? windowHandleOf(childAfter(widget, nullptr)) : 0;
}

WindowHandle QtWindowTree::nextChild(WindowHandle parent, WindowHandle previous) const
{
    QWidget* widget = widgetOfWindowHandle(parent);
    QWidget* after = widgetOfWindowHandle(previous);
    // A null previous would make childAfter start over at the first child, and a walk whose widget
    // vanished midway might never end.
    if (widget == nullptr || after == nullptr)
        return 0;
    return windowHandleOf(childAfter(widget, after));
}

Text QtWindowTree::className(WindowHandle window) const
{
    QWidget* widget = widgetOfWindowHandle(window);
    if (widget == nullptr)
        return {};
    const QVariant own = widget->property(kWindowClassProperty);
    return own.isValid() ? Text(own.toByteArray().toStdString()) : Text(widget->metaObject()->className());
}

AutoObject QtWindowTree::document(WindowHandle window) const
{
    // An empty function is refused too, because calling it would throw.
    const auto source = documentRegistry().find(widgetOfWindowHandle(window));
    if (source == documentRegistry().end() || !*source)
        return {};
    return (*source)();
}

