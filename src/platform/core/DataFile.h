// DataFile: reads a small outside file (settings, bindings, scripts) whole, with a size cap, so a
// hostile or careless file can cost at most the cap in memory. Only regular files are read: a FIFO
// or a device such as /dev/zero is refused at once instead of blocking or filling memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class DataFile {
public:
    // The whole file, or nothing with `error` set to a reason fit to follow the file's name
    // ("is not a regular file", "is too large (... bytes, at most ...)").
    static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error);
};

} // namespace platform
