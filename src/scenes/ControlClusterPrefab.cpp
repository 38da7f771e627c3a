/*
 * Builds the on-screen controls of the players: for each one an aim slider with a handle, a flip
 * button and the components that receive their events. ReadSettings gathers pictures and measures
 * once, Build makes one player's cluster from them, and BuildSliderArea puts the clusters of all
 * players under one root that can be stretched for one or two players. Later components hold
 * pointers to earlier ones, so the order in Build matters: images before buttons, the handle
 * before the slider, the slider before the delegates. The keyboard input comes last, as it lists
 * the parts of every cluster.
 */
#include "scenes/ControlClusterPrefab.h"

#include "scenes/HudPrefab.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/audio/PlayUISliderSound.h"
#include "game/audio/SliderDelegateSound.h"
#include "game/input/KeyBoardInput.h"
#include "game/input/SliderDelegate.h"
#include "game/input/SliderScaller.h"
#include "platform/app/Paths.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/Tuning.h"

namespace scenes {

namespace {

using platform::Vector2;

// The colours without a picture; with one the pictures keep their own colours.
constexpr platform::Color kTrackColor{1.0f, 1.0f, 1.0f, 0.18f};
// The zero mark has no picture among the settings, so it has this colour in either case.
constexpr platform::Color kCentreColor{1.0f, 1.0f, 1.0f, 0.6f};
constexpr platform::Color kHandleColor{1.0f, 1.0f, 1.0f, 0.85f};
// A held handle or flip button is drawn darker: the press shows under the finger.
constexpr platform::Color kPressedTint{0.66f, 0.68f, 0.74f, 1.0f};
// The handle while the hook reloads (the slider is locked): a dim amber, so a press that cannot act
// yet is visibly waiting, whatever the aim.
constexpr platform::Color kHandleReloadingTint{1.0f, 0.55f, 0.2f, 0.6f};
constexpr platform::Color kFlipColor{0.86f, 0.42f, 0.16f, 0.8f};

// The size counts from the anchor rectangle. With both anchors on one point it is the plain size;
// with anchors apart it is added to the stretch between them, so a width of -60 across a
// full-width anchor gives a rectangle 60 narrower than its parent.
platform::GameObject* MakeRect(platform::World& world, const std::string& name, platform::Transform* parent,
                               Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                               Vector2 size) {
    platform::GameObject* go = world.CreateGameObject(name, parent);
    go->AddComponent<platform::RectTransform>([&](platform::RectTransform& rt) {
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
    });
    return go;
}

// A rectangle that fills its parent, inset by the given margins.
platform::GameObject* MakeFill(platform::World& world, const std::string& name, platform::Transform* parent,
                               Vector2 insetMin = {}, Vector2 insetMax = {}) {
    platform::GameObject* go = MakeRect(world, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* rt = go->GetComponent<platform::RectTransform>();
    rt->SetOffsetMin(insetMin);
    // The upper offset is measured outwards from the parent's top right corner, so an inset has to
    // be negated: an inset of 20 becomes an offset of -20.
    rt->SetOffsetMax({-insetMax.x, -insetMax.y});
    return go;
}

// Takes a control out of moving the selection from one control to the next. Keys have their own
// way to the sliders and delegates, through the KeyBoardInput made in BuildSliderArea.
void NoNavigation(platform::Selectable& s) {
    s.navigation.mode = platform::Selectable::Navigation::Mode::None;
}

// Screen measures in layout units: sizes above 0, margins and gaps 0 or more.
constexpr scenes::Bounds kSize = scenes::Bounds::Above(0.0, 1.0e4);
constexpr scenes::Bounds kMargin = scenes::Bounds::Between(0.0, 1.0e4);

} // namespace

// Looks in the fixed "sprites/hud" folder of the assets and returns null when the texture cannot
// be loaded. Build accepts a null picture and draws a plain coloured rectangle in its place.
std::shared_ptr<platform::Sprite> ControlClusterPrefab::HudPicture(const std::string& file) {
    const std::filesystem::path path = platform::Paths::AssetsDir() / "sprites" / "hud" / file;
    std::shared_ptr<platform::Texture> texture = platform::Texture::LoadShared(path);
    if (!texture) return nullptr;
    auto sprite = std::make_shared<platform::Sprite>(texture, 1.0f);
    sprite->name = file;
    return sprite;
}

ControlClusterPrefab::Settings ControlClusterPrefab::ReadSettings(const Tuning& tuning) {
    Settings s;
    // Each picture may be null independently of the others, and Build chooses the colour for each
    // one separately, so a cluster can mix pictures and plain rectangles.
    s.trackSprite = HudPicture("slider_track.png");
    s.handleSprite = HudPicture("slider_handle.png");
    s.flipSprite = HudPicture("flip_button.png");
    s.roadIconSprite = HudPicture("road_icon.png");
    s.dirtIconSprite = HudPicture("dirt_icon.png");
    // Half the span of the slider: a value of 3 makes it run from -3 to 3. The bounds demand more
    // than 0, so the two ends cannot coincide. It is read from the hook's section, not from the
    // controls'.
    tuning.Read("hook.sliderRange", s.aimSliderMax, kSize);
    tuning.Read("controls.sliderSize", s.sliderSize, kSize);
    tuning.Read("controls.handleHeight", s.handleHeight, kSize);
    // Needs both measures read first. A handle taller than the slider would give the slide area in
    // Build a negative height; with a slider 600 high, a handle of 700 is cut to 600 and the area
    // shrinks to nothing.
    s.handleHeight = std::min(s.handleHeight, s.sliderSize.y);
    tuning.Read("controls.flipButtonSize", s.flipButtonSize, kSize);
    tuning.Read("controls.edgeMargin", s.edgeMargin, kMargin);
    tuning.Read("controls.bottomMargin", s.bottomMargin, kMargin);
    tuning.Read("controls.gap", s.gap, kMargin);
    tuning.Read("controls.keyboard.verticalMulti", s.keyboardVerticalMulti, kSize);
    tuning.Read("controls.keyboard.verticalTreshhold", s.keyboardVerticalTreshhold,
                scenes::Bounds::Between(0.0, 1.0));
    tuning.Read("controls.keyboard.horizontalTreshhold", s.keyboardHorizontalTreshhold,
                scenes::Bounds::Between(0.0, 1.0));
    return s;
}

ControlClusterPrefab::Cluster ControlClusterPrefab::Build(platform::World& world, platform::Transform* parent,
                                                          int playerIndex, const Settings& settings) {
    platform::BuildScope scope(world);
    Cluster c;
    // Even players sit on the right: player 0 right, player 1 left. The one-player layout in
    // BuildSliderArea relies on this, as it leaves just the right half on the screen.
    const bool rightHalf = playerIndex % 2 == 0;
    const std::string tag = " " + std::to_string(playerIndex);
    // Everything is placed from the outer corner of the half: x grows inwards.
    const Vector2 corner = rightHalf ? Vector2{1, 0} : Vector2{0, 0};
    // The corner serves as anchor and pivot alike, so a rectangle grows into the half from its
    // position, with no half sizes to add. Only the sign of x differs: a margin of 40 is -40 on
    // the right and 40 on the left.
    const float inwards = rightHalf ? -1.0f : 1.0f;

    platform::GameObject* root =
        MakeRect(world, "Controls" + tag, parent, rightHalf ? Vector2{0.5f, 0} : Vector2{0, 0},
                 rightHalf ? Vector2{1, 1} : Vector2{0.5f, 1}, {0.5f, 0.5f}, {}, {});
    // The root is anchored to half of its parent's width and all of its height, with no size of
    // its own, so it follows whenever the parent is stretched.
    c.root = root;

    // The aim slider along the outer edge.
    platform::GameObject* sliderObject =
        MakeRect(world, "Aim Slider" + tag, root->transform(), corner, corner, corner,
                 {inwards * settings.edgeMargin, settings.bottomMargin}, settings.sliderSize);
    c.sliderObject = sliderObject;
    // White leaves the picture's colours as they are; the handle and the flip button choose their
    // colours in the same way.
    sliderObject->AddComponent<platform::Image>([&](platform::Image& i) {
        i.sprite = settings.trackSprite;
        i.color = settings.trackSprite ? platform::Color::White() : kTrackColor;
    });
    // The zero mark: the aim stands on the car's axis there. Drawn only, never hit.
    platform::GameObject* centre = MakeRect(world, "Centre" + tag, sliderObject->transform(), {0, 0.5f},
                                            {1, 0.5f}, {0.5f, 0.5f}, {}, {-60.0f, 5.0f});
    // With the mark out of hit testing, a press on it lands on the track beneath and still counts
    // for the slider.
    centre->AddComponent<platform::Image>([](platform::Image& i) {
        i.color = kCentreColor;
        i.raycastTarget = false;
    });
    // The handle moves inside an area inset by half its height, so it never leaves the slider.
    const float halfHandle = settings.handleHeight * 0.5f;
    platform::GameObject* handleArea = MakeFill(world, "Handle Slide Area" + tag, sliderObject->transform(),
                                                {0, halfHandle}, {0, halfHandle});
    // Starts in the middle of the slide area, where the value 0 belongs, and takes the area's full
    // width. With a slider 600 high and a handle of 120, the area runs from 60 to 540, so at
    // either end the handle's edge just meets the slider's.
    platform::GameObject* handleObject = MakeRect(world, "Handle" + tag, handleArea->transform(), {0, 0.5f},
                                                  {1, 0.5f}, {0.5f, 0.5f}, {}, {0.0f, settings.handleHeight});
    auto* handleImage = handleObject->AddComponent<platform::Image>([&](platform::Image& i) {
        i.sprite = settings.handleSprite;
        i.color = settings.handleSprite ? platform::Color::White() : kHandleColor;
    });
    // The handle is a button in its own right because the slider's transition is switched off
    // below: the pressed and the reloading tints both come from here.
    c.handle = handleObject->AddComponent<platform::Button>([&](platform::Button& b) {
        NoNavigation(b);
        b.targetGraphic = handleImage;
        b.colors.pressedColor = kPressedTint;
        b.colors.disabledColor = kHandleReloadingTint;
    });
    c.slider = sliderObject->AddComponent<platform::Slider>([&](platform::Slider& s) {
        NoNavigation(s);
        s.direction = platform::Slider::Direction::BottomToTop;
        s.handleRect = handleObject->GetComponent<platform::RectTransform>();
        s.transition = platform::Selectable::Transition::None; // the handle shows the state
        // The limits are set before the value and are equal on both sides, which puts 0 at the
        // centre mark. The value is then set without an event, so the starting position does not
        // count as a drag.
        s.SetMinValue(-settings.aimSliderMax);
        s.SetMaxValue(settings.aimSliderMax);
        s.SetValueWithoutNotify(0.0f);
    });

    // The flip button beside the slider's foot, towards the middle of the screen.
    const float flipX = settings.edgeMargin + settings.sliderSize.x + settings.gap;
    // Everything between the screen edge and the button is added up: a margin of 40, a slider 120
    // wide and a gap of 30 put its outer side 190 from the edge, as x = -190 on the right half.
    platform::GameObject* flipObject =
        MakeRect(world, "Flip Button" + tag, root->transform(), corner, corner, corner,
                 {inwards * flipX, settings.bottomMargin}, settings.flipButtonSize);
    c.flipImage = flipObject->AddComponent<platform::Image>([&](platform::Image& i) {
        i.sprite = settings.flipSprite;
        i.color = settings.flipSprite ? platform::Color::White() : kFlipColor;
        // Keeps the picture's proportions when the tuned button size has a different shape.
        i.preserveAspect = true;
    });
    c.flipButton = flipObject->AddComponent<platform::Button>([&](platform::Button& b) {
        NoNavigation(b);
        b.targetGraphic = c.flipImage;
        b.colors.pressedColor = kPressedTint;
    });
    // The word under the picture's roll arrows (or in the middle of a plain button).
    const float captionHeight = settings.flipButtonSize.y * (settings.flipSprite ? 0.36f : 1.0f);
    // The y passed is the caption's middle, counted from the button's foot. On a button 200 high
    // with a picture the caption is 72 high with its middle at 44, so it covers 8 to 80; without
    // one it is 200 high with its middle at 100, the whole button.
    HudPrefab::Label(world, "Flip Caption" + tag, flipObject->transform(),
                     {{0.5f, 0.0f},
                      {0, captionHeight * 0.5f + (settings.flipSprite ? 8.0f : 0.0f)},
                      {settings.flipButtonSize.x, captionHeight}},
                     "FLIP", 40, platform::Alignment::MiddleCenter, platform::FontFace::Bold);

    // The delegate and both sound components sit on the slider's object, so they go off with it at
    // the end of this method. The flip button hangs under the root instead and is not switched off
    // by that.
    c.sliderDelegate = sliderObject->AddComponent<game::SliderDelegate>([&](game::SliderDelegate& d) {
        d.playerID = playerIndex;
        d.throwHookSlider = c.slider;
        d.throwHookSliderButton = c.handle;
    });
    c.sliderDelegateSound =
        sliderObject->AddComponent<game::SliderDelegateSound>([&](game::SliderDelegateSound& s) {
            s.slider = c.slider;
            s.sliderHandle = c.handle;
        });
    // Despite its name, the sliderDelegate field here takes the sound component made just above,
    // not the SliderDelegate, so that one has to exist first.
    c.playUISliderSound =
        sliderObject->AddComponent<game::PlayUISliderSound>([&](game::PlayUISliderSound& p) {
            p.sliderDelegate = c.sliderDelegateSound;
            p.isPlayerSliderDelegate = true;
        });

    // The screen wiring the controls expect.
    using ValueHandler = void (game::SliderDelegate::*)(float);
    // Slider and flip button report to the same delegate, which carries the player's index, so
    // neither event needs to say whose it is. The cast names the handler that takes a float.
    c.slider->onValueChanged.Add(c.sliderDelegate.Get(),
                                 static_cast<ValueHandler>(&game::SliderDelegate::OnDragSlider));
    c.flipButton->onClick.Add(c.sliderDelegate.Get(), &game::SliderDelegate::OnFlipCarClicked);

    // Off until the router's first Setup, which must find the router already there.
    sliderObject->SetActive(false);
    return c;
}

ControlClusterPrefab::SliderArea ControlClusterPrefab::BuildSliderArea(platform::World& world,
                                                                       platform::Transform* parent,
                                                                       const Settings& settings) {
    platform::BuildScope scope(world);
    SliderArea area;
    platform::GameObject* root = MakeFill(world, "Slider Area", parent);
    area.root = root;
    // One cluster for every possible player, however many will play. The slot in the array equals
    // the player's index, which the keyboard lists below depend on.
    for (int k = 0; k < maxPlayers; ++k)
        area.clusters[static_cast<size_t>(k)] = Build(world, root->transform(), k, settings);

    area.sliderScaller = root->AddComponent<game::SliderScaller>([&](game::SliderScaller& s) {
        s.sliderRectTransform = root->GetComponent<platform::RectTransform>();
        s.anchorMinSlitScreen = {0, 0};
        s.anchorMaxSlitScreen = {1, 1};
        s.offsetMinSlitScreen = {0, 0};
        s.offsetMaxSlitScreen = {0, 0};
        // Twice the screen, reaching off its left edge: the right half (player 0's) is the screen.
        s.anchorMinNotSplitScreen = {-1, 0};
        // From -1 to 1 is two parent widths. The right half of that, 0.5 to 1 of the area, falls
        // on 0 to 1 of the parent; the left half falls on -1 to 0, out of view.
        s.anchorMaxNotSplitScreen = {1, 1};
        s.offsetMinNotSplitScreen = {0, 0};
        s.offsetMaxNotSplitScreen = {0, 0};
    });
    // Starts in the one-player layout. The call comes after both sets of anchors are filled in, as
    // it chooses between them.
    area.sliderScaller->SetSplitScreen(false);

    // The three lists are filled together in cluster order, so entry k of each belongs to player
    // k. A list that skipped a cluster would shift the players after it.
    area.keyBoardInput = root->AddComponent<game::KeyBoardInput>([&](game::KeyBoardInput& k) {
        for (const Cluster& c : area.clusters) {
            k.throwHookSlider.push_back(c.slider);
            k.sliderDelegate.push_back(c.sliderDelegate);
            k.sliderDelegateSound.push_back(c.sliderDelegateSound);
        }
        k.verticalMulti = settings.keyboardVerticalMulti;
        k.verticalTreshhold = settings.keyboardVerticalTreshhold;
        k.horizontalTreshhold = settings.keyboardHorizontalTreshhold;
    });
    return area;
}

} // namespace scenes
