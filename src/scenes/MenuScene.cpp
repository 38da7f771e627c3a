#include "scenes/MenuScene.h"

#include "game/flow/GetCommitText.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace scenes {

using platform::GameObject;

bool MenuScene::Build(platform::World& world, int) {
    GameObject* title = world.CreateGameObject("MenuScene");
    GameObject* version = world.CreateGameObject("VersionText", title->transform());
    auto* versionText = version->AddComponent<platform::Text>([](platform::Text& t) { t.fontSize = 18; });
    GameObject* commit = world.CreateGameObject("CommitText", title->transform());
    auto* commitText = commit->AddComponent<platform::Text>([](platform::Text& t) { t.fontSize = 14; });
    title->AddComponent<game::GetCommitText>([&](game::GetCommitText& g) {
        g.versionText = versionText;
        g.commitText = commitText;
    });
    return true;
}

} // namespace scenes
