#pragma once
// What a process tree costs in memory of its own, read from /proc (Linux):
// every process's private pages, and each shared mapping once (a library
// mapped by every engine process, the pages a renderer still shares with
// the zygote it was forked from). Unlike the proportional set size, the
// figure does not change when other programs map the same libraries.

#include <string>
#include <sys/types.h>
#include <vector>

struct ProcessMemory {
    pid_t pid = 0;
    std::string role;     // "program", or the engine's --type (renderer, zygote, gpu-process, utility)
    long privateKb = 0;   // pages no other process maps
    long sharedKb = 0;    // pages of shared mappings this process is the first of the tree to count
};

// The tree under `root` (itself first), each process with its own memory.
std::vector<ProcessMemory> processTreeMemory(pid_t root);

// Private and shared pages of the whole tree, each shared mapping once.
long treeOwnKb(const std::vector<ProcessMemory>& tree);
long treeOwnKb(const std::vector<ProcessMemory>& tree, const std::string& role);
