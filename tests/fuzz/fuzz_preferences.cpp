// The preference store's file and its write-ahead journal, as a copy of the game finds them at start:
// input = 4-byte little-endian length of the database, the database, then the -wal. The store is
// opened, read, written and flushed, then the files are removed for the next input.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/prefs/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    namespace fs = std::filesystem;
    const std::string_view all = fuzz::Text(data, size);
    std::size_t dbSize = all.size();
    if (all.size() >= 4)
        dbSize = std::min<std::size_t>(all.size() - 4, std::size_t{data[0]} | std::size_t{data[1]} << 8 |
                                                           std::size_t{data[2]} << 16 |
                                                           std::size_t{data[3]} << 24);
    const std::string_view body = all.size() >= 4 ? all.substr(4) : all;
    const fs::path folder = fuzz::Scratch() / "prefs";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    fuzz::WriteScratch("prefs/preferences.db", body.substr(0, dbSize));
    if (body.size() > dbSize) fuzz::WriteScratch("prefs/preferences.db-wal", body.substr(dbSize));
    {
        auto store = platform::PreferenceStore::Open(folder / "preferences.db");
        (void)store->GetInt("quality");
        (void)store->GetString("LastPlayerName");
        store->SetInt("quality", 3);
        store->SetString("Desert0", "Red");
        store->Flush();
        store->DeleteKey("quality");
        store->Flush();
    }
    fs::remove_all(folder, ec);
    return 0;
}
