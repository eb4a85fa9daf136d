#pragma once
// A document described in a few lines, held by the in-memory Automation
// peer: elements with a tag, attributes and text, and the document members
// the page object uses (documentElement with its HTML and text, lookups by
// id, name and tag, click()).

#include <string>
#include <vector>

#include "doubles/memory_automation.h"
#include "text/text.h"

struct DescribedElement {
    std::string tag; // lower case, as the page gives it
    std::vector<std::pair<std::string, Text>> attributes; // id, name, type, value, href, src ...
    Text innerText;
};

class DescribedDocument {
public:
    DescribedDocument(Text outerHtml, std::vector<DescribedElement> elements)
        : peer_(MemoryAutomation::create()), html_(std::move(outerHtml))
    {
        using Id = MemoryAutomation::Id;
        document_ = peer_->newObject();
        const Id root = peer_->newObject();
        peer_->setValue(root, "outerHTML", AutoVariant(html_));
        peer_->setObject(document_, "documentElement", root);
        for (const DescribedElement& element : elements) {
            const Id id = peer_->newObject();
            for (const auto& [name, value] : element.attributes)
                peer_->setValue(id, name, AutoVariant(value));
            peer_->setValue(id, "tagName", AutoVariant(Text(element.tag)));
            peer_->setValue(id, "innerText", AutoVariant(element.innerText));
            const std::size_t index = ids_.size();
            peer_->setMethod(id, "click", [this, index](const std::vector<AutoVariant>&) {
                clicked.push_back(index);
                return AutoVariant();
            });
            ids_.push_back(id);
            elements_.push_back(element);
        }
        auto matching = [this](auto keep) {
            std::vector<Id> found;
            for (std::size_t i = 0; i < ids_.size(); ++i)
                if (keep(i))
                    found.push_back(ids_[i]);
            return found;
        };
        auto attribute = [this](std::size_t i, const std::string& name) { return peer_->value(ids_[i], name).text(); };
        peer_->setMethod(document_, "getElementById", [=, this](const std::vector<AutoVariant>& a) -> AutoVariant {
            const auto found = matching([&](std::size_t i) { return !a.empty() && attribute(i, "id") == a[0].text(); });
            return found.empty() ? AutoVariant() : AutoVariant(peer_->handleOf(found.front()));
        });
        peer_->setMethod(document_, "getElementsByName", [=, this](const std::vector<AutoVariant>& a) {
            return AutoVariant(peer_->handleOf(peer_->newCollection(
                matching([&](std::size_t i) { return !a.empty() && attribute(i, "name") == a[0].text(); }))));
        });
        peer_->setMethod(document_, "getElementsByTagName", [=, this](const std::vector<AutoVariant>& a) {
            return AutoVariant(peer_->handleOf(peer_->newCollection(
                matching([&](std::size_t i) { return !a.empty() && elements_[i].tag == a[0].text(); }))));
        });
    }

    AutoObject document() { return peer_->handleOf(document_); }
    MemoryAutomation::Id documentId() const { return document_; }
    MemoryAutomation& peer() { return *peer_; }
    // An attribute of element `index` as it stands now.
    Text attribute(std::size_t index, const std::string& name) const { return peer_->value(ids_[index], name).text(); }

    std::vector<std::size_t> clicked; // indexes of the clicked elements, in order

private:
    std::shared_ptr<MemoryAutomation> peer_;
    Text html_;
    MemoryAutomation::Id document_ = 0;
    std::vector<MemoryAutomation::Id> ids_;
    std::vector<DescribedElement> elements_;
};
