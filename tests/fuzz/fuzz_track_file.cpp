// Track files (assets/tracks/*.json): parsed, checked, and written back when accepted.
#include "FuzzSupport.h"
#include "scenes/track/TrackFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    if (auto track = scenes::TrackFile::Parse(fuzz::Text(data, size), "fuzz.json", fuzz::Assets(), &error)) {
        // What was accepted must write and read back.
        const std::string written = scenes::TrackFile::Write(*track);
        if (!scenes::TrackFile::Parse(written, "written.json", fuzz::Assets(), &error)) __builtin_trap();
    }
    return 0;
}
