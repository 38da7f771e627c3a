// The game's own sounds in assets/sounds: every one must load, be short and mono, start and end without a
// click, and the loops must run round without one.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/LoopbackAudio.h"

namespace {

namespace fs = std::filesystem;

fs::path SoundsFolder() {
    return fs::path(__FILE__).parent_path() / "../../../assets/sounds";
}

struct Asset {
    const char* file;
    float minSeconds;
    float maxSeconds;
    bool loop;
    // Below this peak the file is taken for silent. The engine loops play under everything all race
    // long and are mastered low on purpose.
    float minPeak = 0.2f;
};

const Asset kAssets[] = {
    {"engine_loop.wav", 0.5f, 3.0f, true, 0.05f}, {"engine_strained_loop.wav", 0.5f, 3.0f, true, 0.05f},
    {"ignition.wav", 0.8f, 3.0f, false},          {"explosion.wav", 1.0f, 4.0f, false},
    {"hook_throw.wav", 0.2f, 1.0f, false},        {"hook_attach.wav", 0.2f, 1.0f, false},
    {"rope_release.wav", 0.2f, 1.0f, false},      {"flip.wav", 0.2f, 1.0f, false},
    {"slider_grab.wav", 0.05f, 0.3f, false},      {"slider_drag_loop.wav", 0.2f, 1.0f, true},
    {"slider_release.wav", 0.05f, 0.3f, false},   {"ui_click.wav", 0.03f, 0.3f, false},
    {"lap_chime.wav", 0.5f, 2.5f, false},         {"finish_fanfare.wav", 1.5f, 5.0f, false},
    {"menu_music_loop.ogg", 8.0f, 40.0f, true},   {"desert_wind_loop.ogg", 5.0f, 30.0f, true},
    {"meadow_loop.ogg", 5.0f, 30.0f, true},
};

std::vector<float> ReadMono(const fs::path& file, int& rate) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sf) return {};
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    rate = info.samplerate;
    return info.channels == 1 ? samples : std::vector<float>{};
}

class SoundAssetsTest : public audiotest::LoopbackAudio, public ::testing::WithParamInterface<Asset> {};

TEST_P(SoundAssetsTest, LoadsAndIsShortAndMono) {
    const Asset& a = GetParam();
    auto clip = platform::AudioClip::Load(SoundsFolder() / a.file);
    ASSERT_NE(clip, nullptr) << a.file;
    EXPECT_TRUE(clip->HasBuffer());
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_TRUE(clip->Frequency() == 22050 || clip->Frequency() == 44100) << clip->Frequency();
    EXPECT_GE(clip->Length(), a.minSeconds);
    EXPECT_LE(clip->Length(), a.maxSeconds);
}

TEST_P(SoundAssetsTest, HasNoClickAtItsEdgesOrItsLoopSeam) {
    const Asset& a = GetParam();
    int rate = 0;
    std::vector<float> s = ReadMono(SoundsFolder() / a.file, rate);
    ASSERT_GT(s.size(), 100u) << a.file;
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, a.minPeak) << a.file << " is nearly silent";
    EXPECT_LT(peak, 1.0f) << a.file << " clips";
    if (a.loop) {
        // A click is a sudden bend of the wave. Played round, the seam must bend no more sharply than
        // the sharpest moment inside the sound; a loop cut at the wrong place fails this.
        const size_t n = s.size();
        auto bend = [&](size_t i) { return std::fabs(s[i % n] - 2.0f * s[(i - 1) % n] + s[(i - 2) % n]); };
        float sharpest = 0.0f;
        for (size_t i = 2; i < n; ++i) sharpest = std::max(sharpest, bend(i));
        EXPECT_LE(std::max(bend(n), bend(n + 1)), sharpest) << a.file;
    } else {
        EXPECT_LT(std::fabs(s.front()), 0.02f * peak) << a.file;
        EXPECT_LT(std::fabs(s.back()), 0.02f * peak) << a.file;
    }
}

INSTANTIATE_TEST_SUITE_P(Game, SoundAssetsTest, ::testing::ValuesIn(kAssets),
                         [](const ::testing::TestParamInfo<Asset>& info) {
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
