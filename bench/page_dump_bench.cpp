// The cost of one page dump on the window's thread: a 1 MB page replaced
// the way the dump does it (temporary and rename, nothing synced) beside
// the way the settings are written (file and folder synced). Prints the
// median of 20 of each, in a temporary folder on the disk of /tmp.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace {

template <typename Write>
double medianMilliseconds(Write write)
{
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        write();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    std::string folder = (std::filesystem::temp_directory_path() / "bulkrate-dump-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        return 1;
    const std::filesystem::path file = std::filesystem::path(folder) / "infomation.txt";
    const std::string page(1 << 20, 'a');
    std::printf("1 MB dump, not synced (as the dump is written): %.2f ms\n",
                medianMilliseconds([&] { (void)replaceFileUnsynced(file, page); }));
    std::printf("1 MB dump, file and folder synced (as before):   %.2f ms\n",
                medianMilliseconds([&] { (void)replaceFileBytes(file, page); }));
    std::filesystem::remove_all(folder);
}
