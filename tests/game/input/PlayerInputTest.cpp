/*
 * Runs whole engine frames on fed mouse and touch state and counts how often PlayerInput raises
 * HasClicked. The fixture's callback adds to a counter that Frame sets to zero before stepping, so
 * its result covers that frame alone. Input must therefore be fed before the Frame call that is
 * meant to see it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/input/PlayerInput.h"
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"

using namespace platform;

namespace {

class PlayerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine takes ownership, so input is only a borrowed pointer for feeding state.
        input = engine.AddSystem(std::make_unique<InputSystem>());
        player = world.CreateGameObject("player input")->AddComponent<game::PlayerInput>();
        player->HasClicked.Add(this, &PlayerInputTest::Clicked);
    }
    int Frame() {
        clicks = 0;
        engine.Frame(1.0 / 60);
        return clicks;
    }
    void Clicked() { ++clicks; }
    InputState& State() { return input->State(); }

    Engine engine;
    // Refers into engine, which must stay declared above it: members are initialised in
    // declaration order.
    World& world = engine.GetWorld();
    InputSystem* input = nullptr;
    game::PlayerInput* player = nullptr;
    int clicks = 0;
};

TEST_F(PlayerInputTest, AHeldMouseButtonClicksEveryFrame) {
    EXPECT_EQ(Frame(), 0);
    State().FeedMouseButton(0, true, {10, 10});
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 1);
    State().FeedMouseButton(0, false, {10, 10});
    EXPECT_EQ(Frame(), 0);
    State().FeedMouseButton(1, true, {10, 10}); // not the primary button
    EXPECT_EQ(Frame(), 0);
}

TEST_F(PlayerInputTest, OnlyASingleTouchClicksAndOnlyInTheFrameItBegan) {
    State().FeedTouch(11, TouchPhase::Began, {100, 100});
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 0); // still down
    State().FeedTouch(12, TouchPhase::Began, {300, 100});
    EXPECT_EQ(Frame(), 0); // the new finger is the second on the screen
    State().FeedTouch(11, TouchPhase::Ended, {100, 100});
    State().FeedTouch(12, TouchPhase::Ended, {300, 100});
    // The lifted fingers get two unchecked frames before the next pair lands.
    Frame();
    Frame();
    State().FeedTouch(13, TouchPhase::Began, {100, 100});
    State().FeedTouch(14, TouchPhase::Began, {300, 100});
    EXPECT_EQ(Frame(), 0); // two at once
}

} // namespace
