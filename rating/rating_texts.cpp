/*
 * Turns an imported UTF-8 file into GBK rating texts, keeps them in the profile store and hands
 * them out in rotation. Reading and writing share one layout: keys numbered from 1 without gaps,
 * where the first blank value ends the list.
 */
#include "rating_texts.h"

#include <algorithm>

#include "platform/encoding.h"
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
    RatingTextLines read;
    long long number = 0;
    // The bound includes size(), so a final line without a newline is read; after a closing
    // newline this yields one empty line, which is skipped.
    for (std::size_t start = 0; start <= utf8.size();) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        std::string_view line = utf8.substr(start, end - start);
        start = end + 1;
        // Blank lines count too, so a refusal names the line as an editor shows it.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const Text text = utf8ToGbk(line);
        if (squeezeText(text).empty())
            continue;
        // Checked before the length, so a line that fails both is refused once. The length is
        // measured in GBK bytes, not characters.
        if (!convertedWhole(line, text))
            read.refused.push_back(lineRefusal(number, gbk("有网站不能接受的字符（如表情符号）")));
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
    // With three texts the turns go 0, 1, 2, 0. The reference points into this object, so a caller
    // that keeps the text must copy it.
    const Text& text = texts_[next_];
    next_ = (next_ + 1) % texts_.size();
    return text;
}

std::vector<Text> readRatingTexts(const ProfileStore& store)
{
    std::vector<Text> texts;
    const Text section = ratingTextsSection();
    for (long long key = 1;; ++key) {
        const Text text = store.read(section, integerToText(key));
        if (squeezeText(text).empty())
            break;
        // An overlong text is left out, but reading goes on to the next key.
        if (text.size() <= kRatingTextMaxBytes)
            texts.push_back(text);
    }
    return texts;
}

FileWrite writeRatingTexts(const ProfileStore& store, const std::vector<Text>& texts)
{
    const Text section = ratingTextsSection();
    const std::size_t stored = [&] {
        std::size_t count = 0;
        while (!store.read(section, integerToText(static_cast<long long>(count) + 1)).empty())
            ++count;
        return count;
    }();
    // Covers the old keys as well as the new: with 5 stored and 2 given, keys 3 to 5 are blanked,
    // or the old texts would still be read. A failed write stops here, with the earlier keys
    // already changed.
    for (std::size_t i = 0; i < std::max(stored, texts.size()); ++i) {
        const FileWrite written =
            store.write(section, integerToText(static_cast<long long>(i) + 1), i < texts.size() ? texts[i] : Text{});
        if (!written)
            return written;
    }
    return FileWrite{};
}
