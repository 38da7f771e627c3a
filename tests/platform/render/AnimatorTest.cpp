/*
 * Drives an Animator through a real Engine and checks which frame it reports and which sprite it
 * puts on the SpriteRenderer beside it. The fixture builds one clip set, with two four-frame
 * states on layer 0 and a one-frame state on layer 1, and hands it to the animator. Tests then
 * call Play and, where time matters, step the engine in frames of 0.02 s. The last test exercises
 * an AnimationClipSet alone, without an engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/AnimationClipSet.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

namespace {

// Sprites are only compared here, so a frame is any distinct address kept alive.
std::shared_ptr<Sprite> Token() {
    // The aliasing constructor shares ownership of the int but exposes its address as a Sprite
    // pointer. That pointer may be compared but never dereferenced, because no Sprite lives there;
    // while the int is alive, no other token can have the same address.
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<Sprite>(owner, reinterpret_cast<Sprite*>(owner.get()));
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) frames.push_back(Token());
        overlay = Token();
        auto set = std::make_shared<AnimationClipSet>();
        set->AddState("spin", frames, 4.0f, true);   // 1 s per cycle
        set->AddState("burst", frames, 4.0f, false); // holds its last frame
        set->AddState("flash", {overlay}, 1.0f, false, 1);
        clips = set;
        GameObject* go = world.CreateGameObject("animated");
        renderer = go->AddComponent<SpriteRenderer>();
        animator = go->AddComponent<Animator>([&](Animator& a) { a.clips = clips; });
    }
    Engine engine;
    // Refers into engine, so engine must stay declared before it.
    World& world = engine.GetWorld();
    std::vector<std::shared_ptr<Sprite>> frames;
    std::shared_ptr<Sprite> overlay;
    std::shared_ptr<const AnimationClipSet> clips;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlaysAStateFromANormalisedTime) {
    struct Case {
        const char* state;
        float normalizedTime;
        int frameNow;
        int frameAfter600ms; // away from frame boundaries, so float sums cannot tip it
    };
    // At 4 frames per second, 0.6 s adds 2.4 frames. "spin" from 0.8 starts at 3.2, shows frame 3,
    // reaches 5.6 and wraps to frame 1. "burst" from 0.5 starts at 2, reaches 4.4 and holds frame
    // 3. A negative start counts as 0.
    const std::vector<Case> cases{
        {"spin", 0.0f, 0, 2},  {"spin", 0.5f, 2, 0},  {"spin", 0.8f, 3, 1},  {"spin", 1.0f, 0, 2},
        {"spin", 1.25f, 1, 3}, {"burst", 0.5f, 2, 3}, {"burst", 1.0f, 3, 3}, {"burst", -1.0f, 0, 2},
    };
    // One animator runs through all the cases, so Play must also restart a state that is already
    // current.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " from " + std::to_string(c.normalizedTime));
        animator->Play(c.state, 0, c.normalizedTime);
        EXPECT_EQ(animator->CurrentStateHash(0), Animator::StringToHash(c.state));
        EXPECT_EQ(animator->CurrentFrame(0), c.frameNow);
        EXPECT_EQ(renderer->sprite, frames[c.frameNow]); // shown at once, not a frame later
        for (int i = 0; i < 30; ++i) engine.Frame(0.02);
        EXPECT_EQ(animator->CurrentFrame(0), c.frameAfter600ms);
        EXPECT_EQ(renderer->sprite, frames[c.frameAfter600ms]);
    }
}

TEST_F(AnimatorTest, GameTimeStopsItUnlessItUsesUnscaledTime) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "game time");
        animator->useUnscaledTime = unscaled;
        animator->Play("spin", -1, 0.0f);
        engine.GetTime().timeScale = 0.0;
        // 13 frames of 0.02 s make 0.26 s, just past the 0.25 s that one frame of "spin" lasts, so
        // unscaled time reaches frame 1 while stopped game time stays on frame 0.
        for (int i = 0; i < 13; ++i) engine.Frame(0.02);
        EXPECT_EQ(animator->CurrentFrame(0), unscaled ? 1 : 0);
        engine.GetTime().timeScale = 1.0;
    }
}

TEST_F(AnimatorTest, TheHighestPlayingLayerDecidesTheSprite) {
    animator->Play("spin", 0, 0.5f);
    animator->Play(Animator::StringToHash("flash"), -1, 0.0f); // found on layer 1
    EXPECT_TRUE(animator->IsPlaying(1));
    EXPECT_EQ(renderer->sprite, overlay);
    engine.Frame(0.02);
    EXPECT_EQ(renderer->sprite, overlay);
    EXPECT_EQ(animator->CurrentFrame(0), 2); // the lower layer goes on underneath
}

TEST_F(AnimatorTest, AnUnknownStateIsReportedOnceAndChangesNothing) {
    animator->Play("spin", 0, 0.5f);
    Log::StartCapture();
    animator->Play("jump", 0, 0.0f);
    animator->Play("jump", 0, 0.0f);
    animator->Play("flash", 0, 0.0f); // exists, but on another layer
    const std::string log = Log::StopCapture();
    EXPECT_EQ(animator->CurrentStateHash(0), Animator::StringToHash("spin"));
    EXPECT_EQ(animator->CurrentFrame(0), 2);
    size_t reports = 0;
    // Each search restarts one character after the last hit, so repeated reports are counted
    // separately.
    for (size_t at = log.find("no state"); at != std::string::npos; at = log.find("no state", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u); // "jump" once, "flash" on layer 0 once
}

TEST(AnimationClipSetData, ReplacesAStateOfTheSameNameOnTheSameLayer) {
    AnimationClipSet set;
    Log::StartCapture();
    const int a = set.AddState("idle", {Token()}, 2.0f);
    const int b = set.AddState("idle", {Token(), Token()}, 2.0f);
    const int c = set.AddState("idle", {Token()}, 2.0f, true, 2);
    Log::StopCapture();
    // Replacing keeps the index, so an index obtained before the replacement still leads to the
    // state of that name.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(set.StateCount(), 2);
    // Layers are counted up to the highest one used: states on layers 0 and 2 give 3, although
    // layer 1 is empty.
    EXPECT_EQ(set.LayerCount(), 3);
    // Two frames at 2 per second last 1 s, which shows that the second definition won; the first
    // would give 0.5 s.
    EXPECT_FLOAT_EQ(set.GetState(a).Length(), 1.0f);
    EXPECT_EQ(set.FindState(AnimationClipSet::StringToHash("idle"), 2), c);
    EXPECT_EQ(set.FindState(AnimationClipSet::StringToHash("idle"), 1), -1);
    // Without a layer argument the search returns the state on layer 0, although layer 2 has one
    // of the same name.
    EXPECT_EQ(set.FindState(AnimationClipSet::StringToHash("idle")), a);
}

} // namespace
