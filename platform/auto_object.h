#pragma once
// Late-bound access to page objects: read a property, write one, call a
// method, by name, on an object reference. Nothing here fails loudly: an
// empty object, a name the object lacks, a refused call or a page that does
// not answer in time gives "", 0, an empty object or false.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "text/text.h"

class AutomationPeer;
class AutoObject;

// One object reference held for the program by a page. Released on the page
// when the last AutoObject holding it lets go.
struct AutoHandle {
    std::weak_ptr<AutomationPeer> peer;
    std::int64_t id = 0;
    std::string token; // the document's: a handle of an earlier document finds nothing
    ~AutoHandle();
};

// A value crossing the bridge: nothing, a text, a number, a boolean or an
// object reference.
class AutoVariant {
public:
    enum class Kind { Empty, String, Number, Boolean, Object };

    AutoVariant() = default;
    AutoVariant(Text text);
    AutoVariant(const char* text);
    AutoVariant(double number);
    AutoVariant(int number);
    AutoVariant(bool boolean);
    AutoVariant(AutoObject object);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }

    // Conversions as Automation makes them: true is -1, "" and nothing are 0.
    Text text() const;
    double number() const;
    bool boolean() const;
    AutoObject object() const;

private:
    Kind kind_ = Kind::Empty;
    Text text_;
    double number_ = 0;
    std::shared_ptr<AutoHandle> object_;
};

class AutoObject {
public:
    AutoObject() = default;
    explicit AutoObject(std::shared_ptr<AutoHandle> handle) : handle_(std::move(handle)) {}

    bool isEmpty() const { return handle_ == nullptr; }
    // Drops this reference; the object stays alive for other copies.
    void release() { handle_.reset(); }
    // True when both hold the same page object reference.
    bool sharesWith(const AutoObject& other) const { return handle_ && handle_ == other.handle_; }

    Text readText(std::string_view name, std::optional<AutoVariant> argument = std::nullopt) const;
    double readNumber(std::string_view name) const;
    AutoObject readObject(std::string_view name, std::optional<AutoVariant> argument = std::nullopt) const;
    AutoVariant readVariant(std::string_view name, std::optional<AutoVariant> argument = std::nullopt) const;
    bool write(std::string_view name, const AutoVariant& value) const;

    // Up to five arguments; the result is not looked at.
    void call(std::string_view name, std::initializer_list<AutoVariant> arguments = {}) const;
    // The method's result as Automation truth; false when refused.
    bool callBool(std::string_view name, std::initializer_list<AutoVariant> arguments = {}) const;
    AutoObject callObject(std::string_view name, std::initializer_list<AutoVariant> arguments = {}) const;

    const std::shared_ptr<AutoHandle>& handle() const { return handle_; }

private:
    std::shared_ptr<AutoHandle> handle_;
};

// The page side of the bridge; implemented over the browser engine.
class AutomationPeer {
public:
    virtual ~AutomationPeer() = default;
    struct Result {
        bool refused = false;
        AutoVariant value;
    };
    virtual Result get(const AutoHandle& object, std::string_view name, const std::vector<AutoVariant>& arguments) = 0;
    virtual bool put(const AutoHandle& object, std::string_view name, const AutoVariant& value) = 0;
    virtual Result call(const AutoHandle& object, std::string_view name, const std::vector<AutoVariant>& arguments) = 0;
    virtual void release(const AutoHandle& object) = 0;
};

inline constexpr std::size_t kMaxAutomationArguments = 5;
