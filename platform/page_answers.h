#pragma once
// Numbers a page answers through the Automation bridge (a collection's
// length, the document's element count, an HTML read's length and number of
// parts), checked and capped here before they size a buffer, a list of
// requests or a wait. The program's scripts run apart from the page's, but
// what comes back from a renderer is still input from outside: a number
// that cannot be right makes the read refused, never an allocation or a
// loop of its size.

#include <cstddef>
#include <cstdint>
#include <optional>

// Every call on a page is waited for this long; an HTML read a second more
// per `kHtmlReadElementsPerExtraSecond` elements of the document, up to the
// cap, whatever the page says its element count is.
inline constexpr int kAutomationTimeoutMs = 1000;
inline constexpr double kHtmlReadElementsPerExtraSecond = 50000;
inline constexpr int kHtmlReadTimeoutCapMs = 20000;

// The bound of an HTML read of a document of `elementCount` elements
// (nullopt: the page did not say): always within 1 s and 20 s.
int htmlReadTimeoutMs(std::optional<double> elementCount);

// The page sends a long markup in parts of this many UTF-16 units, one more
// or one less where a part would end between the two halves of a character.
inline constexpr std::size_t kMarkupPartChars = 65536;
// The longest markup a read takes in: 64 Mi UTF-16 units (128 MB), many
// times any list page.
inline constexpr std::size_t kMaxMarkupChars = std::size_t{1} << 26;

// An HTML read whose markup comes in parts: what the page announced with
// its first answer, checked, and how much of it has come.
class MarkupParts {
public:
    // From the first answer: the markup's length, its number of parts (the
    // first, sent with the answer, included), the number the page keeps the
    // others under, and the length of the first part. Empty when these
    // cannot describe one markup the page cut as it does.
    static std::optional<MarkupParts> announced(double length, double parts, double read,
                                                std::size_t firstPartChars);

    std::size_t length() const { return length_; }
    std::size_t partCount() const { return parts_; }
    std::int64_t read() const { return read_; }
    // Takes the next part in by its length; false (and nothing taken) when
    // it cannot be that part: no part is left, it is longer than a part, or
    // it goes beyond the announced length.
    bool take(std::size_t partChars);
    // Every part came and they make the announced length.
    bool complete() const { return taken_ == parts_ && received_ == length_; }

private:
    MarkupParts(std::size_t length, std::size_t parts, std::int64_t read, std::size_t first)
        : length_(length), parts_(parts), read_(read), received_(first)
    {
    }
    std::size_t length_;
    std::size_t parts_;
    std::int64_t read_;
    std::size_t taken_ = 1;
    std::size_t received_;
};

// A collection's "length" as the program walks it: a whole number from 0
// to `kMaxCollectionMembers`; NaN and negative lengths are 0.
inline constexpr std::int64_t kMaxCollectionMembers = std::int64_t{1} << 20;
std::int64_t collectionLength(double length);
