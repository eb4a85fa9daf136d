#pragma once
// The list browser of a run, in memory: a browser control's window with the
// window of its document below it, in a window tree described in memory and
// installed for the page layer. What the browser shows is a document
// described by the test, held by the in-memory Automation peer, so the run's
// real page object reads it as it reads a page in the engine.

#include <memory>
#include <optional>

#include "described_document.h"
#include "doubles/memory_window_tree.h"

class ListWindows {
public:
    ListWindows()
    {
        installWindowTree(&tree_);
        control_ = tree_.add(0, "BrowserControl");
        view_ = tree_.addDocument(control_);
    }
    ~ListWindows() { installWindowTree(nullptr); }
    ListWindows(const ListWindows&) = delete;
    ListWindows& operator=(const ListWindows&) = delete;

    WindowHandle control() const { return control_; }
    // The document the browser shows now.
    AutoObject document() const { return tree_.document(view_); }

    // The page the browser shows from now on: its HTML as the browser writes
    // it out, and the page's "total" field when it has one.
    void show(const Text& html, const std::optional<Text>& total)
    {
        std::vector<DescribedElement> elements;
        if (total)
            elements.push_back({"input", {{"id", "total"}, {"type", "hidden"}, {"value", *total}}, ""});
        document_ = std::make_unique<DescribedDocument>(html, elements);
        tree_.showDocument(view_, document_->document());
    }
    // A page whose text cannot be read (it answers nothing).
    void showUnreadable()
    {
        document_ = std::make_unique<DescribedDocument>(Text{}, std::vector<DescribedElement>{});
        document_->peer().setValue(document_->documentId(), "documentElement", AutoVariant());
        tree_.showDocument(view_, document_->document());
    }

private:
    MemoryWindowTree tree_;
    WindowHandle control_ = 0;
    WindowHandle view_ = 0;
    std::unique_ptr<DescribedDocument> document_;
};
