#pragma once
// Helpers shared by the tests.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/encoding.h"
#include "text/text.h"

// GBK text from a readable UTF-8 literal.
inline Text G(std::string_view utf8) { return utf8ToGbk(utf8); }

// A fresh, empty folder removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bulkrate-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
