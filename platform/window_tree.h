#pragma once
// The window tree as the page layer sees it: a native window handle per
// control, its children in a fixed order, a class name per window, and the
// document shown by a browser's document window.

#include <cstdint>
#include <string_view>

#include "platform/auto_object.h"
#include "platform/controls.h"
#include "text/text.h"


// The class name the window showing a browser's document reports.
inline constexpr std::string_view kBrowserDocumentWindowClass = "BulkrateWebDocument";

// The windows of the program as the page layer walks them. The Qt side
// installs its own tree when it hands out its first window handle; a test
// may install one described in memory (tests/doubles/memory_window_tree.h).
class WindowTree {
public:
    virtual ~WindowTree() = default;
    virtual WindowHandle firstChild(WindowHandle parent) const = 0;
    virtual WindowHandle nextChild(WindowHandle parent, WindowHandle previous) const = 0;
    virtual Text className(WindowHandle window) const = 0;
    virtual AutoObject document(WindowHandle window) const = 0;
};

// The tree the functions below walk; nullptr: no windows at all.
void installWindowTree(const WindowTree* tree);
const WindowTree* installedWindowTree();

// The first child of `parent`, or the child after `previous`; 0 at the end.
WindowHandle firstChildWindow(WindowHandle parent);
WindowHandle nextChildWindow(WindowHandle parent, WindowHandle previous);

// "" for a window that does not exist (any more).
Text windowClassName(WindowHandle window);

// The document that the browser document window `window` shows; empty when
// it is no such window or its page does not answer within about a second.
AutoObject browserWindowDocument(WindowHandle window);
