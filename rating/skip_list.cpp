#include "skip_list.h"

#include <algorithm>

#include "platform/encoding.h"
#include "rating/numbered_section.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

Text skipListSection() { return gbk("不评价名单"); }

namespace {

bool isQqNumber(const Text& text)
{
    return !text.empty() && text.size() <= 20 && text.find_first_not_of("0123456789") == Text::npos;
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
    long long number = 0;
    for (std::size_t start = 0; start <= utf8.size();) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        const Text line = trimmed(utf8.substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty())
            continue;
        if (!isQqNumber(line))
            read.refused.push_back(concatText(gbk("第"), integerToText(number), gbk("行不是QQ号码（只能是数字）")));
        else if (std::find(read.numbers.begin(), read.numbers.end(), line) == read.numbers.end())
            read.numbers.push_back(line);
    }
    return read;
}

std::vector<Text> readSkipList(const ProfileStore& store)
{
    std::vector<Text> numbers;
    for (const Text& item : readNumberedSection(store, skipListSection())) {
        const Text number = trimmed(item);
        if (isQqNumber(number) && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }
    return numbers;
}

FileResult<> writeSkipList(const ProfileStore& store, const std::vector<Text>& numbers)
{
    return writeNumberedSection(store, skipListSection(), numbers);
}

std::set<Text> asSkipSet(const std::vector<Text>& numbers) { return {numbers.begin(), numbers.end()}; }
