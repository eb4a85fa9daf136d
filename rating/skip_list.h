#pragma once
// The counterparts the user never rates: their QQ numbers, one a line. The
// list lives in the settings file's section of its own (keys 1..N) and is
// edited in the window's dialog; a headless run or a dry run may take it
// from a file instead. A run reads it once, at Start.

#include <set>
#include <string_view>
#include <vector>

#include "platform/profile_store.h"
#include "text/text.h"

// The settings file's section for the list; GBK, as the file is.
Text skipListSection();

// A list beyond this is refused whole: some seven hundred thousand numbers,
// far more than anyone lists, and a file this size still reads at once.
inline constexpr std::size_t kSkipListMaxBytes = 8 * 1024 * 1024;

struct SkipListLines {
    std::vector<Text> numbers; // in the order of the lines, each once; blank lines left out
    // One line each that was not taken, with its number and why (GBK).
    std::vector<Text> refused;
};

// The numbers of UTF-8 lines ("\n" or "\r\n"), a byte-order mark before
// the first left out; spaces around a number are dropped; a line that is no
// QQ number (digits only, the first not 0) is refused by its number; a text
// beyond kSkipListMaxBytes is refused whole.
SkipListLines skipListFromUtf8(std::string_view utf8);

// As the settings file keeps it; a key that holds no QQ number (a file
// edited by hand) is left out.
std::vector<Text> readSkipList(const ProfileStore& store);
FileResult<> writeSkipList(const ProfileStore& store, const std::vector<Text>& numbers);

std::set<Text> asSkipSet(const std::vector<Text>& numbers);
