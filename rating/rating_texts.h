#pragma once
// The list of rating texts the run takes in turn, one a rating, so that
// many ratings do not all say the same. Each text fits the rating text box:
// at most 222 bytes in GBK. A list is read from lines (a file of UTF-8 text,
// or the list dialog), and kept in the settings file in a section of its
// own, keys 1..N.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/profile_store.h"
#include "text/text.h"

inline constexpr std::size_t kRatingTextMaxBytes = 222;
// The settings file's section for the list; GBK, as the file is.
Text ratingTextsSection();

// A rating text as the marketplace gets it, or why it cannot be sent. The
// one check of every way a text comes in: the rating text box at Start, the
// list dialog, --text and --texts.
struct RatingTextCheck {
    enum class Fault { None, NotUtf8, ControlCharacters, NotInGbk, TooLong };
    Fault fault = Fault::None;
    Text text; // GBK; the whole text when it can be sent
    // Empty when the text can be sent; else why not, worded to follow a
    // subject ("评价内容", "第3行"): "有控制字符：U+001B", "超过222字节（230字节）".
    Text problem;
};
// Line breaks (CR, LF) and tabs are text; other control characters, a
// character GBK cannot hold and more than 222 bytes in GBK are not. Each
// character that cannot be sent is named by its code point ("U+1F600"),
// since a GBK message cannot hold it; the window shows the character
// beside its name.
RatingTextCheck checkRatingText(std::string_view utf8);

struct RatingTextLines {
    std::vector<Text> texts; // GBK, in the order of the lines; blank lines left out
    // One line each that was not taken, with its number and why (GBK).
    std::vector<Text> refused;
};

// The texts of UTF-8 lines ("\n" or "\r\n"), a byte-order mark at the start
// skipped; a line that checkRatingText refuses is refused by its number.
RatingTextLines ratingTextsFromUtf8(std::string_view utf8);

// Each rating takes the next text of the list, the first again after the
// last; with no list, every rating takes the one rating text.
class RatingTextTurns {
public:
    RatingTextTurns() = default;
    RatingTextTurns(std::vector<Text> texts, Text oneText) : texts_(std::move(texts)), one_(std::move(oneText)) {}

    const Text& next();
    bool inTurn() const { return !texts_.empty(); }

private:
    std::vector<Text> texts_;
    Text one_;
    std::size_t next_ = 0;
};

// The list as the settings file keeps it: keys 1, 2, ... of its section, up
// to the first that is missing or blank; a text beyond the box's limit (a
// file edited by hand) is left out.
std::vector<Text> readRatingTexts(const ProfileStore& store);
// Keys 1..N; keys after N that an earlier, longer list left are blanked.
// One replacement of the file: on failure the old list stands whole.
FileResult<> writeRatingTexts(const ProfileStore& store, const std::vector<Text>& texts);
