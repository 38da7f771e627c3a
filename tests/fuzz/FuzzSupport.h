// Shared by the fuzz targets: the repository's assets folder, a scratch folder of this process for
// readers that take a file, and a quiet log (every refusal is logged; the fuzzer only wants crashes,
// hangs, leaks and large allocations).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace fuzz {

inline const std::filesystem::path& Assets() {
    static const std::filesystem::path assets = std::filesystem::path(TR_FUZZ_SOURCE_DIR) / "assets";
    return assets;
}

inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("tr-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

inline std::filesystem::path WriteScratch(const std::string& name, std::string_view bytes) {
    const std::filesystem::path file = Scratch() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Messages are refused input's normal answer: kept out of the fuzzer's output.
inline void Quiet() {
    static const bool once = [] {
        platform::Log::SetQuiet(true);
        return true;
    }();
    (void)once;
}

} // namespace fuzz
