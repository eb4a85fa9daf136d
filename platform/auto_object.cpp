/*
 * Carries property reads, writes and method calls from an AutoObject to the AutomationPeer that
 * holds the real object, and converts the values that come back. An AutoObject shares a handle,
 * and the handle refers to its peer only weakly, so objects may outlive their page. Once the page
 * is gone, or when the object is empty, operations give an empty value or false, which lets
 * callers chain reads without testing each step.
 */
#include "auto_object.h"

#include "text/text_services.h"

// The peer may have gone first; then there is nothing left to release.
AutoHandle::~AutoHandle()
{
    if (auto owner = peer.lock())
        owner->release(*this);
}

AutoVariant::AutoVariant(Text text) : kind_(Kind::String), text_(std::move(text)) {}
// Without this overload a string literal would become a boolean, because C++ prefers the
// pointer-to-bool conversion to building a Text.
AutoVariant::AutoVariant(const char* text) : kind_(Kind::String), text_(text) {}
AutoVariant::AutoVariant(double number) : kind_(Kind::Number), number_(number) {}
AutoVariant::AutoVariant(int number) : kind_(Kind::Number), number_(number) {}
// True is held as -1, as Automation does, so number() gives -1 and not 1.
AutoVariant::AutoVariant(bool boolean) : kind_(Kind::Boolean), number_(boolean ? -1 : 0) {}
// An empty object is stored as an empty value, not as an object without a handle.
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

// Text is true when it has any characters, so the text "0" is true while the number 0 is false. An
// object counts as false.
bool AutoVariant::boolean() const { return kind_ == Kind::String ? !text_.empty() : number() != 0; }

AutoObject AutoVariant::object() const { return AutoObject(object_); }

namespace {

// Runs `work` on the page that holds `handle`, or gives `fallback` when the
// object is empty or its page is gone.
template <typename Result, typename Work>
Result onPeer(const std::shared_ptr<AutoHandle>& handle, Result fallback, Work work)
{
    if (!handle)
        return fallback;
    // The locked pointer keeps the peer alive until the work is done.
    const std::shared_ptr<AutomationPeer> peer = handle->peer.lock();
    return peer ? work(*peer, *handle) : fallback;
}

std::vector<AutoVariant> argumentList(std::optional<AutoVariant> argument)
{
    // No argument gives an empty list, whereas an empty AutoVariant is still passed on as one
    // argument.
    std::vector<AutoVariant> list;
    if (argument)
        list.push_back(std::move(*argument));
    return list;
}

} // namespace

Text AutoObject::readText(std::string_view name, std::optional<AutoVariant> argument) const
{
    return readVariant(name, std::move(argument)).text();
}

double AutoObject::readNumber(std::string_view name) const { return readVariant(name).number(); }

AutoObject AutoObject::readObject(std::string_view name, std::optional<AutoVariant> argument) const
{
    return readVariant(name, std::move(argument)).object();
}

AutoVariant AutoObject::readVariant(std::string_view name, std::optional<AutoVariant> argument) const
{
    return onPeer(handle_, AutoVariant{}, [&](AutomationPeer& peer, const AutoHandle& object) {
        return peer.get(object, name, argumentList(std::move(argument))).value;
    });
}

bool AutoObject::write(std::string_view name, const AutoVariant& value) const
{
    return onPeer(handle_, false,
                  [&](AutomationPeer& peer, const AutoHandle& object) { return peer.put(object, name, value); });
}

void AutoObject::call(std::string_view name, std::initializer_list<AutoVariant> arguments) const
{
    (void)callObject(name, arguments);
}

bool AutoObject::callBool(std::string_view name, std::initializer_list<AutoVariant> arguments) const
{
    // Too many arguments end the call here, before the peer sees it.
    if (arguments.size() > kMaxAutomationArguments)
        return false;
    return onPeer(handle_, false, [&](AutomationPeer& peer, const AutoHandle& object) {
        const auto result = peer.call(object, name, arguments);
        // False can mean a refused call as well as a false result.
        return !result.refused && result.value.boolean();
    });
}

AutoObject AutoObject::callObject(std::string_view name, std::initializer_list<AutoVariant> arguments) const
{
    if (arguments.size() > kMaxAutomationArguments)
        return {};
    return onPeer(handle_, AutoObject{}, [&](AutomationPeer& peer, const AutoHandle& object) {
        // A result that is not an object comes back as an empty one.
        return peer.call(object, name, arguments).value.object();
    });
}
