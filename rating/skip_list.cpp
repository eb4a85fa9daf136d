#include "skip_list.h"

#include <algorithm>
#include <unordered_set>

#include "platform/encoding.h"
#include "rating/numbered_section.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

Text skipListSection() { return gbk("不评价名单"); }

namespace {

bool isQqNumber(const Text& text)
{
    return text.size() <= 20 && isAllDigits(text);
}

Text trimmed(std::string_view line)
{
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = line.find_last_not_of(" \t\r");
    return Text(line.substr(first, last - first + 1));
}

} // namespace

SkipListLines skipListFromUtf8(std::string_view utf8)
{
    SkipListLines read;
    if (utf8.size() > kSkipListMaxBytes) {
        read.refused.push_back(gbk("名单太大（超过8MB），一个号码也没有读入"));
        return read;
    }
    // Editors that save UTF-8 "with signature" begin the file with a
    // byte-order mark: it is no character of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        utf8.remove_prefix(kByteOrderMark.size());
    std::unordered_set<Text> taken;
    long long number = 0;
    // In "1\n2" the ends are 1 and 3; the start then becomes 4, past the size, and the loop stops.
    for (std::size_t start = 0; start <= utf8.size();) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        const Text line = trimmed(utf8.substr(start, end - start));
        start = end + 1;
        // Counted before blank lines are skipped, so a refusal names the line as an editor numbers
        // it.
        ++number;
        if (line.empty())
            continue;
        // A repeated number falls through all three branches: it is neither added again nor
        // reported.
        if (!isQqNumber(line))
            read.refused.push_back(concatText(gbk("第"), integerToText(number), gbk("行不是QQ号码（只能是数字）")));
        else if (line.front() == '0') // no QQ number begins with 0: it would never match the marketplace's
            read.refused.push_back(concatText(gbk("第"), integerToText(number), gbk("行不是QQ号码（不以0开头）")));
        else if (taken.insert(line).second)
            read.numbers.push_back(line);
    }
    return read;
}

std::vector<Text> readSkipList(const ProfileStore& store)
{
    std::vector<Text> numbers;
    std::unordered_set<Text> taken;
    for (const Text& item : readNumberedSection(store, skipListSection())) {
        const Text number = trimmed(item);
        if (isQqNumber(number) && number.front() != '0' && taken.insert(number).second)
            numbers.push_back(number);
    }
    return numbers;
}

FileResult<> writeSkipList(const ProfileStore& store, const std::vector<Text>& numbers)
{
    return writeNumberedSection(store, skipListSection(), numbers);
}

std::set<Text> asSkipSet(const std::vector<Text>& numbers) { return {numbers.begin(), numbers.end()}; }
