#include "scenes/HudPrefab.h"

#include "game/flow/GameFlow.h"
#include "game/race/GameConstants.h"
#include "game/ui/HUD.h"
#include "game/ui/PlayerHUD.h"
#include "game/ui/UIColor.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/NarrowPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/ControlClusterPrefab.h"
#include "scenes/Tuning.h"

namespace scenes {

using platform::Alignment;
using platform::Button;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::RectTransform;
using platform::Slider;
using platform::Text;
using platform::Transform;
using platform::Vector2;
using platform::World;

GameObject* HudPrefab::Box(World& world, const std::string& name, Transform* parent, const Place& place) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->AddComponent<RectTransform>([&](RectTransform& rt) {
        rt.anchorMin = rt.anchorMax = place.anchor;
        rt.pivot = place.pivot;
        rt.anchoredPosition = place.position;
        rt.sizeDelta = place.size;
    });
    return go;
}

GameObject* HudPrefab::Stretch(World& world, const std::string& name, Transform* parent, Vector2 anchorMin,
                               Vector2 anchorMax) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->AddComponent<RectTransform>([&](RectTransform& rt) {
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.sizeDelta = {0, 0};
    });
    return go;
}

Image* HudPrefab::Panel(World& world, const std::string& name, Transform* parent, const Place& place,
                        Color color, bool takesPointers) {
    return Box(world, name, parent, place)->AddComponent<Image>([&](Image& i) {
        i.color = color;
        i.raycastTarget = takesPointers;
    });
}

Text* HudPrefab::Label(World& world, const std::string& name, Transform* parent, const Place& place,
                       const std::string& text, float fontSize, Alignment alignment,
                       platform::FontFace face) {
    return Box(world, name, parent, place)->AddComponent<Text>([&](Text& t) {
        t.text = text;
        t.fontSize = fontSize;
        t.alignment = alignment;
        t.face = face;
        t.color = textColor;
    });
}

Button* HudPrefab::MakeButton(World& world, const std::string& name, Transform* parent, const Place& place,
                              const std::string& caption, float fontSize) {
    GameObject* go = Box(world, name, parent, place);
    auto* image = go->AddComponent<Image>([](Image& i) { i.color = buttonColor; });
    GameObject* label = Stretch(world, "Caption", go->transform());
    label->AddComponent<Text>([&](Text& t) {
        t.text = caption;
        t.fontSize = fontSize;
        t.face = platform::FontFace::Bold;
        t.color = textColor;
    });
    return go->AddComponent<Button>([&](Button& b) {
        b.targetGraphic = image;
        // The selection must show clearly for keyboard and pad players.
        b.colors.normalColor = {0.72f, 0.72f, 0.72f, 1.0f};
        b.colors.highlightedColor = {1.0f, 1.0f, 1.0f, 1.0f};
        b.colors.selectedColor = {1.0f, 1.0f, 1.0f, 1.0f};
        b.colors.pressedColor = {0.55f, 0.55f, 0.55f, 1.0f};
    });
}

Slider* HudPrefab::MakeSlider(World& world, const std::string& name, Transform* parent, const Place& place,
                              float minValue, float maxValue, bool wholeNumbers) {
    GameObject* go = Box(world, name, parent, place);
    auto* background = go->AddComponent<Image>([](Image& i) { i.color = trackColor; });
    GameObject* fillArea = Stretch(world, "FillArea", go->transform());
    GameObject* fill = Stretch(world, "Fill", fillArea->transform());
    fill->AddComponent<Image>([](Image& i) {
        i.color = buttonColor;
        i.raycastTarget = false;
    });
    // The handle slides inside an area inset by half its width, so at either end it stays on the
    // slider instead of hanging over its edge.
    const float handleWidth = place.size.y * 0.9f;
    GameObject* handleArea = Stretch(world, "HandleArea", go->transform());
    auto* areaRt = handleArea->GetComponent<RectTransform>();
    areaRt->sizeDelta = {-handleWidth, 0.0f};
    GameObject* handle = Stretch(world, "Handle", handleArea->transform());
    auto* handleImage = handle->AddComponent<Image>([](Image& i) { i.color = textColor; });
    auto* handleRt = handle->GetComponent<RectTransform>();
    handleRt->sizeDelta = {handleWidth, place.size.y * 0.5f};
    return go->AddComponent<Slider>([&](Slider& s) {
        s.fillRect = fill->GetComponent<RectTransform>();
        s.handleRect = handleRt;
        s.targetGraphic = handleImage;
        s.SetMinValue(minValue);
        s.SetMaxValue(maxValue);
        s.SetWholeNumbers(wholeNumbers);
        s.colors.normalColor = {0.8f, 0.8f, 0.8f, 1.0f};
        s.colors.selectedColor = {1.0f, 0.85f, 0.55f, 1.0f};
        s.colors.highlightedColor = {1.0f, 0.85f, 0.55f, 1.0f};
        (void)background;
    });
}

