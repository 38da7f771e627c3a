/*
 * Checks that a sound effect plays when switched on and switches itself off when its lifetime is
 * over. The fixture owns an engine with audio on the loopback device, three tones of different
 * lengths, and a factory that puts an effect beside its source. Tests start effects by hand with
 * DoOnEnable, then push the clock forward with Run. The last two choose a clip by index, first on
 * a sounds container directly, then through an EffectContainer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/audio/SoundEffect.h"
#include "game/audio/SoundEffectsContainer.h"
#include "game/effects/EffectContainer.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"

using namespace platform;
using game::SoundEffect;
using game::SoundEffectsContainer;

namespace {

// SetUp has to fill clips before MakeEffect is called, because MakeEffect gives clips[0] to the
// source.
class SoundEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystemDef def;
        def.forceLoopback = true;
        engine.AddSystem(std::make_unique<AudioEngineSystem>(def));
        clips = {Tone(0.1f), Tone(0.2f), Tone(0.3f)};
    }
    std::shared_ptr<const AudioClip> Tone(float seconds) {
        std::vector<float> samples(static_cast<size_t>(seconds * 44100.0f));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.3f * std::sin(0.06f * static_cast<float>(i));
        return AudioClip::FromSamples("tone", samples, 1, 44100);
    }
    // The caller's init runs last, so it can add to or override the shared settings. Giving a
    // parent also sets staysOnParent. The lifetime is ready when this returns: with clips[0] it is
    // 0.1 s, before any DoOnEnable.
    template <typename T, typename Init> T* MakeEffect(Init&& init, Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject("sound", parent);
        auto* source = go->AddComponent<AudioSource>([&](AudioSource& s) {
            s.clip = clips[0];
            s.pitch = 1.3f;
        });
        return go->AddComponent<T>([&](T& e) {
            e.audioSource = source;
            e.staysOnParent = parent != nullptr;
            init(e);
        });
    }
    // Time passes in whole 60 Hz frames, so Run(0.15f) takes about nine of them.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) engine.Frame(1.0 / 60.0);
    }

    Engine engine;
    // Bound to the engine's world, so engine must be declared first.
    World& world = engine.GetWorld();
    std::vector<std::shared_ptr<const AudioClip>> clips;
};

TEST_F(SoundEffectTest, ASoundEffectPlaysOnceAndEndsWithItsClip) {
    auto* effect = MakeEffect<SoundEffect>([](SoundEffect&) {});
    EXPECT_FALSE(effect->IsEnabled()); // made off
    EXPECT_FLOAT_EQ(effect->maxLifeTime, 0.1f);
    effect->DoOnEnable();
    EXPECT_TRUE(effect->IsEnabled());
    EXPECT_TRUE(effect->audioSource->IsPlaying());
    EXPECT_FLOAT_EQ(effect->audioSource->pitch, 1.3f); // no random pitch: the source's own is kept
    Run(0.15f);
    EXPECT_FALSE(effect->IsEnabled());
    EXPECT_FALSE(effect->audioSource->IsPlaying());
}

// With no sound playing, the end cannot come from the source stopping; the lifetime alone has to
// switch the effect off.
TEST_F(SoundEffectTest, ASilentStartSwitchesOnWithoutSoundAndStillEndsByItself) {
    auto* effect = MakeEffect<SoundEffect>([](SoundEffect&) {});
    effect->DoOnEnable(true);
    EXPECT_TRUE(effect->IsEnabled());
    EXPECT_FALSE(effect->audioSource->IsPlaying());
    Run(0.15f);
    EXPECT_FALSE(effect->IsEnabled());
    effect->DoOnEnable(false);
    EXPECT_TRUE(effect->audioSource->IsPlaying());
    // No frames have run since the restart, so it is this call that silences the source, not the
    // end of the clip.
    effect->DoOnDisable();
    EXPECT_FALSE(effect->audioSource->IsPlaying());
}

TEST_F(SoundEffectTest, ARandomPitchIsDrawnFromItsRangeOnEveryPlay) {
    auto* effect = MakeEffect<SoundEffect>([](SoundEffect& e) {
        e.doRandomizePitch = true;
        // The range leaves out the source's own 1.3, so a pitch that was not redrawn would fail
        // the bounds below.
        e.minPitch = 0.8f;
        e.maxPitch = 0.9f;
    });
    std::vector<float> pitches;
    for (int i = 0; i < 8; ++i) {
        effect->DoOnEnable();
        pitches.push_back(effect->audioSource->pitch);
        EXPECT_GE(pitches.back(), 0.8f);
        EXPECT_LE(pitches.back(), 0.9f);
    }
    EXPECT_NE(pitches.front(), pitches.back());
}

TEST_F(SoundEffectTest, AContainerOfSoundsPlaysTheAskedClipWithItsOwnLength) {
    auto* sounds = MakeEffect<SoundEffectsContainer>([&](SoundEffectsContainer& e) { e.audioClips = clips; });
    EXPECT_EQ(sounds->currentClipIndex, 0);
    EXPECT_FLOAT_EQ(sounds->maxLifeTime, 0.1f);
    struct Step {
        int index;
        float length;
    };
    // Index 0 comes twice to cover asking for the clip already in use. The last step leaves the
    // 0.2 s clip playing: 0.15 s later the effect is still on, though clips[0] would be over, and
    // at about 0.25 s it is off.
    for (Step s : {Step{2, 0.3f}, Step{0, 0.1f}, Step{0, 0.1f}, Step{1, 0.2f}}) {
        SCOPED_TRACE(s.index);
        sounds->DoOnEnable(s.index);
        EXPECT_EQ(sounds->currentClipIndex, s.index);
        EXPECT_EQ(sounds->audioSource->clip, clips[static_cast<size_t>(s.index)]);
        EXPECT_FLOAT_EQ(sounds->maxLifeTime, s.length);
        EXPECT_TRUE(sounds->audioSource->IsPlaying());
    }
    // It ends with the clip in use, not the first one.
    Run(0.15f);
    EXPECT_TRUE(sounds->IsEnabled());
    Run(0.1f);
    EXPECT_FALSE(sounds->IsEnabled());
}

TEST_F(SoundEffectTest, AnEffectContainerReachesItsSoundsContainerByIndex) {
    GameObject* group = world.CreateGameObject("group");
    auto* sounds = MakeEffect<SoundEffectsContainer>([&](SoundEffectsContainer& e) { e.audioClips = clips; },
                                                     group->transform());
    auto* container =
        group->AddComponent<game::EffectContainer>([&](game::EffectContainer& c) { c.effects = {sounds}; });
    // The first number picks the effect in the container's list, the second the clip inside that
    // effect.
    container->DoOnEnable(0, 2);
    EXPECT_TRUE(container->hasSoundContainer);
    EXPECT_TRUE(sounds->IsEnabled());
    EXPECT_EQ(sounds->audioSource->clip, clips[2]);
    EXPECT_TRUE(sounds->audioSource->IsPlaying());
}

} // namespace
