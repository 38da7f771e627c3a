/*
 * Opens a file, checks its type and size through the descriptor, then reads it into a buffer one
 * byte longer than the reported size. Checking the descriptor rather than the path makes the tests
 * apply to the very file being read. Refusals and read failures set error and leave the result
 * empty.
 */
#include "platform/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

std::optional<std::string> DataFile::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                          std::string& error) {
    // Non-blocking, so opening a FIFO with no writer returns at once; fstat then refuses it.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> text;
    if (fstat(fd, &info) != 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = "is too large (" + std::to_string(info.st_size) + " bytes, at most " +
                std::to_string(maxBytes) + ")";
    } else {
        // Read to the cap and one byte more: a file that grew since fstat is still caught.
        std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
        std::size_t got = 0;
        bool failed = false;
        while (got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            // A full buffer means the file outgrew its fstat size, so the buffer doubles, up to
            // one byte past the cap. With a cap of 10 and a size of 3 it goes 4, 8, 11; 11 bytes
            // read is then too large.
            if (got == bytes.size() && bytes.size() <= maxBytes)
                bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        if (failed) {
            error = std::string("cannot be read: ") + std::strerror(errno);
        } else if (got > maxBytes) {
            error = "is too large (more than " + std::to_string(maxBytes) + " bytes)";
        } else {
            // Cuts the unused zero bytes off the end.
            bytes.resize(got);
            text = std::move(bytes);
        }
    }
    close(fd);
    return text;
}

} // namespace platform
