#include "scenes/HeadlessGame.h"

#include "scenes/GameStartUp.h"

namespace scenes {

platform::InputSystem* HeadlessGame::AddSystems(platform::Engine& engine,
                                                std::vector<std::unique_ptr<platform::InputSource>> sources,
                                                bool audioRendersItself) {
    GameStartUpDef def;
    def.inputSources = std::move(sources);
    def.audioRendersItself = audioRendersItself;
    return GameStartUp::AddSystems(engine, std::move(def));
}

void HeadlessGame::Boot(platform::Engine& engine, unsigned seed) {
    GameStartUp::Boot(engine, seed);
}

} // namespace scenes
