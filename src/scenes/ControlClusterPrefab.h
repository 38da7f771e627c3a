// ControlClusterPrefab: the recipe of a player's touch controls in a race, an aim slider with its
// grab handle and a flip button, and of the slider area that holds both players' clusters.
//
// Layout (canvas units, origin lower left): the slider area is split into two halves, player 0 in
// the right half and player 1 in the left one, as the camera views are. Each cluster hugs the outer
// edge of its half: the vertical aim slider along the edge, the flip button beside its foot, towards
// the middle, where a thumb rests. With the split placement the area is the screen, so the two
// clusters sit at the two screen edges; with the one-player placement the area is twice as wide and
// reaches off the left of the screen, so player 0's half is the whole screen and player 1's cluster
// lies beyond the screen, out of reach of any finger.
//
// The slider's object carries the SliderDelegate, the SliderDelegateSound and the PlayUISliderSound
// and starts switched off: the input router switches it on at the first race build, and the
// controls subscribe to the router only then. Every control has navigation mode None, so no
// player's arrow keys ever step another player's slider. The slider's value is the hook's aim offset
// in metres, from -hook.sliderRange to +hook.sliderRange (up aims to the car's left).
#pragma once

#include <memory>
#include <string>

#include <array>

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Slider;
class Transform;
class World;
} // namespace platform

namespace game {
class KeyBoardInput;
class PlayUISliderSound;
class SliderDelegate;
class SliderDelegateSound;
class SliderScaller;
} // namespace game

namespace platform {
class Sprite;
}

namespace scenes {

class Tuning;

class ControlClusterPrefab {
public:
    static constexpr int maxPlayers = 2;

    struct Settings {
        float aimSliderMax = 6.0f; // hook.sliderRange: the aim slider runs from -max to +max
        platform::Vector2 sliderSize{150.0f, 620.0f};
        float handleHeight = 130.0f;
        platform::Vector2 flipButtonSize{210.0f, 210.0f};
        float edgeMargin = 48.0f;   // from the outer edge of the player's half
        float bottomMargin = 48.0f; // from the bottom of the screen
        float gap = 36.0f;          // between the slider and the flip button
        // The keyboard's aim speed, in slider units per second at full deflection, and its thresholds.
        float keyboardVerticalMulti = 12.0f;
        float keyboardVerticalTreshhold = 0.1f;
        float keyboardHorizontalTreshhold = 0.5f;
        // The controls' pictures (assets/sprites/hud, drawn by tools/hookgen); a missing one is
        // reported by the loader and that control is drawn as a plain shape.
        std::shared_ptr<platform::Sprite> trackSprite, handleSprite, flipSprite;
        std::shared_ptr<platform::Sprite> roadIconSprite, dirtIconSprite; // the HUD's road indicator
    };

    // One player's cluster. The Refs read null once the cluster is destroyed.
    struct Cluster {
        platform::Ref<platform::GameObject> root; // the player's half of the area
        platform::Ref<platform::GameObject> sliderObject;
        platform::Ref<platform::Slider> slider;
        platform::Ref<platform::Button> handle; // the slider's grab handle
        platform::Ref<platform::Button> flipButton;
        platform::Ref<platform::Image> flipImage; // shows the car side the next flip brings
        platform::Ref<game::SliderDelegate> sliderDelegate;
        platform::Ref<game::SliderDelegateSound> sliderDelegateSound;
        platform::Ref<game::PlayUISliderSound> playUISliderSound;
    };

    struct SliderArea {
        platform::Ref<platform::GameObject> root;
        platform::Ref<game::SliderScaller> sliderScaller;
        platform::Ref<game::KeyBoardInput> keyBoardInput; // drives both clusters from the axes
        std::array<Cluster, maxPlayers> clusters;         // index = player index
    };

    // The "controls" section of tuning.json, with the slider range from "hook.sliderRange". Missing
    // values give the built-in ones; damaged ones too, with a message naming the value.
    // A picture of assets/sprites/hud drawn at its own size on the 1920 x 1080 canvas; null (with
    // the loader's message) when it cannot be read.
    static std::shared_ptr<platform::Sprite> HudPicture(const std::string& file);
    static Settings ReadSettings(const Tuning& tuning);

    // Player playerIndex's cluster in its half of parent's rectangle (player 0 the right half).
    static Cluster Build(platform::World& world, platform::Transform* parent, int playerIndex,
                         const Settings& settings);

    // The slider area under parent (a canvas), with its SliderScaller (one-player placement to
    // start with), both clusters and a KeyBoardInput that drives them.
    static SliderArea BuildSliderArea(platform::World& world, platform::Transform* parent,
                                      const Settings& settings);
};

} // namespace scenes
