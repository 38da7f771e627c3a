#include "game/vehicle/RespawnMarker.h"

#include <algorithm>
#include <cmath>

#include "game/vehicle/RespawnTimer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace game {

void RespawnMarker::Awake() {
    if (platform::SpriteRenderer* g = ghost.Get()) g->SetEnabled(false);
}

bool RespawnMarker::IsLit(float secondsLeft) const {
    const float period = secondsLeft <= hurryTime ? 0.5f * blinkPeriod : blinkPeriod;
    if (!(period > 0.0f)) return true;
    // Counted back from the return, so the last blink ends as the car appears.
    return std::fmod(std::max(secondsLeft, 0.0f), period) >= 0.5f * period;
}

void RespawnMarker::LateUpdate() {
    platform::SpriteRenderer* g = ghost.Get();
    const RespawnTimer* timer = respawnTimer.Get();
    if (!g || !timer) return;
    const bool dead = timer->isRespawning;
    if (dead && !isShowing) {
        // The car may have been flipped onto another side since the last death.
        if (const platform::SpriteRenderer* body = carPicture.Get()) {
            g->sprite = body->sprite;
            g->color = body->color;
            g->color.a = ghostAlpha;
        }
    }
    isShowing = dead;
    if (platform::GameObject* l = landing.Get(); l && l->ActiveSelf() == dead) l->SetActive(!dead);
    g->SetEnabled(dead && IsLit(timer->respawnAtTime - platform::Time::GameTime()));
}

} // namespace game
