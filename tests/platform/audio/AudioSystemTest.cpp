/*
 * Checks how an AudioSystem comes up, keeps time and goes away, whether it is forced onto the
 * loopback device, falls back to it, opens the default device or is left without a context because
 * another system is already current. The tests share the process-wide AudioSystem::Current, so a
 * system must be gone before the next test makes its own. Voices are given no system by hand, and
 * the order in which voice and system are created and destroyed is therefore part of what is
 * tested. Log capture surrounds the steps whose messages count.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioVoice.h"
#include "platform/audio/LoopbackAudio.h"
#include "platform/core/Log.h"

using platform::AudioClip;
using platform::AudioSystem;
using platform::AudioSystemDef;
using platform::AudioVoice;
using platform::Log;

TEST(AudioSystem, ForcedLoopbackIsCurrentWhileItLivesAndSaysNothing) {
    // Current is process-wide: a system left alive by an earlier test would end this one here.
    ASSERT_EQ(AudioSystem::Current(), nullptr);
    Log::StartCapture();
    {
        AudioSystemDef def;
        def.forceLoopback = true;
        def.loopbackFrequency = 22050;
        AudioSystem audio(def);
        EXPECT_EQ(AudioSystem::Current(), &audio);
        EXPECT_TRUE(audio.HasContext());
        EXPECT_TRUE(audio.IsLoopback());
        EXPECT_EQ(audio.Frequency(), 22050);
    }
    EXPECT_EQ(AudioSystem::Current(), nullptr);
    // Capture stops only after the system is destroyed, so teardown must be as quiet as
    // construction.
    EXPECT_EQ(Log::StopCapture(), "");
}

TEST(AudioSystem, DeviceThatCannotOpenFallsBackToSilentLoopbackWithOneWarning) {
    AudioSystemDef def;
    def.deviceName = "no such sound card";
    Log::StartCapture();
    AudioSystem audio(def);
    AudioVoice voice;
    voice.SetClip(AudioClip::FromSamples("tone", audiotest::Sine(440.0f, 0.2f), 1, 44100));
    voice.Play();
    // The frames run inside the capture, so a warning repeated on each update would push the line
    // count below over one.
    for (int frame = 0; frame < 10; ++frame) audio.Update(1.0f / 60.0f);
    std::string log = Log::StopCapture();

    EXPECT_TRUE(audio.HasContext());
    EXPECT_TRUE(audio.IsLoopback());
    EXPECT_NE(log.find("no such sound card"), std::string::npos) << log;
    EXPECT_NE(log.find("loopback"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST(AudioSystem, UpdateKeepsPlaybackTimeOnTheFallbackDeviceAndWhenUnheard) {
    // Nobody listens to the silent device, yet a clip must still end when its time is up, or one-shot
    // sounds would report playing for ever in a headless run. Unheard, nothing is mixed and the
    // clock alone keeps the time: the same answers must come out.
    for (bool unheard : {false, true}) {
        SCOPED_TRACE(unheard ? "unheard" : "mixed on the loopback device");
        AudioSystemDef def;
        def.forceLoopback = true;
        def.unheard = unheard;
        AudioSystem audio(def);
        AudioVoice voice;
        voice.SetClip(AudioClip::FromSamples("blip", audiotest::Sine(440.0f, 0.25f), 1, 44100));
        voice.Play();
        for (int frame = 0; frame < 12; ++frame) audio.Update(1.0f / 60.0f); // 0.2 s
        EXPECT_TRUE(voice.IsPlaying());
        // The tolerance is a little more than one frame, 1/60 s or about 0.017 s.
        EXPECT_NEAR(voice.Time(), 0.2f, 0.02f);
        for (int frame = 0; frame < 6; ++frame) audio.Update(1.0f / 60.0f); // 0.3 s
        EXPECT_FALSE(voice.IsPlaying());
        // The 18 frames make 0.3 s, past the clip's 0.25 s; an ended voice goes back to time zero
        // instead of resting at the end.
        EXPECT_EQ(voice.Time(), 0.0f);

        // Twice the pitch plays twice as fast; a looping clip wraps and plays on until stopped.
        voice.SetPitch(2.0f);
        voice.SetLoop(true);
        voice.Play();
        for (int frame = 0; frame < 9; ++frame)
            audio.Update(1.0f / 60.0f); // 0.15 s at pitch 2: 0.3 s of clip, wrapped to 0.05 s
        EXPECT_TRUE(voice.IsPlaying());
        EXPECT_NEAR(voice.Time(), 0.05f, 0.02f);
        voice.Stop();
        EXPECT_FALSE(voice.IsPlaying());
    }
}

TEST(AudioSystem, SecondSystemStaysSilentAndLeavesTheFirstCurrent) {
    AudioSystemDef def;
    def.forceLoopback = true;
    AudioSystem first(def);
    Log::StartCapture();
    {
        AudioSystem second(def);
        EXPECT_FALSE(second.HasContext());
        EXPECT_EQ(AudioSystem::Current(), &first);
    }
    EXPECT_NE(Log::StopCapture(), "");
    // The second system's destructor has run by now and must not have cleared a Current that was
    // never its own.
    EXPECT_EQ(AudioSystem::Current(), &first);
    EXPECT_TRUE(first.HasContext());
}

TEST(AudioSystem, VoicesAndClipsOutlivingTheSystemTurnSilentSafely) {
    auto voice = std::make_unique<AudioVoice>();
    std::shared_ptr<AudioClip> clip;
    {
        AudioSystemDef def;
        def.forceLoopback = true;
        AudioSystem audio(def);
        // The voice made before the system existed is replaced by one created while the system is
        // current, so it can get a source that is later taken away.
        voice = std::make_unique<AudioVoice>();
        clip = AudioClip::FromSamples("tone", audiotest::Sine(440.0f, 0.5f), 1, 44100);
        voice->SetClip(clip);
        voice->SetLoop(true);
        voice->Play();
        EXPECT_TRUE(voice->IsPlaying());
    }
    // The system's end has taken the voice's source and the clip's buffer, but the length, 22050
    // samples at 44100 Hz, can still be read.
    EXPECT_FALSE(voice->HasSource());
    EXPECT_FALSE(clip->HasBuffer());
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    voice->Play();
    voice->SetVolume(0.3f);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_FLOAT_EQ(voice->Volume(), 0.3f);
    // Both are released with no system left, so their destructors must cope without a context.
    voice.reset();
    clip.reset();
}

TEST(AudioSystem, RenderingIsRefusedWithoutTheLoopbackDevice) {
    AudioSystemDef def;
    def.forceLoopback = true;
    AudioSystem first(def);
    Log::StartCapture();
    AudioSystem second(def); // silent: no context at all
    Log::StopCapture();
    // Starts as ones so that zeros prove the refused call wrote silence; 32 frames of two channels
    // fill all 64 floats.
    std::vector<float> out(64, 1.0f);
    EXPECT_FALSE(second.RenderLoopback(out.data(), 32));
    EXPECT_EQ(std::count(out.begin(), out.end(), 0.0f), 64);
}

TEST(AudioSystem, DefaultDeviceOrItsFallbackAlwaysPlays) {
    // Whatever this machine has, the game's own way of opening audio must end with working voices.
    AudioSystem audio;
    ASSERT_TRUE(audio.HasContext());
    EXPECT_GT(audio.Frequency(), 0);
    AudioVoice voice;
    voice.SetClip(AudioClip::FromSamples("tone", audiotest::Sine(440.0f, 0.5f), 1, 44100));
    voice.SetLoop(true);
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying());
    audio.Update(1.0f / 60.0f);
    std::vector<float> out(64, 1.0f);
    // The result depends on the machine: rendering must work on the fallback and be refused on a
    // real device, which makes IsLoopback itself the expected value.
    EXPECT_EQ(audio.RenderLoopback(out.data(), 32), audio.IsLoopback());
}
