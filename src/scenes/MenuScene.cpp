#include "scenes/MenuScene.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/flow/GetCommitText.h"
#include "game/ui/QuickStart.h"
#include "game/ui/SelectOnEnable.h"
#include "game/ui/TrackChooser.h"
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
    HudPrefab::Label(world, "Title", root->transform(), {{0.5f, 0.82f}, {0, 0}, {1400, 200}}, "Tether Rally", 150,
                     platform::Alignment::MiddleCenter, true);
    HudPrefab::Label(world, "Hint", root->transform(), {{0.5f, 0.67f}, {0, 0}, {1700, 80}},
                     "Hook the corners: aim with the slider or Up/Down (W/S), throw with Left (A), flip with Right (D)",
                     34);

    const int laps = std::max(Tuning::Game().IntAtMost("menu.laps", 3, game::GameManager::MaxLapCount), 1);
    platform::Button* first = nullptr;
    platform::Button* previous = nullptr;
    auto chain = [&](platform::Button* b) {
        b->navigation.mode = platform::Selectable::Navigation::Mode::Explicit;
        if (previous) {
            previous->navigation.selectOnDown = b;
            b->navigation.selectOnUp = previous;
        }
        if (!first) first = b;
        previous = b;
    };
    // The track button first; its caption names the chosen track.
    platform::Button* trackButton = HudPrefab::MakeButton(world, "Track", root->transform(),
                                                          {{0.5f, 0.47f}, {0, 0}, {620, 110}}, "Track", 48);
    auto* chooser = trackButton->gameObject()->AddComponent<game::TrackChooser>([&](game::TrackChooser& c) {
        c.caption = trackButton->transform()->Find("Caption")->gameObject()->GetComponent<platform::Text>();
    });
    trackButton->onClick.Add(chooser, &game::TrackChooser::NextTrack);
    chain(trackButton);
    const char* captions[] = {"1 Player", "2 Players", "Quit"};
    for (int i = 0; i < 3; ++i) {
        platform::Button* b = HudPrefab::MakeButton(world, captions[i], root->transform(),
                                                    {{0.5f, 0.47f}, {0, -135.0f * (i + 1)}, {520, 110}}, captions[i], 50);
        auto* start = b->gameObject()->AddComponent<game::QuickStart>([&](game::QuickStart& q) {
            q.players = i + 1;
            q.laps = laps;
            q.palette = Palette::Game();
            q.trackChooser = chooser;
        });
        if (i < 2)
            b->onClick.Add(start, &game::QuickStart::StartRace);
        else
            b->onClick.Add(start, &game::QuickStart::Quit);
        chain(b);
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
