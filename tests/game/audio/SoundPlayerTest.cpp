/*
 * Checks how a SoundPlayer filters requests to its audio source, and how the menu player steps
 * through a list of clips. The player remembers the last volume, loop and playing state asked of
 * it and passes on only changes, so its memory and the real source can drift apart. The tests
 * cause that drift on purpose, by changing the source directly or letting a clip run out, and then
 * look at both sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/audio/SoundPlayer.h"
#include "game/audio/UISoundPlayer.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"

using namespace platform;
using game::SoundPlayer;

namespace {

// An engine with audio on the loopback device, which plays on (and ends clips) as frames pass.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystemDef def;
        def.forceLoopback = true;
        engine.AddSystem(std::make_unique<AudioEngineSystem>(def));
    }
    std::shared_ptr<const AudioClip> Tone(float seconds, float frequency = 440.0f) {
        std::vector<float> samples(static_cast<size_t>(seconds * 44100.0f));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.3f * std::sin(6.2831853f * frequency * static_cast<float>(i) / 44100.0f);
        return AudioClip::FromSamples("tone", samples, 1, 44100);
    }
    // The settings are written in the initialiser, so a player added to the same object afterwards
    // finds them in place.
    AudioSource* Source(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, bool loop = false,
                        bool playOnAwake = false) {
        return world.CreateGameObject("speaker")->AddComponent<AudioSource>([&](AudioSource& s) {
            s.clip = std::move(clip);
            s.volume = volume;
            s.loop = loop;
            s.playOnAwake = playOnAwake;
        });
    }
    SoundPlayer* Player(AudioSource* source) {
        return source->gameObject()->AddComponent<SoundPlayer>(
            [&](SoundPlayer& p) { p.audioSource = source; });
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) engine.Frame(1.0 / 60.0);
    }

    Engine engine;
    World& world = engine.GetWorld();
};

// The values differ from the helper's defaults, so the cached ones must have been read from the
// source.
TEST_F(SoundTest, APlayerStartsFromItsSourcesOwnSettings) {
    SoundPlayer* player = Player(Source(Tone(1.0f), 0.3f, true, true));
    EXPECT_FLOAT_EQ(player->cachedVolume, 0.3f);
    EXPECT_TRUE(player->cachedLoop);
    EXPECT_TRUE(player->cachedIsPlaying);
}

TEST_F(SoundTest, RepeatedRequestsLeaveTheSourceAlone) {
    AudioSource* source = Source(Tone(0.1f));
    SoundPlayer* player = Player(source);

    // Volume and loop: the same value again does not reach the source, a new one does.
    player->SetSoundVolume(0.5f);
    // Goes round the player: the source is now at 0.9 while the player still remembers 0.5. The
    // next request for 0.5 is therefore dropped, and only 0.4 gets through.
    source->SetVolume(0.9f);
    player->SetSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(source->volume, 0.9f);
    player->SetSoundVolume(0.4f);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    player->SetLoop(true);
    source->SetLoop(false);
    player->SetLoop(true);
    EXPECT_FALSE(source->loop);

    // Playing: after Stop the player still believes it plays, so SetPlaying(true) does nothing.
    player->SetPlaying(true);
    EXPECT_TRUE(source->IsPlaying());
    // Stop silences the source but leaves cachedIsPlaying true.
    player->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(player->cachedIsPlaying);
    player->SetPlaying(true);
    EXPECT_FALSE(source->IsPlaying());

    // The same after the clip ended by itself.
    player->SetPlaying(false);
    // The false just before brings the remembered state back in line, so this true counts as a
    // change and starts the source.
    player->SetPlaying(true);
    EXPECT_TRUE(source->IsPlaying());
    // Well past the 0.1 s tone, so the clip ends with no call to the player.
    Run(0.3f);
    EXPECT_FALSE(source->IsPlaying());
    player->SetPlaying(true);
    EXPECT_FALSE(source->IsPlaying());
    player->SetPlaying(false);
    player->SetPlaying(true);
    EXPECT_TRUE(source->IsPlaying());

    // Play restarts the source without touching the cached state.
    player->SetPlaying(false);
    player->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(player->cachedIsPlaying);
}

// Five calls on three clips give 0, 1, 2, 2, 2: the index stops at lastClipIndex instead of
// wrapping round.
TEST_F(SoundTest, TheMenuSoundPlayerStepsThroughItsClipsAndRepeatsTheLast) {
    std::vector<std::shared_ptr<const AudioClip>> clips{Tone(0.5f, 300), Tone(0.5f, 400), Tone(0.5f, 500)};
    AudioSource* source = Source(clips[0]);
    SoundPlayer* player = Player(source);
    auto* menu =
        world.CreateGameObject("menu sounds")->AddComponent<game::UISoundPlayer>([&](game::UISoundPlayer& u) {
            u.soundPlayer = player;
            u.audioClips = clips;
        });
    EXPECT_EQ(game::UISoundPlayer::Instance.Get(), menu);
    EXPECT_EQ(menu->lastClipIndex, 2);

    std::vector<std::shared_ptr<const AudioClip>> played;
    for (int i = 0; i < 5; ++i) {
        menu->Play();
        // Read straight after Play, so this is the clip now sounding, not the one meant for the
        // next call.
        played.push_back(source->clip);
        // The clip for the next call must not cut this one off.
        EXPECT_TRUE(source->IsPlaying()) << "call " << i;
        // Much shorter than the 0.5 s clips, so each later Play comes while the clip before it is
        // still sounding.
        Run(0.05f);
    }
    // Compares pointers, so the very same clip objects must have been used, not just equal
    // samples.
    EXPECT_EQ(played, (std::vector<std::shared_ptr<const AudioClip>>{clips[0], clips[1], clips[2], clips[2],
                                                                     clips[2]}));
}

} // namespace
