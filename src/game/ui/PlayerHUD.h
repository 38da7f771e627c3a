// One player's in-race display: rank ("1st"), lap ("2nd Lap"), the road indicator and the car
// side shown on the flip control. The rank and lap texts swell briefly when they change. The
// game manager switches the display's object on for a race with this player and subscribes it to
// the events of the player's car tracker and road detector.
// The road indicator is white on the road and dark off it, and its label says so in words ("ROAD"
// in dark letters, "DIRT" in sand-coloured ones). Given the player's car (SetCar), the display also
// shows a "WRONG WAY" sign while the car's wrong-way detector says so, and while the car is dead a
// countdown to its return ("BACK IN 1.4").
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/race/TrackerDisplay.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenSystem.h"

namespace platform {
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace platform

namespace game {

class RespawnTimer;
class Tracker;
class WrongWayDetector;

class PlayerHUD : public TrackerDisplay {
public:
    platform::Ref<platform::Text> rankText; // designer
    platform::Ref<platform::Text> lapText;  // designer
    float rankUpSize = 124.0f;              // designer: font size the rank swells to when it improves
    float rankDownSize = 72.0f;             // designer: ... when it gets worse
    float rankBaseSize = 0.0f;              // the rank text's size when the display was created
    float lapUpSize = 72.0f;                // designer
    float lapDownSize = 44.0f;              // designer
    float lapBaseSize = 0.0f;
    float rankAnimationDuration = 0.25f;                  // designer: seconds of each swell and each return
    platform::Ref<platform::Image> carFlipSprite;         // designer: the car picture on the flip control
    platform::Ref<platform::Image> onRoadSprite;          // designer: the road indicator
    platform::Ref<platform::Text> onRoadLabel;            // designer: the indicator's word
    platform::Ref<platform::Image> onRoadIcon;            // designer: the indicator's picture of road or dirt
    std::shared_ptr<platform::Sprite> roadIconSprite;     // designer
    std::shared_ptr<platform::Sprite> dirtIconSprite;     // designer
    platform::Ref<platform::GameObject> wrongWaySign;     // designer: shown while driving the wrong way
    platform::Ref<platform::GameObject> respawnCountdown; // designer: shown while the car is dead
    platform::Ref<platform::Text> respawnCountdownText;   // designer: the countdown's text
    platform::Ref<platform::GameObject> thisPlayerHUDGameObject; // designer
    std::string textBuilder;
    platform::TweenHandle rankAnimation;
    platform::TweenHandle lapAnimation;
    // The player's car in the current race, and what the display reads from it each frame.
    platform::Ref<Tracker> car;
    platform::Ref<RespawnTimer> carRespawnTimer;
    platform::Ref<WrongWayDetector> carWrongWay;
    int shownCountdownTenths = -1; // the countdown's shown value, so the text is rebuilt only on change

    static constexpr const char* roadWord = "ROAD";
    static constexpr const char* dirtWord = "DIRT";
    static constexpr const char* wrongWayWord = "WRONG WAY";
    static constexpr platform::Color dirtLabelColor{0.93f, 0.74f, 0.42f, 1.0f}; // sand

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // rank and lap are 0-based.
    void UpdateRankText(int rank) override;
    void UpdateLapText(int lap) override;
    void RankUpAnimation() override;
    void RankDownAnimation() override;
    void LapUpAnimation() override;
    void LapDownAnimation() override;
    void UpdateOnRoadColor(bool onRoad);
    void UpdateCarFlipSprite(const std::shared_ptr<platform::Sprite>& sprite);
    platform::GameObject* GetThisPlayerHUDGameObject() const { return thisPlayerHUDGameObject.Get(); }
    // The car whose death and direction this display shows (null when the race is torn down).
    void SetCar(Tracker* tracker);
    // The sign and the countdown sit in the middle of this player's view: of the display's half of
    // the screen when the screen is split, of the whole screen when it is not.
    void SetSplitScreen(bool split);

private:
    void Swell(platform::Text* text, platform::TweenHandle& handle, float size,
               std::function<void()> onComplete, platform::Ease::Type ease = platform::Ease::Type::OutCubic);
    void HideCarNotices();
    void RankReturn();
    void LapReturn();
    void AppendOrdinal(int number);
};

} // namespace game
