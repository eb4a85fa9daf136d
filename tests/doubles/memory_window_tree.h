#pragma once
// A window tree described in memory: windows with a class name, children in
// the order they were added, and the document a browser window shows.

#include <map>
#include <vector>

#include "platform/window_tree.h"

class MemoryWindowTree final : public WindowTree {
public:
    // A new window below `parent` (0: a top-level window).
    WindowHandle add(WindowHandle parent, Text className, AutoObject document = {})
    {
        const WindowHandle handle = next_++;
        windows_[handle] = Window{std::move(className), std::move(document), {}};
        if (parent != 0)
            windows_[parent].children.push_back(handle);
        return handle;
    }
    // A browser's document window below `parent`, showing `document`.
    WindowHandle addDocument(WindowHandle parent, AutoObject document = {})
    {
        return add(parent, Text(kBrowserDocumentWindowClass), std::move(document));
    }
    void showDocument(WindowHandle window, AutoObject document) { windows_[window].document = std::move(document); }

    WindowHandle firstChild(WindowHandle parent) const override
    {
        const auto it = windows_.find(parent);
        return it == windows_.end() || it->second.children.empty() ? 0 : it->second.children.front();
    }
    WindowHandle nextChild(WindowHandle parent, WindowHandle previous) const override
    {
        const auto it = windows_.find(parent);
        if (it == windows_.end())
            return 0;
        const auto& children = it->second.children;
        for (std::size_t i = 0; i + 1 < children.size(); ++i)
            if (children[i] == previous)
                return children[i + 1];
        return 0;
    }
    Text className(WindowHandle window) const override
    {
        const auto it = windows_.find(window);
        return it == windows_.end() ? Text{} : it->second.className;
    }
    AutoObject document(WindowHandle window) const override
    {
        const auto it = windows_.find(window);
        return it == windows_.end() ? AutoObject{} : it->second.document;
    }

private:
    struct Window {
        Text className;
        AutoObject document;
        std::vector<WindowHandle> children;
    };
    std::map<WindowHandle, Window> windows_;
    WindowHandle next_ = 0x100;
};
