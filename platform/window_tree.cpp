/*
 * Forwards window queries to the one installed tree; with none installed the answers are 0 or
 * empty, so a walk over children ends at once. The tree is not owned here and must outlive its
 * installation.
 */
#include "window_tree.h"

namespace {

const WindowTree* installed = nullptr;

} // namespace

void installWindowTree(const WindowTree* tree) { installed = tree; }

const WindowTree* installedWindowTree() { return installed; }

WindowHandle firstChildWindow(WindowHandle parent) { return installed ? installed->firstChild(parent) : 0; }

WindowHandle nextChildWindow(WindowHandle parent, WindowHandle previous)
{
    return installed ? installed->nextChild(parent, previous) : 0;
}

Text windowClassName(WindowHandle window) { return installed ? installed->className(window) : Text{}; }

AutoObject browserWindowDocument(WindowHandle window) { return installed ? installed->document(window) : AutoObject{}; }
