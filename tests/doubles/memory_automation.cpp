/*
 * Keeps a small object model in two maps, object id to named members and handle id to object id,
 * and answers property reads, writes and method calls from them. A test builds objects through the
 * setters; a request then arrives with a handle, which is mapped to its object before the name is
 * looked up. Objects leave the model only as fresh handles, so the handle map shows what is still
 * held. Ids start at 1, which leaves 0 to mean no object.
 */
#include "memory_automation.h"

#include <cmath>

namespace {

bool sameFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only; bytes of multi-byte characters must match exactly.
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace

MemoryAutomation::Id MemoryAutomation::newObject()
{
    const Id id = nextObject_++;
    objects_[id];
    return id;
}

MemoryAutomation::Id MemoryAutomation::newCollection(const std::vector<Id>& items)
{
    const Id id = newObject();
    setValue(id, "length", AutoVariant(static_cast<double>(items.size())));
    // The list is copied, so later changes to the caller's vector do not show and "length" stays
    // in step.
    setMethod(id, "item", [this, items](const std::vector<AutoVariant>& arguments) -> AutoVariant {
        const double at = arguments.empty() ? 0 : arguments.front().number();
        // Checked before the cast to an index: with two items, 1 gives the second, while -1, 2 and
        // 0.5 give an empty value.
        if (at < 0 || at >= static_cast<double>(items.size()) || std::floor(at) != at)
            return {};
        return AutoVariant(handleOf(items[static_cast<std::size_t>(at)]));
    });
    return id;
}

void MemoryAutomation::setValue(Id object, const std::string& name, AutoVariant value)
{
    objects_[object][name] = std::move(value);
}

void MemoryAutomation::setObject(Id object, const std::string& name, Id child)
{
    objects_[object][name] = ObjectRef{child};
}

void MemoryAutomation::setMethod(Id object, const std::string& name, Method method)
{
    objects_[object][name] = std::move(method);
}

AutoVariant MemoryAutomation::value(Id object, const std::string& name) const
{
    const Member* member = resolve(object, name);
    const AutoVariant* plain = member ? std::get_if<AutoVariant>(member) : nullptr;
    return plain ? *plain : AutoVariant{};
}

AutoObject MemoryAutomation::handleOf(Id object)
{
    auto handle = std::make_shared<AutoHandle>();
    // Needs the model to be owned by a shared_ptr, as create() ensures; otherwise the peer is
    // empty and idOf() returns 0.
    handle->peer = weak_from_this();
    // Two handles to one object get different ids, so releasing one leaves the other usable.
    handle->id = nextHandle_++;
    handles_[handle->id] = object;
    return AutoObject(std::move(handle));
}

MemoryAutomation::Id MemoryAutomation::idOf(const AutoObject& object) const
{
    // Each model numbers its handles from 1, so an id alone could match a foreign handle.
    if (object.isEmpty() || object.handle()->peer.lock().get() != this)
        return 0;
    const auto it = handles_.find(object.handle()->id);
    return it == handles_.end() ? 0 : it->second;
}

const MemoryAutomation::Member* MemoryAutomation::resolve(Id object, std::string_view name) const
{
    const auto found = objects_.find(object);
    if (found == objects_.end())
        return nullptr;
    if (const auto exact = found->second.find(std::string(name)); exact != found->second.end())
        return &exact->second;
    // Map order decides between several folded matches: with "FOo" and "Foo" present, "foo" finds
    // "FOo".
    for (const auto& [key, member] : found->second)
        if (sameFolded(key, name))
            return &member;
    return nullptr;
}

AutoVariant MemoryAutomation::crossing(const Member& member)
{
    if (const auto* plain = std::get_if<AutoVariant>(&member))
        return *plain;
    if (const auto* child = std::get_if<ObjectRef>(&member))
        return AutoVariant(handleOf(child->id));
    return {}; // a method read as a value
}

AutomationPeer::Result MemoryAutomation::get(const AutoHandle& object, std::string_view name,
                                             const std::vector<AutoVariant>& arguments)
{
    const auto held = handles_.find(object.id);
    const Member* member = held == handles_.end() ? nullptr : resolve(held->second, name);
    if (member == nullptr)
        return {false, {}};
    // Without arguments a method falls through to crossing() and reads as empty.
    if (const auto* method = std::get_if<Method>(member); method && !arguments.empty())
        return {false, (*method)(arguments)};
    if (const auto* child = std::get_if<ObjectRef>(member); child && !arguments.empty()) {
        // A collection read with an argument gives its member, as item() does.
        if (const Member* item = resolve(child->id, "item"))
            if (const auto* itemMethod = std::get_if<Method>(item))
                return {false, (*itemMethod)(arguments)};
    }
    return {false, crossing(*member)};
}

bool MemoryAutomation::put(const AutoHandle& object, std::string_view name, const AutoVariant& value)
{
    const auto held = handles_.find(object.id);
    if (held == handles_.end() || resolve(held->second, name) == nullptr)
        return false;
    // resolve() found it: the exact name, or else the first folded match.
    auto& members = objects_[held->second];
    auto it = members.find(std::string(name));
    // Must pick the same member as resolve(), or a read after the write would miss the new value.
    for (auto folded = members.begin(); it == members.end() && folded != members.end(); ++folded)
        if (sameFolded(folded->first, name))
            it = folded;
    // Replaces the member whatever it held, so a method or child object becomes a plain value.
    it->second = value;
    return true;
}

AutomationPeer::Result MemoryAutomation::call(const AutoHandle& object, std::string_view name,
                                              const std::vector<AutoVariant>& arguments)
{
    const auto held = handles_.find(object.id);
    const Member* member = held == handles_.end() ? nullptr : resolve(held->second, name);
    const auto* method = member ? std::get_if<Method>(member) : nullptr;
    if (method == nullptr)
        return {true, {}};
    return {false, (*method)(arguments)};
}
