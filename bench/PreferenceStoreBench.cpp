// Cost of saving preferences inside a frame: the high-score table of one track (10 places, a time and
// a name each, plus the last player's name) changed and flushed, and a flush with nothing to write.
// The file lives in the system temp folder unless TR_BENCH_DIR names another folder (say, the real
// data folder's disk), since the cost is mostly the disk's sync.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

constexpr int kPlaces = 10;

class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("TR_BENCH_DIR");
        path = (base != nullptr ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
               ("tr-prefs-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

std::string TimeKey(int place) {
    return "HighScoreDesert" + std::to_string(place) + "Time";
}

// What saving after a finished race writes: every place of the table, then the player's name.
void WriteTable(platform::PreferenceStore& store, float offset) {
    for (int place = 0; place < kPlaces; ++place) {
        store.SetString(TimeKey(place) + "Name", "Player" + std::to_string(place));
        store.SetFloat(TimeKey(place), 60.0f + static_cast<float>(place) + offset);
    }
    store.SetString("LastPlayerName", "Player" + std::to_string(static_cast<int>(offset) % 4));
}

void BM_FlushChangedHighScoreTable(benchmark::State& state) {
    BenchFolder folder;
    auto store = platform::PreferenceStore::Open(folder.path / "preferences.db");
    if (!store->IsPersistent()) {
        state.SkipWithError("the bench folder cannot be written");
        return;
    }
    float offset = 0.0f;
    WriteTable(*store, offset);
    store->Flush();
    for (auto _ : state) {
        state.PauseTiming();
        offset += 1.0f; // every time moves, as when a new best time shifts the table down
        WriteTable(*store, offset);
        state.ResumeTiming();
        if (!store->Flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.counters["rows"] = 2 * kPlaces + 1;
}
BENCHMARK(BM_FlushChangedHighScoreTable)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same, with the setting of the 21 keys counted as well (what a frame that saves really pays).
void BM_SetAndFlushHighScoreTable(benchmark::State& state) {
    BenchFolder folder;
    auto store = platform::PreferenceStore::Open(folder.path / "preferences.db");
    float offset = 0.0f;
    for (auto _ : state) {
        offset += 1.0f;
        WriteTable(*store, offset);
        benchmark::DoNotOptimize(store->Flush());
    }
}
BENCHMARK(BM_SetAndFlushHighScoreTable)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FlushWithNoChange(benchmark::State& state) {
    BenchFolder folder;
    auto store = platform::PreferenceStore::Open(folder.path / "preferences.db");
    WriteTable(*store, 0.0f);
    store->Flush();
    for (auto _ : state) benchmark::DoNotOptimize(store->Flush());
}
BENCHMARK(BM_FlushWithNoChange);

// Start-up cost: opening, checking and reading a store that holds eight tracks' tables and the settings.
void BM_OpenAndLoad(benchmark::State& state) {
    BenchFolder folder;
    const auto file = folder.path / "preferences.db";
    {
        auto store = platform::PreferenceStore::Open(file);
        for (int track = 0; track < 8; ++track) {
            for (int place = 0; place < kPlaces; ++place) {
                const std::string key =
                    "HighScoreTrack" + std::to_string(track) + std::to_string(place) + "Time";
                store->SetFloat(key, 60.0f + static_cast<float>(place));
                store->SetString(key + "Name", "Player");
            }
        }
        store->SetInt("quality", 6);
        store->Flush();
    }
    for (auto _ : state) {
        auto store = platform::PreferenceStore::Open(file);
        benchmark::DoNotOptimize(store->GetInt("quality"));
    }
}
BENCHMARK(BM_OpenAndLoad)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    platform::Log::SetQuiet(false);
    return benchsupport::RunBenchmarks(argc, argv);
}
