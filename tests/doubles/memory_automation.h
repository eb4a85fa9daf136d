#pragma once
// An Automation peer in memory: a small object model that AutoObject binds
// to as it binds to a page. Objects have named properties and methods;
// collections have "length" and "item". Names resolve as on a page: the
// exact member first, then the one that differs only in letter case. Page
// operations and the run are tested on a described document this way, fast
// and without the browser engine; the engine's tests stay the proof of the
// real bridge.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/auto_object.h"

class MemoryAutomation final : public AutomationPeer, public std::enable_shared_from_this<MemoryAutomation> {
public:
    using Id = std::int64_t;
    // A method gets its arguments; objects in them and in its result are
    // this model's own (see handleOf and idOf).
    using Method = std::function<AutoVariant(const std::vector<AutoVariant>& arguments)>;

    static std::shared_ptr<MemoryAutomation> create() { return std::shared_ptr<MemoryAutomation>(new MemoryAutomation); }

    Id newObject();
    // "length" and "item(i)" from 0, nothing beyond; "item" without an
    // argument gives the first, as a page's collections do.
    Id newCollection(const std::vector<Id>& items);

    void setValue(Id object, const std::string& name, AutoVariant value);
    void setObject(Id object, const std::string& name, Id child);
    void setMethod(Id object, const std::string& name, Method method);
    // The value a property holds now (empty for an object or a method).
    AutoVariant value(Id object, const std::string& name) const;

    // A new reference to `object` for the program, as a page hands one out.
    AutoObject handleOf(Id object);
    // The object an AutoObject of this model refers to, or 0.
    Id idOf(const AutoObject& object) const;
    // References the program holds now: every one it was given and has not
    // released.
    std::size_t handleCount() const { return handles_.size(); }

    Result get(const AutoHandle& object, std::string_view name, const std::vector<AutoVariant>& arguments) override;
    bool put(const AutoHandle& object, std::string_view name, const AutoVariant& value) override;
    Result call(const AutoHandle& object, std::string_view name, const std::vector<AutoVariant>& arguments) override;
    void release(const AutoHandle& object) override { handles_.erase(object.id); }

private:
    MemoryAutomation() = default;

    struct ObjectRef {
        Id id;
    };
    using Member = std::variant<AutoVariant, ObjectRef, Method>;
    using Members = std::map<std::string, Member>;

    const Member* resolve(Id object, std::string_view name) const;
    AutoVariant crossing(const Member& member);

    std::map<Id, Members> objects_;
    std::map<std::int64_t, Id> handles_; // handle -> object
    Id nextObject_ = 1;
    std::int64_t nextHandle_ = 1;
};
