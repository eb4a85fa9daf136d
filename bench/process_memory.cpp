/*
 * Walks /proc once to learn who is whose child, collects the tree under a root from that snapshot,
 * then sums the smaps counters of each process in it. The mappings already counted are shared by
 * the whole walk, so a process's shared figure depends on those visited before it. The totals are
 * plain sums over the returned list.
 */
#include "process_memory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

pid_t parentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name may hold spaces and parentheses: the fields follow the last ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    // What follows is the state and then the parent: "12 (a) b) S 7" gives 7. A process that has
    // ended leaves the line empty and got 0 above.
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

std::string roleOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::string argument;
    // The arguments in cmdline are separated by NUL bytes; an empty or unreadable one falls
    // through to "program".
    while (std::getline(file, argument, '\0'))
        if (argument.rfind("--type=", 0) == 0)
            return argument.substr(7);
    return "program";
}

long kbOf(const std::string& line)
{
    return std::atol(line.c_str() + line.find(':') + 1);
}

} // namespace

std::vector<ProcessMemory> processTreeMemory(pid_t root)
{
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // Names that are not numbers, such as "self", become 0 and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (pid > 0)
            children.emplace(parentOf(pid), pid);
    }
    std::map<pid_t, pid_t> parents;
    for (const auto& [parent, child] : children)
        parents[child] = parent;
    std::vector<pid_t> pids{root};
    // The list grows while it is walked, hence the index: push_back may invalidate iterators.
    // Parents come before their children.
    for (std::size_t i = 0; i < pids.size(); ++i) {
        const auto [first, last] = children.equal_range(pids[i]);
        for (auto it = first; it != last; ++it)
            pids.push_back(it->second);
    }
    // A shared mapping is known by its file (device, inode, offset) or, for
    // anonymous pages a fork left shared, by its address.
    std::map<std::string, long> sharedCounted;
    std::vector<ProcessMemory> tree;
    for (const pid_t pid : pids) {
        // A process that has ended or may not be read is left out of the result.
        std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
        if (!smaps)
            continue;
        // What the zygote forks keeps the zygote's command line.
        std::string role = roleOf(pid);
        if (role == "zygote" && roleOf(parents[pid]) == "zygote")
            role = "renderer";
        ProcessMemory process{pid, role, 0, 0};
        std::string line, key;
        long shared = 0;
        auto closeMapping = [&] {
            if (key.empty())
                return;
            long& counted = sharedCounted[key];
            // Only the excess over the largest amount seen so far is added: 300 KB in one process
            // and 500 KB in the next count as 300 and 200.
            if (shared > counted) {
                process.sharedKb += shared - counted;
                counted = shared;
            }
            shared = 0;
        };
        while (std::getline(smaps, line)) {
            if (line.empty())
                continue;
            // The dash before the first blank tells an address range from counters such as
            // "Anonymous:", which also start with a hex digit.
            if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
                closeMapping();
                std::istringstream header(line);
                std::string range, perms, offset, device, inode;
                header >> range >> perms >> offset >> device >> inode;
                key = inode != "0" ? device + ":" + inode + ":" + offset : "anon:" + range;
            } else if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) {
                process.privateKb += kbOf(line);
            } else if (line.rfind("Shared_Clean:", 0) == 0 || line.rfind("Shared_Dirty:", 0) == 0) {
                shared += kbOf(line);
            }
        }
        // No header follows the last mapping to close it.
        closeMapping();
        tree.push_back(process);
    }
    return tree;
}

long treeOwnKb(const std::vector<ProcessMemory>& tree)
{
    long kb = 0;
    for (const ProcessMemory& process : tree)
        kb += process.privateKb + process.sharedKb;
    return kb;
}

long treeOwnKb(const std::vector<ProcessMemory>& tree, const std::string& role)
{
    long kb = 0;
    for (const ProcessMemory& process : tree)
        if (process.role == role)
            kb += process.privateKb + process.sharedKb;
    return kb;
}
