#pragma once
// Files for tests: a fresh temporary directory removed afterwards, and whole-file read and write.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace idletree::test {

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the whole file, creating its directory when it can.
inline void Put(const std::filesystem::path& p, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

struct TempDir {
    std::filesystem::path path;

    explicit TempDir(std::string_view tag = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / ("idletree-" + std::string(tag) + "-XXXXXX")).string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    void Put(const std::string& relative, const std::string& text) const { test::Put(path / relative, text); }
};

}  // namespace idletree::test
