// TempFolder: a fresh folder per test under the system temp folder, removed with everything in it
// (permissions restored first) when the test ends.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        // The process id separates test processes that run at the same time, and the counter
        // separates folders within one process: the third folder of process 812 ends in "812-2".
        path = std::filesystem::temp_directory_path() /
               ("tr-prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by an earlier run could otherwise bring old
        // files into this test.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // A directory gets its owner rights back before the iterator moves on and descends
            // into it.
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        // The walk visits what is below the root but not the root itself.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the folder while the other object was still using it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    static void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and trunc replaces any earlier content.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path;
};
