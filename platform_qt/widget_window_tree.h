#pragma once
// The window tree of the program's Qt widgets: a widget's window handle is
// made on first request and kept for its life; its children are its child
// widgets in their order; a browser's document view reports the browser
// document window class and gives its page's document.

#include <QByteArray>
#include <QWidget>

#include "platform/window_tree.h"

class QtWindowTree final : public WindowTree {
public:
    WindowHandle firstChild(WindowHandle parent) const override;
    WindowHandle nextChild(WindowHandle parent, WindowHandle previous) const override;
    Text className(WindowHandle window) const override;
    AutoObject document(WindowHandle window) const override;
};

// The handle of a widget, made on first request and kept for its life. The
// first handle made installs the Qt window tree.
WindowHandle windowHandleOf(QWidget* widget);
QWidget* widgetOfWindowHandle(WindowHandle handle);

// Gives `widget` the class name its window reports (a widget's class name
// is otherwise its type's name).
void setWindowClassName(QWidget* widget, const QByteArray& className);

// Makes `widget`'s window give the document that `document` returns (the
// browser's view registers its page's document here, so the tree needs to
// know nothing of browsers).
void setWindowDocument(QWidget* widget, std::function<AutoObject()> document);