namespace {

// The top row: each player's rank-and-lap box in the outer corner of its half, the clock and the
// pause button between them. On a narrow screen (a phone held upright) the boxes leave no room in
// the middle, so the clock, and on the narrowest screens the pause button, move down below them.
constexpr float infoBoxInset = 30.0f; // canvas units from the half's outer edge
constexpr float infoBoxWidth = 420.0f;
constexpr float infoBoxHeight = 200.0f;
constexpr float infoBoxReach = infoBoxInset + infoBoxWidth; // from the outer edge inwards
constexpr float clockWidth = 380.0f;
constexpr float clockHeight = 100.0f;
constexpr float clockY = -62.0f;
constexpr float clockNarrowY = -290.0f; // below the boxes, between the road indicators
constexpr float pauseSize = 110.0f;
constexpr float pauseY = -180.0f;
constexpr float pauseNarrowY = -400.0f; // below the moved clock
constexpr float topRowGap = 10.0f;      // the least room between two pieces of the top row
// The notices (wrong-way sign, a dead car's countdown) hang from the top of the view, centred, just
// below the lowest piece of the top row: the road indicators and the clock moved down on a narrow
// screen; on the narrowest, below the moved pause button too. That keeps them off the controls at
// the bottom corners and off the car in the middle of the view.
constexpr float noticeTop = -clockNarrowY + clockHeight / 2 + topRowGap;
constexpr float noticeNarrowTop = -pauseNarrowY + pauseSize / 2 + topRowGap;
constexpr float pauseNarrowerThan = 2 * (infoBoxReach + topRowGap) + pauseSize;
constexpr platform::Vector2 wrongWaySize{500.0f, 132.0f};
constexpr platform::Vector2 countdownSize{440.0f, 96.0f};

// A notice of `size` under the top row, moving below the moved pause button on the narrowest screens.
void PlaceNotice(GameObject* notice, platform::Vector2 size) {
    notice->AddComponent<platform::NarrowPlacement>([&](platform::NarrowPlacement& p) {
        p.narrowerThan = pauseNarrowerThan;
        p.narrowPosition = {0.0f, -noticeNarrowTop - size.y / 2};
    });
}

// One player's display. side = +1 for the right half (player 0), -1 for the left half.
game::PlayerHUD* BuildPlayerDisplay(World& world, Transform* hud, int player) {
    const Tuning& tuning = Tuning::Game();
    const bool right = player % 2 == 0;
    const float outer = right ? 1.0f : 0.0f; // the outer edge of this half, as an anchor
    const float inward = right ? -1.0f : 1.0f;
    const Alignment textAlign = right ? Alignment::MiddleRight : Alignment::MiddleLeft;

    GameObject* root = HudPrefab::Stretch(world, "Player" + std::to_string(player), hud,
                                          {right ? 0.5f : 0.0f, 0.0f}, {right ? 1.0f : 0.5f, 1.0f});

    // The strip in the player's colour along the top edge of the half, and a swatch by the rank.
    Image* strip = HudPrefab::Panel(world, "ColorStrip", root->transform(),
                                    {{0.5f, 1.0f}, {0.0f, -6.0f}, {960.0f, 12.0f}}, Color::White());
    GameObject* info =
        HudPrefab::Box(world, "Info", root->transform(),
                       {{outer, 1.0f},
                        {inward * (infoBoxInset + infoBoxWidth / 2), -infoBoxInset - infoBoxHeight / 2},
                        {infoBoxWidth, infoBoxHeight}});
    HudPrefab::Panel(world, "Backing", info->transform(),
                     {{0.5f, 0.5f}, {0, 0}, {infoBoxWidth, infoBoxHeight}}, HudPrefab::backingColor);
    Image* swatch =
        HudPrefab::Panel(world, "Swatch", info->transform(),
                         {{outer, 1.0f}, {inward * 14.0f, -60.0f}, {12.0f, 96.0f}}, Color::White());
    const float textX = inward * 36.0f;
    Text* rank =
        HudPrefab::Label(world, "Rank", info->transform(),
                         {{outer, 1.0f}, {textX, -60.0f}, {300.0f, 110.0f}, {right ? 1.0f : 0.0f, 0.5f}},
                         "1st", 96.0f, textAlign, platform::FontFace::Display);
    Text* lap =
        HudPrefab::Label(world, "Lap", info->transform(),
                         {{outer, 0.0f}, {textX, 50.0f}, {364.0f, 70.0f}, {right ? 1.0f : 0.0f, 0.5f}},
                         "1st Lap", 56.0f, textAlign, platform::FontFace::Display);
    // The road indicator just under the rank and lap, where a glance at them finds it: a plate
    // that is white on the road and dark off it, with a picture of road or dirt and the word for it.
    Image* road = HudPrefab::Panel(world, "RoadIndicator", root->transform(),
                                   {{outer, 1.0f}, {inward * 155.0f, -277.0f}, {250.0f, 74.0f}},
                                   game::GameConstants::roadColors[1]);
    Image* roadIcon = HudPrefab::Panel(world, "RoadIcon", road->transform(),
                                       {{0.0f, 0.5f}, {38.0f, 0}, {58.0f, 58.0f}}, Color::White());
    roadIcon->preserveAspect = true;
    Text* roadLabel =
        HudPrefab::Label(world, "RoadLabel", road->transform(), {{0.5f, 0.5f}, {34.0f, 0}, {170.0f, 74.0f}},
                         game::PlayerHUD::dirtWord, 50.0f, Alignment::MiddleCenter, platform::FontFace::Bold);

    // The wrong-way sign and the countdown of a dead car's return share one place (a dead car shows
    // no wrong-way sign); both off until the display switches them on.
    Image* wrongWay = HudPrefab::Panel(world, "WrongWaySign", root->transform(),
                                       {{0.5f, 1.0f}, {0, -noticeTop - wrongWaySize.y / 2}, wrongWaySize},
                                       HudPrefab::wrongWayColor);
    PlaceNotice(wrongWay->gameObject(), wrongWaySize);
    HudPrefab::Panel(world, "Rim", wrongWay->transform(), {{0.5f, 0.5f}, {0, 0}, {476.0f, 108.0f}},
                     Color::White());
    HudPrefab::Panel(world, "Face", wrongWay->transform(), {{0.5f, 0.5f}, {0, 0}, {464.0f, 96.0f}},
                     HudPrefab::wrongWayColor);
    HudPrefab::Label(world, "Caption", wrongWay->transform(), {{0.5f, 0.5f}, {0, 0}, {464.0f, 96.0f}},
                     game::PlayerHUD::wrongWayWord, 72.0f, Alignment::MiddleCenter,
                     platform::FontFace::Display);
    Image* countdown = HudPrefab::Panel(world, "RespawnCountdown", root->transform(),
                                        {{0.5f, 1.0f}, {0, -noticeTop - countdownSize.y / 2}, countdownSize},
                                        HudPrefab::backingColor);
    PlaceNotice(countdown->gameObject(), countdownSize);
    Text* countdownText =
        HudPrefab::Label(world, "Caption", countdown->transform(), {{0.5f, 0.5f}, {0, 0}, countdownSize},
                         "BACK IN 2.0", 60.0f, Alignment::MiddleCenter, platform::FontFace::Display);

    // The car side that the flip control brings, just above the flip button.
    const ControlClusterPrefab::Settings controls = ControlClusterPrefab::ReadSettings(tuning);
    const float flipCentre =
        controls.edgeMargin + controls.sliderSize.x + controls.gap + controls.flipButtonSize.x * 0.5f;
    Image* flip =
        HudPrefab::Panel(world, "FlipPicture", root->transform(),
                         {{outer, 0.0f},
                          {inward * flipCentre, controls.bottomMargin + controls.flipButtonSize.y + 45.0f},
                          {150.0f, 90.0f}},
                         Color::White());
    flip->preserveAspect = true;

    auto* colour = root->AddComponent<game::UIColor>([&](game::UIColor& c) { c.images = {strip, swatch}; });
    (void)colour;
    auto* display = root->AddComponent<game::PlayerHUD>([&](game::PlayerHUD& p) {
        p.rankText = rank;
        p.lapText = lap;
        p.onRoadSprite = road;
        p.onRoadLabel = roadLabel;
        p.onRoadIcon = roadIcon;
        p.roadIconSprite = controls.roadIconSprite;
        p.dirtIconSprite = controls.dirtIconSprite;
        p.wrongWaySign = wrongWay->gameObject();
        p.respawnCountdown = countdown->gameObject();
        p.respawnCountdownText = countdownText;
        p.carFlipSprite = flip;
        p.thisPlayerHUDGameObject = root;
        constexpr Bounds kFontSize = Bounds::Above(0.0, 1000.0);
        tuning.Read("hud.rankUpSize", p.rankUpSize, kFontSize);
        tuning.Read("hud.rankDownSize", p.rankDownSize, kFontSize);
        tuning.Read("hud.lapUpSize", p.lapUpSize, kFontSize);
        tuning.Read("hud.lapDownSize", p.lapDownSize, kFontSize);
        tuning.Read("hud.rankAnimationDuration", p.rankAnimationDuration, Bounds::Above(0.0, 10.0));
    });
    root->SetActive(false); // the game manager switches it on for a race with this player
    return display;
}

} // namespace

