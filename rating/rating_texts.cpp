#include "rating_texts.h"

#include <algorithm>

#include "platform/encoding.h"
#include "rating/numbered_section.h"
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

std::vector<Text> readRatingTexts(const ProfileStore& store)
{
    std::vector<Text> texts = readNumberedSection(store, ratingTextsSection());
    std::erase_if(texts, [](const Text& text) { return text.size() > kRatingTextMaxBytes; });
    return texts;
}

FileResult<> writeRatingTexts(const ProfileStore& store, const std::vector<Text>& texts)
{
    return writeNumberedSection(store, ratingTextsSection(), texts);
}
