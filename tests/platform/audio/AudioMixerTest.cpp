/*
 * Checks the mixer's arithmetic and its fades without playing any sound. Each group has a level
 * set by name and a level from the current snapshot; the two add up in decibels, and GroupGain
 * gives the linear factor. The snapshot tests share a fixture with two snapshots and move time by
 * calling Update themselves, so the level at any point of a fade can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

using platform::AudioGroup;
using platform::AudioMixer;
using platform::AudioMixerSnapshot;

namespace {

// The level of complete silence. Infinity equals itself, so it can be compared with EXPECT_EQ.
constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

TEST(AudioMixer, DecibelConversions) {
    struct Case {
        float decibels;
        float linear;
    };
    // The factor is 10^(dB/20), so -20 dB gives 0.1. From -80 dB down the result is exactly 0, and
    // NaN counts as silence too. The top is capped at a factor of 10: 35 dB would otherwise give
    // about 56.
    for (Case c :
         {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{20.0f, 10.0f},
          Case{-79.9f, 1.0116e-4f}, Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}, Case{kMinusInfinity, 0.0f},
          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{35.0f, 10.0f}}) {
        // The tolerance is 1e-4 up to a factor of 1 and grows with larger ones, to 1e-3 at 10.
        EXPECT_NEAR(AudioMixer::DecibelsToLinear(c.decibels), c.linear, 1e-4f * std::max(1.0f, c.linear))
            << c.decibels;
    }
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDecibels(0.1f), -20.0f);
    EXPECT_EQ(AudioMixer::LinearToDecibels(0.0f), kMinusInfinity);
}

TEST(AudioMixer, ExposedLevelsByName) {
    AudioMixer mixer;
    // A start value other than the expected 0 shows that the first GetFloat really writes its
    // result.
    float db = 123.0f;
    for (const char* name : {"Music", "Sound", "Atmo"}) {
        EXPECT_TRUE(mixer.GetFloat(name, db));
        EXPECT_EQ(db, 0.0f) << name;
    }
    // Minus infinity is a valid level, unlike NaN below, and it mutes this group while Music keeps
    // its gain of 1.
    EXPECT_TRUE(mixer.SetFloat("Atmo", kMinusInfinity));
    EXPECT_TRUE(mixer.GetFloat("Atmo", db));
    EXPECT_EQ(db, kMinusInfinity);
    EXPECT_EQ(mixer.GroupGain(AudioGroup::Atmo), 0.0f);
    EXPECT_EQ(mixer.GroupGain(AudioGroup::Music), 1.0f);

    platform::Log::StartCapture();
    // A marker value: the failed GetFloat must leave its output alone, so db still has to be 7
    // afterwards.
    db = 7.0f;
    EXPECT_FALSE(mixer.SetFloat("music", -3.0f)); // names are case-sensitive
    EXPECT_FALSE(mixer.GetFloat("Master", db));
    EXPECT_FALSE(mixer.SetFloat("Sound", std::numeric_limits<float>::quiet_NaN()));
    std::string log = platform::Log::StopCapture();
    EXPECT_EQ(db, 7.0f);
    EXPECT_NE(log.find("\"music\""), std::string::npos) << log;
    // The refused NaN has not replaced the level that was there.
    EXPECT_TRUE(mixer.GetFloat("Sound", db));
    EXPECT_EQ(db, 0.0f);
}

// Sets up a mixer with two snapshots and counts its change notifications.
class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        mixer.AddSnapshot({"InGame", 0.0f, 0.0f, 0.0f});
        // The numbers are the levels of Music, Sound and Atmo, in that order.
        mixer.AddSnapshot({"Paused", -10.0f, -40.0f, kMinusInfinity});
        mixer.SetOnChanged([this] { ++changes; });
    }
    // Splits the time into equal updates, as frames would, so that a fade is built up over several
    // calls. With zero steps no time passes.
    void Advance(float seconds, int steps) {
        for (int i = 0; i < steps; ++i) mixer.Update(seconds / static_cast<float>(steps));
    }
    AudioMixer mixer;
    int changes = 0;
};

TEST_F(SnapshotTest, TransitionFadesInDecibelsAndLandsOnTheSnapshotAfterItsTime) {
    ASSERT_TRUE(mixer.TransitionTo("Paused", 2.0f));
    // The target becomes the current snapshot at once, while the levels still stand at the old
    // one.
    EXPECT_EQ(mixer.CurrentSnapshot(), "Paused");
    EXPECT_TRUE(mixer.IsTransitioning());
    EXPECT_EQ(mixer.SnapshotLevel(AudioGroup::Sound), 0.0f); // nothing moves before time passes

    Advance(1.0f, 10);
    // Halfway through the 2 s, Music is halfway from 0 to -10 and Sound halfway from 0 to -40.
    EXPECT_NEAR(mixer.SnapshotLevel(AudioGroup::Music), -5.0f, 1e-3f);
    EXPECT_NEAR(mixer.SnapshotLevel(AudioGroup::Sound), -20.0f, 1e-3f);
    // Silence is faded towards the -80 dB threshold.
    EXPECT_NEAR(mixer.SnapshotLevel(AudioGroup::Atmo), -40.0f, 1e-3f);
    // -20 dB is a gain of 0.1. A fade in linear gain, from 1 to 0.01, would stand at about 0.5
    // here.
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::Sound), 0.1f, 1e-4f);

    Advance(1.0f, 10);
    EXPECT_FALSE(mixer.IsTransitioning());
    // The end levels are compared exactly: the fade has to finish on the snapshot's own values,
    // and Atmo on true silence rather than on the -80 dB it was fading towards.
    EXPECT_EQ(mixer.SnapshotLevel(AudioGroup::Music), -10.0f);
    EXPECT_EQ(mixer.SnapshotLevel(AudioGroup::Sound), -40.0f);
    EXPECT_EQ(mixer.SnapshotLevel(AudioGroup::Atmo), kMinusInfinity);
    EXPECT_EQ(mixer.GroupGain(AudioGroup::Atmo), 0.0f);
    // The count itself is not fixed; what matters is that it stops growing once the fade is over.
    int settled = changes;
    Advance(1.0f, 5);
    EXPECT_EQ(changes, settled); // a finished fade costs nothing
    EXPECT_GT(settled, 0);
}

TEST_F(SnapshotTest, SnapshotAndExposedLevelAddUp) {
    mixer.SetFloat("Sound", -6.0f);
    mixer.TransitionTo("Paused", 0.0f);
    // -40 from the snapshot and -6 from the exposed level make -46.
    EXPECT_FLOAT_EQ(mixer.EffectiveDecibels(AudioGroup::Sound), -46.0f);
    float db = 0.0f;
    mixer.GetFloat("Sound", db);
    EXPECT_EQ(db, -6.0f); // the player's volume is not touched by the mix

    // Setting the volume during a fade keeps the fade going.
    mixer.TransitionTo("InGame", 1.0f);
    Advance(0.5f, 5);
    mixer.SetFloat("Sound", 0.0f);
    // Half of the way back from -40 is -20, and the exposed level now adds 0 instead of -6.
    EXPECT_NEAR(mixer.EffectiveDecibels(AudioGroup::Sound), -20.0f, 1e-3f);
    Advance(0.5f, 5);
    EXPECT_EQ(mixer.EffectiveDecibels(AudioGroup::Sound), 0.0f);
}

TEST_F(SnapshotTest, NewTransitionStartsFromWhereTheRunningOneHasGot) {
    mixer.TransitionTo("Paused", 1.0f);
    Advance(0.5f, 5); // Sound at -20 dB
    mixer.TransitionTo("InGame", 2.0f);
    Advance(1.0f, 4);
    // The second fade runs from -20 to 0 in 2 s, so it is at -10 after one. Starting from the full
    // Paused level of -40 would give -20 here.
    EXPECT_NEAR(mixer.SnapshotLevel(AudioGroup::Sound), -10.0f, 1e-3f);
    Advance(1.0f, 4);
    EXPECT_EQ(mixer.SnapshotLevel(AudioGroup::Sound), 0.0f);
    EXPECT_EQ(mixer.SnapshotLevel(AudioGroup::Atmo), 0.0f);
}

TEST_F(SnapshotTest, ZeroTimeSwitchesAtOnceAndUnknownSnapshotChangesNothing) {
    EXPECT_TRUE(mixer.TransitionTo("Paused", 0.0f));
    EXPECT_FALSE(mixer.IsTransitioning());
    EXPECT_EQ(mixer.SnapshotLevel(AudioGroup::Music), -10.0f);

    platform::Log::StartCapture();
    // The failed call leaves both the current snapshot's name and the levels as they were.
    EXPECT_FALSE(mixer.TransitionTo("Muted", 1.0f));
    EXPECT_NE(platform::Log::StopCapture().find("Muted"), std::string::npos);
    EXPECT_EQ(mixer.CurrentSnapshot(), "Paused");
    EXPECT_EQ(mixer.SnapshotLevel(AudioGroup::Music), -10.0f);

    // Redefining a snapshot replaces it.
    mixer.AddSnapshot({"Paused", -3.0f, 0.0f, 0.0f});
    // Paused is already the current snapshot, but asking for it again still takes over the new
    // level of -3.
    mixer.TransitionTo("Paused", 0.0f);
    EXPECT_EQ(mixer.SnapshotLevel(AudioGroup::Music), -3.0f);
}

TEST_F(SnapshotTest, BadTimeStepsAreIgnored) {
    mixer.TransitionTo("Paused", 1.0f);
    // Neither a negative step nor NaN may move the fade or end it: Sound stays at its starting
    // level and the transition is still running.
    mixer.Update(-5.0f);
    mixer.Update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mixer.SnapshotLevel(AudioGroup::Sound), 0.0f);
    EXPECT_TRUE(mixer.IsTransitioning());
}

} // namespace
