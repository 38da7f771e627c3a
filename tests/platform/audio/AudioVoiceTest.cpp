/*
 * Measures what a voice really sends to the output, by rendering the loopback device by hand and
 * taking the loudness of each channel. The fixture switches off rendering in Update, so sound
 * advances only through Render, while mixer fades advance through audio.Update. After a change the
 * tests usually render 0.02 s and throw it away, which keeps the short ramp to the new level out
 * of the measurement that follows. Levels are mostly compared as ratios to an earlier measurement,
 * so the absolute loudness of the device doesn't matter. The last test uses no fixture, because it
 * needs a process without any audio system.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/audio/AudioVoice.h"
#include "platform/audio/LoopbackAudio.h"

using audiotest::kAudible;
using audiotest::kSilent;
using platform::AudioGroup;
using platform::AudioVoice;

namespace {

// The base class holds the system, and base members are built first and destroyed last, so the
// system is there for the whole life of the voice.
class AudioVoiceTest : public audiotest::LoopbackAudio {
protected:
    // Loops the one-second clip so that a test may render for as long as it likes without the tone
    // ending.
    void StartTone(AudioVoice& v, AudioGroup group = AudioGroup::Sound) {
        v.SetClip(SineClip(1.0f));
        v.SetLoop(true);
        v.SetGroup(group);
        v.Play();
    }
    AudioVoice voice;
};

TEST_F(AudioVoiceTest, PlayingToneIsAudibleAndStoppedOneIsNot) {
    // A render before anything plays shows that the device itself is silent, so what is heard next
    // comes from the voice.
    EXPECT_LT(Render(0.05f).Both(), kSilent);
    StartTone(voice);
    EXPECT_TRUE(voice.IsPlaying());
    audiotest::Loudness playing = Render(0.1f);
    EXPECT_GT(playing.left, kAudible);
    EXPECT_GT(playing.right, kAudible);
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    Render(0.02f); // the stop fades out over a few samples
    EXPECT_LT(Render(0.05f).Both(), kSilent);
}

// One case: the mixer level to change need not belong to the voice's own group, and silent tells
// whether the voice should then be unheard.
struct Routing {
    AudioGroup voiceGroup;
    const char* level;
    float decibels;
    bool silent;
};

class RoutingTest : public AudioVoiceTest, public ::testing::WithParamInterface<Routing> {};

TEST_P(RoutingTest, OnlyTheVoicesGroupLevelDecidesWhetherItIsHeard) {
    const Routing& r = GetParam();
    StartTone(voice, r.voiceGroup);
    ASSERT_TRUE(audio.Mixer().SetFloat(r.level, r.decibels));
    Render(0.02f);
    float level = Render(0.05f).Both();
    EXPECT_EQ(level < kSilent, r.silent) << level;
    EXPECT_TRUE(voice.IsPlaying()); // silenced, not stopped
}

constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

// The last case marks the near side of the cut-off: -60 dB is a gain of 0.001, which brings the
// sine's RMS of about 0.18 down to roughly 0.0002, still well above kSilent at 0.00001. From -80
// dB down a voice must count as silent.
INSTANTIATE_TEST_SUITE_P(Levels, RoutingTest,
                         ::testing::Values(Routing{AudioGroup::Music, "Music", kMinusInfinity, true},
                                           Routing{AudioGroup::Sound, "Sound", -80.0f, true},
                                           Routing{AudioGroup::Atmo, "Atmo", -120.0f, true},
                                           Routing{AudioGroup::Sound, "Music", kMinusInfinity, false},
                                           Routing{AudioGroup::Atmo, "Sound", kMinusInfinity, false},
                                           Routing{AudioGroup::Music, "Music", -60.0f, false}),
                         [](const ::testing::TestParamInfo<Routing>& info) {
                             // Music with Music occurs twice in the table, so the index is needed
                             // to keep the test names unique.
                             return std::string(platform::AudioGroupName(info.param.voiceGroup)) + "Voice" +
                                    info.param.level + "Level" + std::to_string(info.index);
                         });

TEST_F(AudioVoiceTest, SnapshotFadeIsHeardThroughTheSystemUpdate) {
    audio.Mixer().AddSnapshot({"InGame", 0.0f, 0.0f, 0.0f});
    audio.Mixer().AddSnapshot({"Paused", 0.0f, kMinusInfinity, 0.0f});
    StartTone(voice);
    Render(0.02f);
    float full = Render(0.1f).Both();

    audio.Mixer().TransitionTo("Paused", 1.0f);
    audio.Update(0.5f); // halfway: -40 dB
    Render(0.02f);
    // A level of -40 dB is a factor of 10^(-40/20) = 0.01. Halfway from 0 dB gives that figure
    // because the fade counts minus infinity as -80 dB.
    EXPECT_NEAR(Render(0.1f).Both() / full, 0.01f, 0.002f);
    audio.Update(0.5f);
    Render(0.02f);
    EXPECT_LT(Render(0.1f).Both(), kSilent);

    // A transition of zero seconds applies at once: no audio.Update comes between this call and
    // the measurement.
    audio.Mixer().TransitionTo("InGame", 0.0f);
    Render(0.02f);
    EXPECT_NEAR(Render(0.1f).Both() / full, 1.0f, 0.03f);
}

TEST_F(AudioVoiceTest, LevelChangesReachAVoiceThatIsAlreadyPlaying) {
    StartTone(voice);
    Render(0.02f);
    float full = Render(0.1f).Both();
    // 20 * log10(0.5) is about -6.02 dB, the level that halves the amplitude.
    audio.Mixer().SetFloat("Sound", 20.0f * std::log10(0.5f));
    Render(0.02f);
    float half = Render(0.1f).Both();
    EXPECT_NEAR(half / full, 0.5f, 0.03f);

    // Volume and level multiply: volume 0.5 at -6 dB is a quarter.
    voice.SetVolume(0.5f);
    Render(0.02f);
    EXPECT_NEAR(Render(0.1f).Both() / full, 0.25f, 0.02f);

    audio.Mixer().SetFloat("Sound", 0.0f);
    voice.SetVolume(1.0f);
    Render(0.02f);
    EXPECT_NEAR(Render(0.1f).Both() / full, 1.0f, 0.03f);
}

TEST_F(AudioVoiceTest, ClipThatEndsByItselfReportsNotPlaying) {
    voice.SetClip(SineClip(0.05f));
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying());
    Render(0.2f);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_LT(Render(0.05f).Both(), kSilent);

    // The same clip looping keeps going past its end.
    voice.SetLoop(true);
    voice.Play();
    // 0.2 s is four times round the 0.05 s clip, and Play has to work again after the voice ended
    // by itself.
    Render(0.2f);
    EXPECT_TRUE(voice.IsPlaying());
}

TEST_F(AudioVoiceTest, PlayStartsOverFromTheBeginning) {
    voice.SetClip(SineClip(1.0f));
    voice.Play();
    Render(0.5f);
    EXPECT_NEAR(voice.Time(), 0.5f, 0.02f);
    // Play on a voice that is already running rewinds it; nothing is rendered before the next
    // check, so the time must be near zero.
    voice.Play();
    EXPECT_LT(voice.Time(), 0.01f);
    Render(0.1f);
    EXPECT_NEAR(voice.Time(), 0.1f, 0.02f);
}

TEST_F(AudioVoiceTest, PitchChangesPlaybackSpeed) {
    voice.SetClip(SineClip(1.0f));
    voice.SetPitch(2.0f);
    voice.Play();
    Render(0.3f);
    // 0.3 s of output at pitch 2 uses up 0.6 s of the clip.
    EXPECT_NEAR(voice.Time(), 0.6f, 0.03f);
    voice.SetPitch(0.0f);
    // A pitch of zero is raised to the lowest allowed value, 0.01.
    EXPECT_FLOAT_EQ(voice.Pitch(), 0.01f);
}

TEST_F(AudioVoiceTest, DisabledVoiceStopsAndIgnoresPlay) {
    StartTone(voice);
    voice.SetEnabled(false);
    EXPECT_FALSE(voice.IsPlaying());
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying());
    voice.SetEnabled(true);
    EXPECT_FALSE(voice.IsPlaying()); // enabling alone does not start it
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying());
}

TEST_F(AudioVoiceTest, ChangingTheClipStopsButSettingTheSameOneDoesNot) {
    auto clip = SineClip(1.0f);
    voice.SetClip(clip);
    voice.Play();
    voice.SetClip(clip);
    EXPECT_TRUE(voice.IsPlaying());
    // A different clip object stops the voice, whereas the same pointer set again above left it
    // running.
    voice.SetClip(SineClip(1.0f, 880.0f));
    EXPECT_FALSE(voice.IsPlaying());
    voice.SetClip(nullptr);
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(AudioVoiceTest, SpatialVoiceIsPannedAndFadesWithDistance) {
    StartTone(voice);
    voice.SetSpatial(true);
    // Within 2 m the level is full, beyond that it falls as 2 / distance. The last position below
    // is about 1.1 m from the listener, so it gives the full level that the far one is compared
    // with.
    voice.SetDistanceRange(2.0f, 100.0f);
    // The listener sits one unit off the voices' z plane, and the first two positions lie 8 to
    // either side of it in x, so they should mirror each other.
    audio.Listener().SetPosition({10.0f, 5.0f, -1.0f});

    voice.SetPosition({18.0f, 5.0f, 0.0f}); // to the right of the listener
    Render(0.02f);
    audiotest::Loudness right = Render(0.1f);
    EXPECT_GT(right.right, right.left * 1.5f);

    voice.SetPosition({2.0f, 5.0f, 0.0f});
    Render(0.02f);
    audiotest::Loudness left = Render(0.1f);
    EXPECT_GT(left.left, left.right * 1.5f);

    voice.SetPosition({10.0f, 45.0f, 0.0f}); // 40 m away: 2 / 40 of the near level
    Render(0.02f);
    float far = Render(0.1f).Both();
    voice.SetPosition({10.0f, 5.5f, 0.0f});
    Render(0.02f);
    float near = Render(0.1f).Both();
    EXPECT_NEAR(far / near, 2.0f / 40.0f, 0.02f);

    // Back to non-spatial: same level everywhere, in the middle.
    voice.SetSpatial(false);
    Render(0.02f);
    audiotest::Loudness centred = Render(0.1f);
    EXPECT_NEAR(centred.left, centred.right, 0.05f * centred.left);
}

TEST_F(AudioVoiceTest, ListenerVolumeScalesEverything) {
    StartTone(voice);
    Render(0.02f);
    float full = Render(0.1f).Both();
    audio.Listener().SetVolume(0.0f);
    Render(0.02f);
    EXPECT_LT(Render(0.05f).Both(), kSilent);
    audio.Listener().SetVolume(1.0f);
    Render(0.02f);
    EXPECT_NEAR(Render(0.1f).Both(), full, 0.03f * full);
}

// A plain TEST, since the fixture would create the very system that must be absent here.
TEST(AudioVoiceWithoutSystem, KeepsItsSettingsAndPlaysNothing) {
    ASSERT_EQ(platform::AudioSystem::Current(), nullptr);
    AudioVoice voice;
    auto clip = platform::AudioClip::FromSamples("tone", audiotest::Sine(440.0f, 0.1f), 1, 44100);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->HasBuffer());
    voice.SetClip(clip);
    voice.SetVolume(2.0f);
    voice.SetLoop(true);
    voice.SetPitch(1.5f);
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying());
    // Volume is limited to 1, so the 2.0 set above reads back as 1.0 even with no system to apply
    // it.
    EXPECT_FLOAT_EQ(voice.Volume(), 1.0f);
    EXPECT_TRUE(voice.Loop());
    EXPECT_FLOAT_EQ(voice.Pitch(), 1.5f);
    EXPECT_EQ(voice.Clip(), clip);
}

} // namespace
