/*
 * Turns the detector's flip event into a timed change of sprites and scale. OnFlipped notes the
 * side being left and restarts the clock, LateUpdate advances it and draws, and Finish restores
 * the plain scale. The new side is read from the detector's curCarSide when drawn, not stored
 * here, so a second flip during the roll is picked up.
 */
#include "game/vehicle/CarFlipAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/vehicle/FrictionDetection.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

platform::Vector3 CarFlipAnimation::ScaleAt(float share, float lift) {
    const float s = std::clamp(share, 0.0f, 1.0f);
    const float up = 1.0f + lift * std::sin(std::numbers::pi_v<float> * s);
    // On edge at the half-way point; a sliver stays so the car never vanishes for a frame.
    const float across = std::max(std::fabs(std::cos(std::numbers::pi_v<float> * s)), 0.08f);
    // At share 0.5 with lift 0.15, up is 1.15 and across is 0.08, giving (1.15, 0.092, 1). At
    // shares 0 and 1 the result is (1, 1, 1), so a roll starts and ends without a jump.
    return {up, up * across, 1.0f};
}

void CarFlipAnimation::Awake() {
    if (FrictionDetection* f = frictionDetection.Get())
        f->flippedCarSide.Add(this, &CarFlipAnimation::OnFlipped);
}

void CarFlipAnimation::OnDestroy() {
    if (FrictionDetection* f = frictionDetection.Get())
        f->flippedCarSide.Remove(this, &CarFlipAnimation::OnFlipped);
}

void CarFlipAnimation::OnDisable() {
    // Jumps to the end of a running roll so the pictures are not left narrowed or on the old side.
    if (isPlaying) Finish();
}

void CarFlipAnimation::OnFlipped(const std::shared_ptr<const CarSide>& previous) {
    // A flip during a roll starts from whatever is drawn now.
    if (!(isPlaying && time < 0.5f * duration)) fromSide = previous;
    isPlaying = true;
    time = 0.0f;
    // A zero or negative duration shows the new side at once, with no roll.
    if (!(duration > 0.0f)) {
        Finish();
        return;
    }
    Show(fromSide.get());
    SetScale(ScaleAt(0.0f, lift));
}

void CarFlipAnimation::LateUpdate() {
    if (!isPlaying) return;
    time += platform::Time::DeltaTime();
    if (time >= duration) {
        Finish();
        return;
    }
    const float share = time / duration;
    const FrictionDetection* f = frictionDetection.Get();
    Show(share < 0.5f ? fromSide.get() : (f ? f->curCarSide.get() : nullptr));
    SetScale(ScaleAt(share, lift));
}

void CarFlipAnimation::Finish() {
    isPlaying = false;
    time = 0.0f;
    const FrictionDetection* f = frictionDetection.Get();
    Show(f ? f->curCarSide.get() : nullptr);
    SetScale({1.0f, 1.0f, 1.0f});
    fromSide.reset();
}

void CarFlipAnimation::Show(const CarSide* side) {
    if (!side) return;
    if (platform::SpriteRenderer* r = body.Get()) r->sprite = side->carSprite;
    if (platform::SpriteRenderer* r = outline.Get()) r->sprite = side->carSpriteOutline;
}

void CarFlipAnimation::SetScale(platform::Vector3 scale) {
    if (platform::SpriteRenderer* r = body.Get()) r->transform()->SetLocalScale(scale);
    if (platform::SpriteRenderer* r = outline.Get()) r->transform()->SetLocalScale(scale);
}

} // namespace game
