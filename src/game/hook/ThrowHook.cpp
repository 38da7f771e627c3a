/*
 * Turns slider moves and let-goes into thrown and released ropes, gated by a cool-down.
 * DoMoveCrossHair stores the aim and UpdateCrossHair judges it; DoThrowHook reads that judgement
 * to throw, release or merely spend the hook. Each such use clears isReloaded, which lets Update
 * run the timer until UpdateCooldown sets it again. hasRopes tells a throw from a release, and
 * ropes keeps the objects that DestroyRopes switches off.
 */
#include "game/hook/ThrowHook.h"

#include <cmath>

#include "platform/core/Quaternion.h"
#include "platform/time/Time.h"

namespace game {

void ThrowHook::Awake() {
    ropes.assign(throwHookOrigions.size(), platform::Ref<RopeScript>());
    isRaceGoingOn = true;
    canInput = true;
    sliderValue = 0.0f;
    // With the timer already at the full cool-down, the first running Update with a positive delta
    // passes the strict comparison and makes the hook ready.
    cooldownTimer = cooldown;
    SetIsReloaded(false, true);
    UpdateSlider();
}

void ThrowHook::OnEnable() {
    ResetCrossHair();
}

void ThrowHook::Update() {
    if (!isRaceGoingOn || !canInput || isReloaded) return;
    cooldownTimer += platform::Time::DeltaTime();
    UpdateCooldown();
}

void ThrowHook::SetPlayerColor(platform::Color color) {
    playerColor = color;
    playerColorDark = platform::Color(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 1.0f);
}

void ThrowHook::SetCooldownPercent(float) {
    // A cool-down of zero shows no reload at all rather than an endless slider value.
    cooldownPercent = cooldown > 0.0f ? 1.0f / cooldown : 0.0f;
}

void ThrowHook::SetUseCrossHair(bool use) {
    if (use == useCrossHair) return;
    useCrossHair = use;
    if (platform::SpriteRenderer* renderer = crossHairSpriteRenderer.Get()) renderer->SetEnabled(use);
}

void ThrowHook::ResetCrossHair() {
    // Set to true first because SetUseCrossHair returns early on an unchanged value; this way the
    // renderer is switched off even when the flag was already false.
    useCrossHair = true;
    aimValue = 0.0f;
    lastAimValue = 1.0f;
    SetUseCrossHair(false);
}

void ThrowHook::SetStartValues() {
    sliderValue = 0.0f;
    cooldownTimer = cooldown;
    SetIsReloaded(false, true);
    UpdateSlider();
}

void ThrowHook::SmoothSlider() {
    sliderValue = cooldownPercent * aimValue * (cooldown - cooldownTimer);
    UpdateSlider();
}

void ThrowHook::SetIsReloaded(bool reloaded, bool quiet) {
    if (platform::SpriteRenderer* renderer = crossHairSpriteRenderer.Get())
        renderer->sprite = reloaded ? crossHairReloadedSprite : crossHairNotReloadedSprite;
    OnReload.Invoke(!reloaded, quiet);
    isReloaded = reloaded;
    OnReloaded.Invoke(playerID, isReloaded);
}

void ThrowHook::UpdateSlider() {
    UpdateCrossHair();
    OnSetSliderValue.Invoke(playerID, sliderValue);
}

void ThrowHook::UpdateCrossHair() {
    if (aimValue != 0.0f) {
        SetUseCrossHair(true);
        isAimPositive = aimValue > 0.0f;
        // The limit itself does not count: with a minimum of 0.5, aims of 0.6 and -0.6 are valid
        // and 0.5 is not.
        isAimValid = isAimPositive ? aimValue > minCrossHairDistance : aimValue < -minCrossHairDistance;
    } else {
        SetUseCrossHair(false);
    }
    if (platform::Transform* origin = crossHairOrigion.Get())
        crossHairStartPosition = origin->LocalPosition();
    if (useCrossHair && isAimValid != lastAimValid)
        if (platform::SpriteRenderer* renderer = crossHairSpriteRenderer.Get())
            renderer->color = isAimValid ? playerColor : playerColorDark;
    lastAimValid = isAimValid;
    if (platform::Transform* marker = crossHair.Get())
        marker->SetLocalPosition(crossHairStartPosition + platform::Vector3(0.0f, aimValue, 0.0f));
}

void ThrowHook::UpdateCooldown() {
    if (cooldownTimer > cooldown) {
        // Zeroed on becoming ready, not on use: Update does nothing while isReloaded is set, so
        // the next cool-down starts from 0.
        cooldownTimer = 0.0f;
        SetIsReloaded(true, false);
        useCrossHair = true;
        aimValue = 0.0f;
        lastAimValue = 1.0f;
        SetUseCrossHair(false);
        if (pendingRelease && hasRopes) DoThrowHook();
        pendingRelease = false;
    } else {
        // Scales the aim by the share of the cool-down left: with cooldown 2, cooldownPercent 0.5,
        // aim 3 and 0.5 s gone, 1.5 * 0.5 * 3 gives 2.25.
        sliderValue = (cooldown - cooldownTimer) * cooldownPercent * aimValue;
        UpdateSlider();
    }
}

void ThrowHook::DoMoveCrossHair(float value) {
    if (!canInput || value == aimValue) return;
    aimValue = value;
    if (value != lastAimValue) {
        lastAimValue = value;
        UpdateCrossHair();
    }
}

void ThrowHook::DoThrowHook() {
    OnAbortNinjaRope.Invoke();
    if (canInput && !isReloaded && hasRopes) pendingRelease = true;
    if (!canInput || !isReloaded) return;
    if (hasRopes) {
        SetIsReloaded(false, false);
        DestroyRopes();
        return;
    }
    if (!lastAimValid) {
        SetIsReloaded(false, false);
        return;
    }
    hasRopes = true;
    SetIsReloaded(false, false);
    for (size_t i = 0; i < throwHookOrigions.size(); ++i) ThrowRope(i);
}

void ThrowHook::ThrowRope(size_t index) {
    if (index >= ropes.size()) ropes.resize(throwHookOrigions.size());
    platform::Transform* origin = throwHookOrigions[index].Get();
    RopePool* pool = ropePool.Get();
    if (!origin || !pool) return;
    RopeScript* rope = pool->Get();
    ropes[index] = rope;
    if (!rope) return;
    rope->SetTransform(origin->Position(), origin->Rotation());
    rope->DoOnEnable();
    if (platform::Transform* t = rope->GetTransform()) t->SetParent(nullptr, true);
    const platform::Transform* marker = crossHair.Get();
    rope->SetDestiny(marker ? marker->Position().XY() : origin->Position().XY());
    rope->SetFirstNode(origin);
    rope->SetFirstRigidbody(thisRigidbody2D.Get());
    if (index == 0) {
        rope->SetSpriteRenderer(true, !isAimPositive, playerColor);
        platform::Transform* t = rope->GetTransform();
        const platform::Transform* base = crossHairOrigion.Get();
        if (t && base) {
            const platform::Vector2 toBase = base->Position().XY() - t->Position().XY();
            // Turns the hook's x axis toward the marker's base point: a hook 2 units straight
            // below it has toBase (0, 2), hence 90 degrees.
            const float angle = std::atan2(toBase.y, toBase.x) * platform::Quaternion::kRadToDeg;
            t->SetRotation(platform::Quaternion::FromZAngle(angle));
        }
    }
    rope->SetPlayerColor(playerColor, playerColorDark);
}

void ThrowHook::DestroyRopes() {
    pendingRelease = false;
    if (!hasRopes) return;
    // The slots keep their references after a release, so clearing hasRopes is what stops a second
    // call from switching off ropes already handed back.
    hasRopes = false;
    for (platform::Ref<RopeScript>& slot : ropes) {
        RopeScript* rope = slot.Get();
        if (!rope) continue;
        rope->DoOnDisable();
        rope->SetFirstNode(nullptr);
        rope->SetFirstRigidbody(nullptr);
    }
}

void ThrowHook::DoOnDeath() {
    DestroyRopes();
    sliderValue = 0.0f;
    cooldownTimer = cooldown;
    SetIsReloaded(false, true);
    UpdateSlider();
    canInput = false;
    aimValue = 0.0f;
    lastAimValue = 1.0f;
    // UpdateSlider above shows the marker again while the aim is not zero, so the forced hiding
    // has to come after it.
    useCrossHair = true;
    SetUseCrossHair(false);
    OnAbortNinjaRope.Invoke();
}

void ThrowHook::DoOnRespawn() {
    // Death left the timer at the full cool-down, so while the race is on the hook becomes ready
    // on the next Update that advances time.
    canInput = true;
}

} // namespace game
