/*
 * Runs an AudioSource inside a whole Engine on the loopback device, where one Frame moves scene
 * and sound on together, and checks that switching its game object off both stops it and keeps a
 * later Play silent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"

using namespace platform;

TEST(AudioSource, PlaysThroughTheEngineAndStopsWhenSwitchedOff) {
    Engine engine;
    AudioSystemDef def;
    def.forceLoopback = true;
    auto* audio = engine.AddSystem(std::make_unique<AudioEngineSystem>(def));
    std::vector<float> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    auto clip = AudioClip::FromSamples("tone", tone, 1, 44100);
    ASSERT_TRUE(clip);
    GameObject* go = engine.GetWorld().CreateGameObject("speaker");
    // Looping keeps the half-second clip from running out, so only SetActive can be what ends
    // playback.
    auto* source = go->AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = clip;
        s.loop = true;
    });
    // 22050 samples of one channel at 44100 Hz last half a second.
    EXPECT_NEAR(source->ClipLength(), 0.5f, 1e-3f);
    source->Play();
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(source->IsPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play(); // a switched-off source stays silent
    EXPECT_FALSE(source->IsPlaying());
    (void)audio;
}
