#include "auto_object.h"

#include "text/text_services.h"

AutoHandle::~AutoHandle()
{
    if (auto owner = peer.lock())
        owner->release(*this);
}

AutoVariant::AutoVariant(Text text) : kind_(Kind::String), text_(std::move(text)) {}
AutoVariant::AutoVariant(const char* text) : kind_(Kind::String), text_(text) {}
AutoVariant::AutoVariant(double number) : kind_(Kind::Number), number_(number) {}
AutoVariant::AutoVariant(int number) : kind_(Kind::Number), number_(number) {}
AutoVariant::AutoVariant(bool boolean) : kind_(Kind::Boolean), number_(boolean ? -1 : 0) {}
AutoVariant::AutoVariant(AutoObject object)
    : kind_(object.isEmpty() ? Kind::Empty : Kind::Object), object_(object.handle())
{
}

Text AutoVariant::text() const
{
    switch (kind_) {
    case Kind::String: return text_;
    case Kind::Number:
    case Kind::Boolean: return numberToText(number_);
    default: return {};
    }
}

double AutoVariant::number() const
{
    switch (kind_) {
    case Kind::String: return textToNumber(text_);
    case Kind::Number:
    case Kind::Boolean: return number_;
    default: return 0;
    }
}

bool AutoVariant::boolean() const { return kind_ == Kind::String ? !text_.empty() : number() != 0; }

AutoObject AutoVariant::object() const { return AutoObject(object_); }

namespace {

AutomationPeer* peerOf(const std::shared_ptr<AutoHandle>& handle, std::shared_ptr<AutomationPeer>& keep)
{
    if (!handle)
        return nullptr;
    keep = handle->peer.lock();
    return keep.get();
}

std::vector<AutoVariant> argumentList(std::optional<AutoVariant> argument)
{
    std::vector<AutoVariant> list;
    if (argument)
        list.push_back(std::move(*argument));
    return list;
}

} // namespace

Text AutoObject::readText(std::string_view name, std::optional<AutoVariant> argument) const
{
    std::shared_ptr<AutomationPeer> keep;
    AutomationPeer* peer = peerOf(handle_, keep);
    return peer ? peer->get(*handle_, name, argumentList(std::move(argument))).value.text() : Text{};
}

double AutoObject::readNumber(std::string_view name) const
{
    std::shared_ptr<AutomationPeer> keep;
    AutomationPeer* peer = peerOf(handle_, keep);
    return peer ? peer->get(*handle_, name, {}).value.number() : 0;
}

AutoObject AutoObject::readObject(std::string_view name, std::optional<AutoVariant> argument) const
{
    std::shared_ptr<AutomationPeer> keep;
    AutomationPeer* peer = peerOf(handle_, keep);
    return peer ? peer->get(*handle_, name, argumentList(std::move(argument))).value.object() : AutoObject{};
}

AutoVariant AutoObject::readVariant(std::string_view name) const
{
    std::shared_ptr<AutomationPeer> keep;
    AutomationPeer* peer = peerOf(handle_, keep);
    return peer ? peer->get(*handle_, name, {}).value : AutoVariant{};
}

bool AutoObject::write(std::string_view name, const AutoVariant& value) const
{
    std::shared_ptr<AutomationPeer> keep;
    AutomationPeer* peer = peerOf(handle_, keep);
    return peer ? peer->put(*handle_, name, value) : false;
}

void AutoObject::call(std::string_view name, std::initializer_list<AutoVariant> arguments) const
{
    (void)callObject(name, arguments);
}

bool AutoObject::callBool(std::string_view name, std::initializer_list<AutoVariant> arguments) const
{
    std::shared_ptr<AutomationPeer> keep;
    AutomationPeer* peer = peerOf(handle_, keep);
    if (!peer || arguments.size() > kMaxAutomationArguments)
        return false;
    const auto result = peer->call(*handle_, name, arguments);
    return !result.refused && result.value.boolean();
}

AutoObject AutoObject::callObject(std::string_view name, std::initializer_list<AutoVariant> arguments) const
{
    std::shared_ptr<AutomationPeer> keep;
    AutomationPeer* peer = peerOf(handle_, keep);
    if (!peer || arguments.size() > kMaxAutomationArguments)
        return {};
    return peer->call(*handle_, name, arguments).value.object();
}