GameObject* HudPrefab::Build(World& world, Transform* parent, platform::Ref<game::GameFlow> gameManager) {
    platform::BuildScope scope(world);
    GameObject* root = world.CreateGameObject("HUD", parent);
    root->AddComponent<RectTransform>();
    root->AddComponent<platform::Canvas>([](platform::Canvas& c) {
        c.referenceResolution = {1920.0f, 1080.0f};
        c.matchWidthOrHeight = 0.5f;
        c.sortingOrder = sortingOrder;
    });

    // The divider first, so the displays draw over it.
    Image* divider = Panel(world, "MiddleGround", root->transform(), {{0.5f, 0.5f}, {0, 0}, {10.0f, 1080.0f}},
                           {0.08f, 0.09f, 0.1f, 1.0f});
    auto* dividerRt = divider->GetComponent<RectTransform>();
    dividerRt->anchorMin = {0.5f, 0.0f};
    dividerRt->anchorMax = {0.5f, 1.0f};
    dividerRt->sizeDelta = {10.0f, 0.0f};

    std::vector<platform::Ref<game::PlayerHUD>> displays;
    std::vector<platform::Ref<game::UIColor>> colours;
    for (int k = 0; k < playerSlots; ++k) {
        game::PlayerHUD* display = BuildPlayerDisplay(world, root->transform(), k);
        displays.emplace_back(display);
        colours.emplace_back(display->GetComponent<game::UIColor>());
    }

    GameObject* clock =
        Box(world, "Clock", root->transform(), {{0.5f, 1.0f}, {0.0f, clockY}, {clockWidth, clockHeight}});
    Panel(world, "Backing", clock->transform(), {{0.5f, 0.5f}, {0, 0}, {clockWidth, clockHeight}},
          backingColor);
    Text* time = Label(world, "Time", clock->transform(), {{0.5f, 0.5f}, {0, 0}, {clockWidth, clockHeight}},
                       "00:00:00", 64.0f, Alignment::MiddleCenter, platform::FontFace::Display);
    clock->AddComponent<platform::NarrowPlacement>([](platform::NarrowPlacement& p) {
        p.narrowerThan = 2 * (infoBoxReach + topRowGap) + clockWidth;
        p.narrowPosition = {0.0f, clockNarrowY};
    });

    Button* pause = MakeButton(world, "PauseButton", root->transform(),
                               {{0.5f, 1.0f}, {0.0f, pauseY}, {pauseSize, pauseSize}}, "II", 56.0f);
    pause->navigation.mode = platform::Selectable::Navigation::Mode::None;
    pause->gameObject()->AddComponent<platform::NarrowPlacement>([](platform::NarrowPlacement& p) {
        p.narrowerThan = pauseNarrowerThan;
        p.narrowPosition = {0.0f, pauseNarrowY};
    });

    root->AddComponent<game::HUD>([&](game::HUD& h) {
        h.playerHUDS = displays;
        h.UIColor = colours;
        h.splitScreenImages = {divider};
        h.timeText = time;
        h.gameManager = gameManager;
    });
    return root;
}

GameObject* HudPrefab::PlayerDisplay(GameObject* hud, int player) {
    Transform* t = hud ? hud->transform()->Find("Player" + std::to_string(player)) : nullptr;
    return t ? t->gameObject() : nullptr;
}

GameObject* HudPrefab::PauseButton(GameObject* hud) {
    Transform* t = hud ? hud->transform()->Find("PauseButton") : nullptr;
    return t ? t->gameObject() : nullptr;
}

} // namespace scenes
