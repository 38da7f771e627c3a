/*
 * Builds the version display: a canvas sorted one step above the main menu's pages, holding two
 * left-aligned labels in the bottom left corner. Both labels start empty and are handed to a
 * GetCommitText component on the canvas root, which is added last because it needs their pointers.
 */
#include "scenes/MenuScene.h"

#include "game/flow/GetCommitText.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/HudPrefab.h"
#include "scenes/MenusPrefab.h"

namespace scenes {

using platform::GameObject;

bool MenuScene::Build(platform::World& world, int) {
    // Over the menu pages (which live on the boot scene's persistent objects), under the options.
    GameObject* root = world.CreateGameObject("MenuScene");
    root->AddComponent<platform::Canvas>(
        [](platform::Canvas& c) { c.sortingOrder = MenusPrefab::mainMenuSortingOrder + 1; });
    platform::RectTransform::Ensure(root);
    // Both boxes are 420 wide and centred 230 from the left, so their texts start at 230 - 210 =
    // 20.
    auto* versionText =
        HudPrefab::Label(world, "VersionText", root->transform(), {{0.0f, 0.0f}, {230, 60}, {420, 50}}, "",
                         26, platform::Alignment::MiddleLeft);
    auto* commitText =
        HudPrefab::Label(world, "CommitText", root->transform(), {{0.0f, 0.0f}, {230, 25}, {420, 40}}, "", 20,
                         platform::Alignment::MiddleLeft);
    root->AddComponent<game::GetCommitText>([&](game::GetCommitText& g) {
        g.versionText = versionText;
        g.commitText = commitText;
    });
    return true;
}

} // namespace scenes
