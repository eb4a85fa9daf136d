// Prints the own memory of the process tree under PID (see
// process_memory.h): "OWN_KB PROCESSES", then with "roles" one line per
// kind of process: "ROLE OWN_KB PROCESSES".
//   build/bin/tree_memory PID [roles]

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "process_memory.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const auto tree = processTreeMemory(static_cast<pid_t>(std::atoi(argv[1])));
    std::printf("%ld %zu\n", treeOwnKb(tree), tree.size());
    if (argc > 2 && std::string(argv[2]) == "roles") {
        std::map<std::string, std::pair<long, int>> roles;
        for (const ProcessMemory& process : tree) {
            roles[process.role].first += process.privateKb + process.sharedKb;
            ++roles[process.role].second;
        }
        for (const auto& [role, figures] : roles)
            std::printf("%s %ld %d\n", role.c_str(), figures.first, figures.second);
    }
    return 0;
}
