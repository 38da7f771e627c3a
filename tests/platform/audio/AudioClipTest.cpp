/*
 * Writes small sound files into a temporary folder and checks what AudioClip makes of them:
 * length, rate, channels, name and buffer, or a null clip and a log message for bad input. Good
 * files are encoded with libsndfile, and broken ones are made by cutting or padding the bytes of a
 * good one. The loopback base class lets a test render a playing voice and measure its loudness.
 * The last test stays outside the fixture, because it needs a process state without an audio
 * system.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/audio/LoopbackAudio.h"
#include "platform/core/Log.h"

using platform::AudioClip;

namespace {

namespace fs = std::filesystem;

class AudioClipTest : public audiotest::LoopbackAudio {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("tr-clip-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Encodes a 330 Hz sine of amplitude 0.5 with the same signal in every channel, and returns
    // the file's path. If libsndfile can't open the file, the failure is recorded and the path is
    // returned anyway, with no samples written.
    fs::path Write(const std::string& name, int format, int channels, int rate, float seconds) {
        fs::path file = dir / name;
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = format;
        SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
        // ASSERT_NE can't be used in a function that returns a value, so the check is an EXPECT
        // followed by an early return.
        EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
        if (!sf) return file;
        std::vector<float> mono = audiotest::Sine(330.0f, seconds, 0.5f, rate);
        // Samples are interleaved: with two channels, a mono signal a, b becomes a, a, b, b.
        std::vector<float> frames;
        for (float v : mono)
            for (int c = 0; c < channels; ++c) frames.push_back(v);
        // This call counts frames, not single values, so it takes the mono length whatever the
        // number of channels.
        sf_writef_float(sf, frames.data(), static_cast<sf_count_t>(mono.size()));
        // Closing completes the header and flushes the data, so it must come before anything reads
        // the file.
        sf_close(sf);
        return file;
    }

    // Stores the bytes as they are; the temporary stream closes at the end of the statement, so
    // the file is complete on return.
    fs::path WriteBytes(const std::string& name, const std::string& bytes) {
        fs::path file = dir / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    fs::path dir;
};

TEST_F(AudioClipTest, FromSamplesKnowsItsLength) {
    auto mono = AudioClip::FromSamples("half", std::vector<float>(22050, 0.1f), 1, 44100);
    ASSERT_NE(mono, nullptr);
    EXPECT_FLOAT_EQ(mono->Length(), 0.5f);
    EXPECT_EQ(mono->Frames(), 22050);
    EXPECT_TRUE(mono->HasBuffer());
    EXPECT_EQ(mono->Name(), "half");

    // The sample count covers both channels: 22050 values are 11025 frames, which last 0.5 s at
    // 22050 Hz.
    auto stereo = AudioClip::FromSamples("stereo", std::vector<float>(22050, 0.1f), 2, 22050);
    ASSERT_NE(stereo, nullptr);
    EXPECT_FLOAT_EQ(stereo->Length(), 0.5f);
    EXPECT_EQ(stereo->Channels(), 2);
}

TEST_F(AudioClipTest, MalformedSamplesAreRefused) {
    platform::Log::StartCapture();
    // One fault per call: no samples, three samples that don't divide into two channels, a rate of
    // zero, and six channels, refused although six samples fill one frame exactly.
    EXPECT_EQ(AudioClip::FromSamples("empty", {}, 1, 44100), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("odd", std::vector<float>(3, 0.0f), 2, 44100), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("rate", std::vector<float>(3, 0.0f), 1, 0), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("surround", std::vector<float>(6, 0.0f), 6, 44100), nullptr);
    std::string log = platform::Log::StopCapture();
    for (const char* name : {"\"empty\"", "\"odd\"", "\"rate\"", "\"surround\""})
        EXPECT_NE(log.find(name), std::string::npos) << name << " in " << log;
}

TEST_F(AudioClipTest, DecodesEachSupportedFormat) {
    struct Case {
        const char* file;
        int format;
        int channels;
        int rate;
        float seconds;
        int expectedChannels;
    };
    // The four-channel file is the odd one out: it loads as a mono clip, yet keeps its rate of
    // 48000 and its length of 0.25 s.
    for (Case c : {Case{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.75f, 1},
                   Case{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 0.5f, 2},
                   Case{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100, 1.25f, 1},
                   Case{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 1.0f, 1},
                   Case{"quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 48000, 0.25f, 1}}) {
        auto clip = AudioClip::Load(Write(c.file, c.format, c.channels, c.rate, c.seconds));
        ASSERT_NE(clip, nullptr) << c.file;
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-3f) << c.file;
        EXPECT_EQ(clip->Frequency(), c.rate) << c.file;
        EXPECT_EQ(clip->Channels(), c.expectedChannels) << c.file;
        // The name is the file name with its extension, without the folder.
        EXPECT_EQ(clip->Name(), c.file);
        EXPECT_TRUE(clip->HasBuffer());
    }
}

TEST_F(AudioClipTest, LoadedClipSoundsLikeItsFile) {
    auto clip = AudioClip::Load(Write("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 1.0f));
    ASSERT_NE(clip, nullptr);
    platform::AudioVoice voice;
    voice.SetClip(clip);
    voice.Play();
    // The first 0.05 s is rendered but not measured, so the loudness below comes from a sound that
    // is already running.
    Render(0.05f);
    // A 0.5 sine has an RMS of about 0.35; OpenAL spreads a centred mono source over both sides.
    audiotest::Loudness heard = Render(0.2f);
    // The bounds are wide on purpose of the check: they tell a sounding clip from silence or a far
    // too loud one, not small differences in level.
    EXPECT_GT(heard.Both(), 0.15f);
    EXPECT_LT(heard.Both(), 0.5f);
}

TEST_F(AudioClipTest, BrokenFilesGiveAMessageNamingTheFileAndNoClip) {
    fs::path good = Write("good.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 0.5f);
    std::string wav;
    {
        // The stream lives in its own block, so the file is closed before the broken copies are
        // made.
        std::ifstream in(good, std::ios::binary);
        wav.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first 44 bytes are the whole header of this PCM file, so header-only.wav has no samples,
    // while 20 bytes end inside the header. Both count as broken, as do the empty file, the
    // missing one and the folder.
    const std::vector<fs::path> broken = {
        dir / "missing.wav",
        WriteBytes("empty.wav", ""),
        WriteBytes("noise.ogg", std::string(5000, '\x5a')),
        WriteBytes("header-only.wav", wav.substr(0, 44)),
        WriteBytes("cut-header.wav", wav.substr(0, 20)),
        dir,         // a folder
        "/dev/zero", // a device: refused at once, not read without end
    };
    // Larger than the cap (sparse, so the test writes nothing): refused before decoding.
    const fs::path huge = WriteBytes("huge.wav", wav);
    // One byte over the limit, behind a valid header and valid samples, so that the size is the
    // reason for the refusal.
    fs::resize_file(huge, AudioClip::kMaxFileBytes + 1);
    const std::vector<fs::path> refusedAtOnce = {huge};
    for (const fs::path& file : refusedAtOnce) {
        platform::Log::StartCapture();
        EXPECT_EQ(AudioClip::Load(file), nullptr);
        EXPECT_NE(platform::Log::StopCapture().find(file.string() + "\": it is too large"),
                  std::string::npos);
    }
    for (const fs::path& file : broken) {
        // A capture for each file keeps the message about one from satisfying the check for
        // another.
        platform::Log::StartCapture();
        std::shared_ptr<AudioClip> clip = AudioClip::Load(file);
        std::string log = platform::Log::StopCapture();
        EXPECT_EQ(clip, nullptr) << file;
        EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    }
    // A file cut inside its samples still gives the sound that is there.
    auto cut = AudioClip::Load(WriteBytes("cut-data.wav", wav.substr(0, 44 + 2 * 11025)));
    // The cut keeps 2 * 11025 bytes after the header, which is 11025 samples of 16 bits, or 0.25 s
    // at 44100 Hz. The length follows the data present, not the 0.5 s that the header announces.
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(cut->Length(), 0.25f, 1e-3f);
}

// Without an audio system a clip is still created and knows its length, 4410 / 44100 = 0.1 s, so
// code that only needs the timing works without sound.
TEST(AudioClipWithoutSystem, LoadsForItsLengthButHasNoBuffer) {
    ASSERT_EQ(platform::AudioSystem::Current(), nullptr);
    auto clip = AudioClip::FromSamples("tone", std::vector<float>(4410, 0.0f), 1, 44100);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->HasBuffer());
    EXPECT_NEAR(clip->Length(), 0.1f, 1e-6f);
}

} // namespace
