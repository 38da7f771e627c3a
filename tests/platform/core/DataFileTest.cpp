/*
 * Gives DataFile::Read a table of paths, from a small good file to a pipe, a device, a folder and
 * a missing name, and checks the text or the exact refusal for each.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/DataFile.h"

using platform::DataFile;

namespace {

// What a careless or hostile user may put where a data file is expected; none of these may block,
// fill memory or read as a file.
TEST(DataFileTest, OnlyRegularFilesWithinTheCapAreRead) {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("tr-datafile-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "small.json") << "{\"version\": 1}";
    std::ofstream(folder / "big.json") << std::string(2000, ' ');
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);

    struct Case {
        std::filesystem::path file;
        const char* refusal; // empty: read
    };
    const Case cases[] = {
        {folder / "small.json", ""},
        {folder / "big.json", "is too large (2000 bytes, at most 1000)"},
        {folder / "fifo", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {folder, "is not a regular file"},
        {folder / "missing.json", "cannot be read: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        // The cap of 1000 bytes lets the 14-byte file through and refuses the one of 2000.
        const auto text = DataFile::Read(c.file, 1000, error);
        if (*c.refusal == '\0') {
            ASSERT_TRUE(text.has_value()) << error;
            EXPECT_EQ(*text, "{\"version\": 1}");
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_EQ(error, c.refusal);
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
