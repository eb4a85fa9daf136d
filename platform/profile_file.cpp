#include "profile_file.h"

#include <optional>
#include <vector>

#include "text/text_services.h"

namespace {

struct Line {
    std::size_t begin = 0; // offset of the line's first byte
    std::size_t end = 0;   // offset just past its content (before CR LF / LF)
    std::size_t next = 0;  // offset of the next line
};

std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t lf = text.find('\n', at);
        Line line{at, lf == std::string_view::npos ? text.size() : lf, lf == std::string_view::npos ? text.size() : lf + 1};
        if (line.end > line.begin && text[line.end - 1] == '\r')
            --line.end;
        lines.push_back(line);
        at = line.next;
    }
    return lines;
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && toLowerAscii(a) == toLowerAscii(b);
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    // The first "]" that is a character of its own: the second byte of a
    // double-byte character may be 0x5D too.
    for (std::size_t at = 1; at < line.size(); ++at) {
        if (line[at] == ']')
            return trimBlanks(line.substr(1, at - 1));
        if (isGbkLeadByte(static_cast<unsigned char>(line[at])))
            ++at;
    }
    return std::nullopt;
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

std::optional<Entry> entryOf(std::string_view line)
{
    const std::string_view trimmed = trimBlanks(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return std::nullopt;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return Entry{trimBlanks(line.substr(0, eq)), trimBlanks(line.substr(eq + 1))};
}

// Where `section` and `key` stand in the file: the line of the key, and the
// line after which a new key of the section goes.
struct Location {
    std::optional<std::size_t> keyLine;
    std::optional<std::size_t> sectionLastEntry;
};

Location locate(std::string_view text, const std::vector<Line>& lines, std::string_view section, std::string_view key)
{
    Location where;
    bool inSection = false;
    bool found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
        if (const auto name = sectionName(line)) {
            inSection = sameName(*name, section);
            if (inSection && !found) {
                found = true;
                where.sectionLastEntry = i;
            }
            if (found && !inSection)
                break; // only the first section of that name counts
            continue;
        }
        if (!inSection)
            continue;
        if (const auto entry = entryOf(line)) {
            where.sectionLastEntry = i;
            if (!where.keyLine && sameName(entry->key, key))
                where.keyLine = i;
        }
    }
    return where;
}

Text oneLine(std::string_view s)
{
    Text out;
    out.reserve(s.size());
    for (const char c : s)
        if (c != '\r' && c != '\n')
            out.push_back(c);
    return out;
}

} // namespace

Text readProfileValue(std::string_view fileText, std::string_view section, std::string_view key)
{
    const auto lines = splitLines(fileText);
    const Location where = locate(fileText, lines, section, key);
    if (!where.keyLine)
        return {};
    const Line& line = lines[*where.keyLine];
    std::string_view value = entryOf(fileText.substr(line.begin, line.end - line.begin))->value;
    if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\'')))
        value = value.substr(1, value.size() - 2);
    return Text(value);
}

Text writeProfileValue(std::string_view fileText, std::string_view section, std::string_view key,
                       std::string_view value)
{
    // A value is one line: a line break in it would forge further entries.
    const Text oneLineSection = oneLine(section);
    const Text oneLineKey = oneLine(key);
    section = oneLineSection;
    key = oneLineKey;
    const auto lines = splitLines(fileText);
    const Location where = locate(fileText, lines, section, key);
    const Text entry = oneLineKey + "=" + oneLine(value);
    Text out;
    out.reserve(fileText.size() + entry.size() + section.size() + 8);
    if (where.keyLine) {
        const Line& line = lines[*where.keyLine];
        out.append(fileText.substr(0, line.begin));
        out.append(entry);
        out.append(fileText.substr(line.end));
        return out;
    }
    if (where.sectionLastEntry) {
        const Line& line = lines[*where.sectionLastEntry];
        const bool hasBreak = line.next > 0 && fileText[line.next - 1] == '\n';
        out.append(fileText.substr(0, line.next));
        if (!hasBreak)
            out.append("\r\n");
        out.append(entry).append("\r\n");
        out.append(fileText.substr(line.next));
        return out;
    }
    out.append(fileText);
    if (!out.empty() && out.back() != '\n')
        out.append("\r\n");
    out.append("[").append(section).append("]\r\n").append(entry).append("\r\n");
    return out;
}
