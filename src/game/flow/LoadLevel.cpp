/*
 * Asks the current engine for the scene; with no engine, enabling does nothing.
 */
#include "game/flow/LoadLevel.h"

#include "platform/app/Engine.h"

namespace game {

void LoadLevel::OnEnable() {
    if (platform::Engine* e = platform::Engine::Current()) e->Scenes().LoadScene(loadLevel);
}

} // namespace game
