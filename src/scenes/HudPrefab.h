// The in-race display's recipe: a screen canvas (reference 1920 x 1080) with the HUD component on
// its root and, below it,
//  - one display per player ("Player0" on the right half of the screen, "Player1" on the left,
//    both switched off until a race uses them): rank and lap texts on a dark backing at the top
//    outer corner, the road indicator ("ROAD" / "DIRT" plate) under them, a strip in the player's
//    colour along the top edge (the colour element), the car picture of the flip control at the
//    bottom outer corner (it takes no pointers, so the flip button of the controls stays
//    reachable), and, switched off until needed, the "WRONG WAY" sign over the upper middle of the
//    view and the countdown of a dead car's return under it;
//  - the race clock at the top centre;
//  - the divider down the middle, shown only while the screen is split;
//  - the pause button under the clock (no keyboard navigation: the arrow keys steer the cars).
// The sizes of the swells come from tuning.json ("hud.*") with defaults here.
//
// The helpers build the UI pieces every screen of the game uses (rectangles, labels, buttons,
// sliders), so the menus' recipes look alike.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/render/FontFace.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Rectangle.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
class World;
} // namespace platform

namespace game {
class GameFlow;
}

namespace scenes {

class HudPrefab {
public:
    static constexpr int sortingOrder = 10;
    static constexpr int playerSlots = 2;

    // The HUD's root (carrying the Canvas and the HUD component). The HUD calls the game manager
    // when it wakes: give it here, or let it find GameFlow::Instance then.
    static platform::GameObject* Build(platform::World& world, platform::Transform* parent,
                                       platform::Ref<game::GameFlow> gameManager = {});

    // Reading the display back (tests, the game manager's wiring).
    static platform::GameObject* PlayerDisplay(platform::GameObject* hud, int player);
    static platform::GameObject* PauseButton(platform::GameObject* hud);

    // --- UI pieces shared by the game's screens. Rectangles are given inside the parent as
    // anchors (fractions) plus an offset box in canvas units from the anchor point, pivot centred.
    struct Place {
        platform::Vector2 anchor{0.5f, 0.5f};   // where in the parent
        platform::Vector2 position{0.0f, 0.0f}; // offset of the centre from that point
        platform::Vector2 size{100.0f, 100.0f};
        platform::Vector2 pivot{0.5f, 0.5f};
    };
    // An object with a rectangle at place (stretching with the parent when stretch is set).
    static platform::GameObject* Box(platform::World& world, const std::string& name,
                                     platform::Transform* parent, const Place& place);
    static platform::GameObject* Stretch(platform::World& world, const std::string& name,
                                         platform::Transform* parent, platform::Vector2 anchorMin = {0, 0},
                                         platform::Vector2 anchorMax = {1, 1});
    static platform::Image* Panel(platform::World& world, const std::string& name,
                                  platform::Transform* parent, const Place& place, platform::Color color,
                                  bool takesPointers = false);
    static platform::Text* Label(platform::World& world, const std::string& name, platform::Transform* parent,
                                 const Place& place, const std::string& text, float fontSize,
                                 platform::Alignment alignment = platform::Alignment::MiddleCenter,
                                 platform::FontFace face = platform::FontFace::Regular);
    // A button with its caption as a child Text named "Caption".
    static platform::Button* MakeButton(platform::World& world, const std::string& name,
                                        platform::Transform* parent, const Place& place,
                                        const std::string& caption, float fontSize);
    // A horizontal slider: background, fill and handle.
    static platform::Slider* MakeSlider(platform::World& world, const std::string& name,
                                        platform::Transform* parent, const Place& place, float minValue,
                                        float maxValue, bool wholeNumbers);

    // The look of the game's screens.
    static constexpr platform::Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr platform::Color backingColor{0.05f, 0.06f, 0.07f, 0.55f};
    static constexpr platform::Color dimColor{0.0f, 0.0f, 0.0f, 0.6f};
    static constexpr platform::Color panelColor{0.13f, 0.15f, 0.17f, 0.95f};
    static constexpr platform::Color buttonColor{0.86f, 0.42f, 0.16f, 1.0f};
    static constexpr platform::Color trackColor{0.3f, 0.32f, 0.35f, 1.0f};
    static constexpr platform::Color wrongWayColor{0.86f, 0.1f, 0.1f, 0.95f};
};

} // namespace scenes
