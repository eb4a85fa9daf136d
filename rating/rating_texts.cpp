#include "rating_texts.h"

#include <algorithm>

#include "platform/encoding.h"
#include "platform/profile_file.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

Text ratingTextsSection() { return gbk("评价内容库"); }

namespace {

// A character GBK cannot hold comes out as "?" ("?" is never the second
// byte of a GBK character), so a line converts whole when the marks agree.
bool convertedWhole(std::string_view utf8, std::string_view converted)
{
    return std::count(utf8.begin(), utf8.end(), '?') == std::count(converted.begin(), converted.end(), '?');
}

Text lineRefusal(long long number, const Text& why)
{
    return concatText(gbk("第"), integerToText(number), gbk("行"), why);
}

} // namespace

RatingTextLines ratingTextsFromUtf8(std::string_view utf8)
{
    // Editors that save UTF-8 "with signature" begin the file with a
    // byte-order mark, as the history file does: it is no character of the
    // first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        utf8.remove_prefix(kByteOrderMark.size());
    RatingTextLines read;
    long long number = 0;
    for (std::size_t start = 0; start <= utf8.size();) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        std::string_view line = utf8.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const Text text = utf8ToGbk(line);
        if (squeezeText(text).empty())
            continue;
        if (!convertedWhole(line, text))
            read.refused.push_back(lineRefusal(number, gbk("有GBK不能表示的字符")));
        else if (text.size() > kRatingTextMaxBytes)
            read.refused.push_back(lineRefusal(
                number, concatText(gbk("超过222字节（"), integerToText(static_cast<long long>(text.size())), gbk("字节）"))));
        else
            read.texts.push_back(text);
    }
    return read;
}

const Text& RatingTextTurns::next()
{
    if (texts_.empty())
        return one_;
    const Text& text = texts_[next_];
    next_ = (next_ + 1) % texts_.size();
    return text;
}

namespace {

Text keyOf(std::size_t position) { return integerToText(static_cast<long long>(position) + 1); }

} // namespace

std::vector<Text> readRatingTexts(const ProfileStore& store)
{
    // One state of the file: a save made meanwhile is read whole or not at all.
    const Text file = store.contents();
    const Text section = ratingTextsSection();
    std::vector<Text> texts;
    for (std::size_t position = 0;; ++position) {
        const Text text = readProfileValue(file, section, keyOf(position));
        if (squeezeText(text).empty())
            break;
        if (text.size() <= kRatingTextMaxBytes)
            texts.push_back(text);
    }
    return texts;
}

FileResult<> writeRatingTexts(const ProfileStore& store, const std::vector<Text>& texts)
{
    const Text section = ratingTextsSection();
    // The whole list is set in memory and the file replaced once: a failure
    // leaves the old list whole, never part old and part new.
    return store.edit([&](std::string_view file) {
        std::size_t stored = 0;
        while (!readProfileValue(file, section, keyOf(stored)).empty())
            ++stored;
        Text edited(file);
        for (std::size_t position = 0; position < std::max(stored, texts.size()); ++position)
            edited = writeProfileValue(edited, section, keyOf(position),
                                       position < texts.size() ? texts[position] : Text{});
        return edited;
    });
}
