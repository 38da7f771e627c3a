/*
 * Hands its object to the world's DontDestroyOnLoad as it wakes.
 */
#include "game/flow/DontDestroyOnLoadOnce.h"

#include "platform/scene/World.h"

namespace game {

void DontDestroyOnLoadOnce::Awake() {
    world()->DontDestroyOnLoad(gameObject());
}

} // namespace game
