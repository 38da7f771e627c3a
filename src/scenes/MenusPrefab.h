// Recipes of the race menus and the options page, on the same 1920 x 1080 reference as the HUD:
//  - BuildIngameMenu adds to the HUD's root (the pause menu lives next to the HUD component) the
//    pause panel ("Resume"/"Restart", "Options", "Main Menu", "Quit", wrapping up and down for
//    keyboard and pad), the win screen (a title and the table: the finishing lines in a column,
//    then the restart and main-menu buttons), the IngameMenu component and the race menus' keys.
//    The pause button of the HUD is the one object shown only while racing.
//  - BuildOptionMenu makes the options page on a canvas of its own above the HUD and the menus:
//    the OptionMenu component on the root, which stays switched on, so the saved volumes apply
//    on the game's first frame; the panel below it ("Quality" 0-6 in whole steps, "Music",
//    "Sound", "Atmosphere" from 0 to 1, and "Back"); and the three audio sources that follow the
//    volumes (the menu music, the interface click, the desert wind). The mixer snapshots are the
//    component's: "InGame" (music 6 dB down under the race), "Paused" (effects 12 dB and wind
//    10 dB down while the menus show) and "Mute", faded over half a second.
//  - BuildMainMenu makes the main menu on a canvas of its own: the pages by index (0 title with
//    Play, High Scores, Tutorial, Options and Quit; 1 player selection; 2 level selection; 3 best
//    times; 4 tutorial), each a solid base, the shared background (the first track's cover, dark)
//    and a content box of 1000 x 1000 canvas units, which fits a landscape and a portrait window
//    alike; the MainMenu component on the root, and the back key.
//  - BuildFocusFrame makes the outline that follows the keyboard and pad selection, above all.
// Every page selects its first control when it is shown, so Submit works at once.
#pragma once

#include "game/flow/ColorPallet.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Prefab.h"

namespace platform {
class GameObject;
class Transform;
class World;
} // namespace platform

namespace game {
class FocusFrame;
class GameFlow;
class MainMenu;
class UISoundPlayer;
class HighScoreManager;
class IngameMenu;
class OptionMenu;
} // namespace game

namespace scenes {

class Tuning;

class MenusPrefab {
public:
    static constexpr int optionSortingOrder = 20;
    static constexpr int mainMenuSortingOrder = 6;
    static constexpr int focusSortingOrder = 30;
    static constexpr platform::Color focusColor{1.0f, 0.85f, 0.3f, 1.0f};

    struct Links {
        platform::Ref<game::GameFlow> gameManager; // unset: GameFlow::Instance
        platform::Ref<game::HighScoreManager> highScoreManager;
        platform::Ref<game::OptionMenu> optionMenu; // for the keys that close it
    };

    static game::IngameMenu* BuildIngameMenu(platform::World& world, platform::GameObject* hud,
                                             const Links& links);
    static game::OptionMenu* BuildOptionMenu(platform::World& world, platform::Transform* parent);
    // The options page's mixer snapshots and their transition time from the "mixer" section; a
    // value missing or refused keeps the page's own.
    static void ReadMixer(const Tuning& tuning, game::OptionMenu& menu);
    struct MainMenuLinks {
        platform::Ref<game::GameFlow> gameManager; // unset: GameFlow::Instance
        platform::Ref<game::HighScoreManager> highScoreManager;
        platform::Ref<game::OptionMenu> optionMenu;
        game::ColorPallet palette;
    };
    struct MainMenuParts {
        game::MainMenu* mainMenu = nullptr;
    };
    static MainMenuParts BuildMainMenu(platform::World& world, platform::Transform* parent,
                                       const MainMenuLinks& links);
    static game::FocusFrame* BuildFocusFrame(platform::World& world, platform::Transform* parent);
    // Every button under root (switched off or not) clicks through the menu sound player.
    static void AddClickSounds(platform::GameObject* root, game::UISoundPlayer* player);
    // One line of the finishing table.
    static platform::Prefab WinLine();
};

} // namespace scenes
