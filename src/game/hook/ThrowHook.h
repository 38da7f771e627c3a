// ThrowHook: the car's grappling hook, the only way a player steers. The aim slider moves a
// marker sideways from a base point on the car; letting the slider go throws one rope per throw
// point to where the marker stands, tying the car to that point so that its engine swings it
// round; letting go again, once reloaded, releases the ropes. Every use (throw, release, or a
// throw with too small an aim) starts a cool-down during which the slider is locked and shown
// sliding back to zero, and the marker shows its not-reloaded sprite. Flipping the car and its
// death release the ropes too.
//
// The cool-down runs on game time, only while the race is going on and the car is alive. The
// thrower tells the input router where to show the slider and whether it is locked
// (OnSetSliderValue, OnReloaded) and the slider sounds when the hook stops or starts being ready
// (OnReload) and when a drag sound is to be cut (OnAbortNinjaRope).
#pragma once

#include <memory>
#include <vector>

#include "game/hook/RopePool.h"
#include "game/hook/RopeScript.h"
#include "platform/core/Color.h"
#include "platform/core/ConnectionList.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace game {

class ThrowHook : public platform::Component {
public:
    // Designer values.
    platform::Ref<platform::Rigidbody2D> thisRigidbody2D; // the car's body; the ropes are tied to it
    platform::Ref<platform::Transform> crossHair;         // the aim marker
    platform::Ref<platform::Transform> crossHairOrigion; // the marker's base point, under the marker's parent
    platform::Ref<platform::SpriteRenderer> crossHairSpriteRenderer;
    std::shared_ptr<platform::Sprite> crossHairReloadedSprite;
    std::shared_ptr<platform::Sprite> crossHairNotReloadedSprite;
    std::vector<platform::Ref<platform::Transform>> throwHookOrigions; // throw points, one rope each
    platform::Ref<RopePool> ropePool;
    float minCrossHairDistance = 0.0f; // an aim counts only beyond this offset on either side
    float cooldown = 0.0f;             // seconds after each use

    // Run-time values.
    int playerID = 0;
    platform::Color playerColor = platform::Color::White();
    platform::Color playerColorDark = platform::Color::White();
    float cooldownTimer = 0.0f; // seconds since the last use
    bool isReloaded = false;
    bool hasRopes = false;
    std::vector<platform::Ref<RopeScript>> ropes; // the ropes of the last throw, one slot per throw point
    bool isAimPositive = false;
    bool isAimValid = false;
    bool lastAimValid = false; // decides whether letting go throws
    float aimValue = 0.0f;     // the marker's sideways offset
    float lastAimValue = 0.0f;
    float sliderValue = 0.0f; // the value last sent with OnSetSliderValue
    bool useCrossHair = false;
    bool isRaceGoingOn = false;
    bool canInput = false;
    platform::Vector3 crossHairStartPosition{};
    float cooldownPercent = 0.0f;
    // A release asked for while the hook cools with its ropes out: carried out on the frame the hook
    // is ready again, so a quick second press is never lost (the car would circle its anchor).
    bool pendingRelease = false;

    platform::Event<int, float> OnSetSliderValue; // (playerID, value): where the slider is to be shown
    platform::Event<int, bool> OnReloaded;        // (playerID, isReloaded)
    // (the hook has just become not ready, the change is a reset rather than a player's use)
    platform::Event<bool, bool> OnReload;
    platform::Event<> OnAbortNinjaRope; // every throw request, and death

    // The slider moved.
    void DoMoveCrossHair(float value);
    // The slider was let go: throws, releases, or only starts a cool-down. While cooling with the
    // ropes out it keeps the request and releases as soon as the hook is ready.
    void DoThrowHook();
    // Releases the ropes, if any are out.
    void DestroyRopes();
    void DoOnDeath();
    void DoOnRespawn();

    void SetPlayerColor(platform::Color color);
    void SetPlayerID(int id) { playerID = id; }
    // The argument is not used: the fraction follows from cooldown alone.
    void SetCooldownPercent(float sliderMaxValue);
    void SetIsRaceGoingOn(bool value) { isRaceGoingOn = value; }
    void SetCanInputTrue(bool value) { canInput = value; }
    // Shows or hides the marker (its renderer), when that changes.
    void SetUseCrossHair(bool use);
    void ResetCrossHair();
    void SetStartValues();
    void SmoothSlider();

    // Wires the input router's SetSliderValue(int, float) and SetReloaded(int, bool) to
    // OnSetSliderValue and OnReloaded; the Unlink form releases both.
    template <typename TInput> void SetupOnSetSliderValue(TInput* uiInput) {
        sliderLinks += OnSetSliderValue.Connect(
            uiInput, static_cast<void (TInput::*)(int, float)>(&TInput::SetSliderValue));
        sliderLinks +=
            OnReloaded.Connect(uiInput, static_cast<void (TInput::*)(int, bool)>(&TInput::SetReloaded));
    }
    template <typename TInput> void UnlinkOnSetSliderValue(TInput* uiInput) { sliderLinks.Release(uiInput); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetIsReloaded(bool reloaded, bool quiet);
    void UpdateCrossHair();
    void UpdateSlider();
    void UpdateCooldown();
    void ThrowRope(size_t index);

    platform::ConnectionList sliderLinks; // made by SetupOnSetSliderValue
};

} // namespace game
