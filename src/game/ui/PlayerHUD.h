// One player's in-race display: rank ("1st"), lap ("2nd Lap"), the road indicator and the car
// side shown on the flip control. The rank and lap texts swell briefly when they change. The
// game manager switches the display's object on for a race with this player and subscribes it to
// the events of the player's car tracker and road detector.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/race/TrackerDisplay.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenSystem.h"

namespace platform {
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace platform

namespace game {

class PlayerHUD : public TrackerDisplay {
public:
    platform::Ref<platform::Text> rankText; // designer
    platform::Ref<platform::Text> lapText;  // designer
    float rankUpSize = 120.0f;              // designer: font size the rank swells to when it improves
    float rankDownSize = 70.0f;             // designer: ... when it gets worse
    float rankBaseSize = 0.0f;              // the rank text's size when the display was created
    float lapUpSize = 80.0f;                // designer
    float lapDownSize = 40.0f;              // designer
    float lapBaseSize = 0.0f;
    float rankAnimationDuration = 0.25f;          // designer: seconds of each swell and each return
    platform::Ref<platform::Image> carFlipSprite; // designer: the car picture on the flip control
    platform::Ref<platform::Image> onRoadSprite;  // designer: the road indicator
    platform::Ref<platform::GameObject> thisPlayerHUDGameObject; // designer
    std::string textBuilder;
    platform::TweenHandle rankAnimation;
    platform::TweenHandle lapAnimation;

    void Awake() override;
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

private:
    void Swell(platform::Text* text, platform::TweenHandle& handle, float size,
               std::function<void()> onComplete, platform::Ease::Type ease = platform::Ease::Type::OutCubic);
    void RankReturn();
    void LapReturn();
    void AppendOrdinal(int number);
};

} // namespace game
