#include "rating_texts.h"

#include <algorithm>

#include "platform/encoding.h"
#include "rating/numbered_section.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

Text ratingTextsSection() { return gbk("评价内容库"); }

namespace {

constexpr std::size_t kMostCharactersNamed = 8;

// The code point of the UTF-8 sequence at `at` (valid UTF-8) and its length.
std::pair<char32_t, std::size_t> codePointAt(std::string_view utf8, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i)
        point = (point << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    return {point, length};
}

bool isControlCharacter(char32_t point)
{
    if (point == '\t' || point == '\r' || point == '\n')
        return false;
    return point < 0x20 || (point >= 0x7F && point <= 0x9F);
}

Text codePointName(char32_t point)
{
    static const char digits[] = "0123456789ABCDEF";
    Text hex;
    for (; point != 0 || hex.size() < 4; point >>= 4)
        hex.insert(hex.begin(), digits[point & 0xF]);
    return "U+" + hex;
}

// "U+1F600、U+1F44D", each once, the first few of them.
Text namesOf(const std::vector<char32_t>& points)
{
    Text names;
    for (std::size_t i = 0; i < points.size() && i < kMostCharactersNamed; ++i)
        names += (i == 0 ? Text{} : gbk("、")) + codePointName(points[i]);
    if (points.size() > kMostCharactersNamed)
        names += gbk("等");
    return names;
}

void noteOnce(std::vector<char32_t>& points, char32_t point)
{
    if (std::find(points.begin(), points.end(), point) == points.end())
        points.push_back(point);
}

Text lineRefusal(long long number, const Text& why)
{
    return concatText(gbk("第"), integerToText(number), gbk("行"), why);
}

} // namespace

RatingTextCheck checkRatingText(std::string_view utf8)
{
    if (!isValidUtf8(utf8))
        return {RatingTextCheck::Fault::NotUtf8, {}, gbk("不是UTF-8文字")};
    std::vector<char32_t> controls;
    std::vector<char32_t> notHeld;
    Text text;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [point, length] = codePointAt(utf8, at);
        const std::string_view character = utf8.substr(at, length);
        at += length;
        if (isControlCharacter(point)) {
            noteOnce(controls, point);
            continue;
        }
        // A character GBK cannot hold comes out as "?".
        const Text converted = utf8ToGbk(character);
        if (converted == "?" && point != '?')
            noteOnce(notHeld, point);
        text += converted;
    }
    if (!controls.empty())
        return {RatingTextCheck::Fault::ControlCharacters, {}, concatText(gbk("有控制字符："), namesOf(controls))};
    if (!notHeld.empty())
        return {RatingTextCheck::Fault::NotInGbk, {}, concatText(gbk("有网站不能接受的字符（如表情符号）："), namesOf(notHeld))};
    if (text.size() > kRatingTextMaxBytes)
        return {RatingTextCheck::Fault::TooLong, {},
                concatText(gbk("超过222字节（"), integerToText(static_cast<long long>(text.size())), gbk("字节）"))};
    return {RatingTextCheck::Fault::None, text, {}};
}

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
        if (squeezeText(utf8ToGbk(line)).empty())
            continue;
        const RatingTextCheck checked = checkRatingText(line);
        if (checked.fault == RatingTextCheck::Fault::None)
            read.texts.push_back(checked.text);
        else
            read.refused.push_back(lineRefusal(number, checked.problem));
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
