#include "scenes/MenuScene.h"

#include "game/flow/GetCommitText.h"
#include "game/ui/QuickStart.h"
#include "game/ui/SelectOnEnable.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/HudPrefab.h"
#include "scenes/Palette.h"
#include "scenes/Tuning.h"

namespace scenes {

using platform::GameObject;

bool MenuScene::Build(platform::World& world, int) {
    GameObject* root = world.CreateGameObject("MenuScene");
    root->AddComponent<platform::Canvas>([](platform::Canvas& c) { c.sortingOrder = 5; });
    platform::RectTransform::Ensure(root);
    HudPrefab::Panel(world, "Backdrop", root->transform(), {{0.5f, 0.5f}, {0, 0}, {4000, 3000}},
                     {0.09f, 0.08f, 0.07f, 1.0f});
    HudPrefab::Label(world, "Title", root->transform(), {{0.5f, 0.78f}, {0, 0}, {1400, 200}}, "Tether Rally", 150,
                     platform::Alignment::MiddleCenter, true);
    HudPrefab::Label(world, "Hint", root->transform(), {{0.5f, 0.63f}, {0, 0}, {1600, 80}},
                     "Hook the corners: aim with the slider or Up/Down (W/S), throw with Left (A), flip with Right (D)",
                     34);

    const int laps = Tuning::Game().Int("menu.laps", 3);
    platform::Button* first = nullptr;
    platform::Button* previous = nullptr;
    const char* captions[] = {"1 Player", "2 Players", "Quit"};
    for (int i = 0; i < 3; ++i) {
        platform::Button* b = HudPrefab::MakeButton(world, captions[i], root->transform(),
                                                    {{0.5f, 0.45f}, {0, -150.0f * i}, {520, 120}}, captions[i], 54);
        auto* start = b->gameObject()->AddComponent<game::QuickStart>([&](game::QuickStart& q) {
            q.players = i + 1;
            q.laps = laps;
            q.palette = Palette::Game();
        });
        if (i < 2)
            b->onClick.Add(start, &game::QuickStart::StartRace);
        else
            b->onClick.Add(start, &game::QuickStart::Quit);
        b->navigation.mode = platform::Selectable::Navigation::Mode::Explicit;
        if (previous) {
            previous->navigation.selectOnDown = b;
            b->navigation.selectOnUp = previous;
        }
        if (!first) first = b;
        previous = b;
    }
    root->AddComponent<game::SelectOnEnable>([&](game::SelectOnEnable& s) { s.firstSelected = first; });

    auto* versionText = HudPrefab::Label(world, "VersionText", root->transform(), {{0.0f, 0.0f}, {230, 60}, {420, 50}},
                                         "", 26, platform::Alignment::MiddleLeft);
    auto* commitText = HudPrefab::Label(world, "CommitText", root->transform(), {{0.0f, 0.0f}, {230, 25}, {420, 40}},
                                        "", 20, platform::Alignment::MiddleLeft);
    root->AddComponent<game::GetCommitText>([&](game::GetCommitText& g) {
        g.versionText = versionText;
        g.commitText = commitText;
    });
    return true;
}

} // namespace scenes
