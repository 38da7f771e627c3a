#include "game/ui/PlayerHUD.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/race/GameConstants.h"
#include "game/race/GameMath.h"
#include "game/race/Tracker.h"
#include "game/race/WrongWayDetector.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Ease;
using platform::Text;
using platform::TweenHandle;
using platform::TweenSystem;

void PlayerHUD::Awake() {
    if (Text* t = rankText.Get()) rankBaseSize = t->fontSize;
    if (Text* t = lapText.Get()) lapBaseSize = t->fontSize;
    // The road detector starts off the road and reports only changes, so a car that starts a race
    // off the road sends nothing: the indicator has to start in that state too.
    UpdateOnRoadColor(false);
    // The display may wake after the race build has handed it its car: keep the car.
    HideCarNotices();
}

void PlayerHUD::HideCarNotices() {
    shownCountdownTenths = -1;
    if (platform::GameObject* sign = wrongWaySign.Get()) sign->SetActive(false);
    if (platform::GameObject* countdown = respawnCountdown.Get()) countdown->SetActive(false);
}

void PlayerHUD::SetCar(Tracker* tracker) {
    car = tracker;
    carRespawnTimer = tracker ? tracker->GetComponent<RespawnTimer>() : nullptr;
    carWrongWay = tracker ? tracker->GetComponent<WrongWayDetector>() : nullptr;
    HideCarNotices();
}

void PlayerHUD::SetSplitScreen(bool split) {
    // The display covers one half; its inner edge is the middle of the screen.
    platform::RectTransform* half =
        thisPlayerHUDGameObject ? thisPlayerHUDGameObject->GetComponent<platform::RectTransform>() : nullptr;
    const bool rightHalf = !half || half->anchorMin.x >= 0.5f;
    const float x = split ? 0.5f : (rightHalf ? 0.0f : 1.0f);
    for (platform::GameObject* notice : {wrongWaySign.Get(), respawnCountdown.Get()})
        if (auto* rt = notice ? notice->GetComponent<platform::RectTransform>() : nullptr) {
            rt->anchorMin.x = x;
            rt->anchorMax.x = x;
        }
}

void PlayerHUD::Update() {
    const RespawnTimer* timer = carRespawnTimer.Get();
    const bool dead = timer && timer->isRespawning;
    if (platform::GameObject* countdown = respawnCountdown.Get()) {
        if (countdown->ActiveSelf() != dead) countdown->SetActive(dead);
        if (dead) {
            // Rounded up, so it reads 0.1 in the last tenth and never 0.0 while the car is still away.
            const float left = std::max(timer->respawnAtTime - platform::Time::GameTime(), 0.0f);
            const int tenths = static_cast<int>(std::ceil(left * 10.0f - 1e-3f));
            if (tenths != shownCountdownTenths) {
                shownCountdownTenths = tenths;
                textBuilder.assign("BACK IN ");
                char digits[16];
                const auto end = std::to_chars(digits, digits + sizeof(digits), tenths / 10).ptr;
                textBuilder.append(digits, end);
                textBuilder += '.';
                textBuilder += static_cast<char>('0' + tenths % 10);
                if (Text* t = respawnCountdownText.Get()) t->SetText(textBuilder);
            }
        } else {
            shownCountdownTenths = -1;
        }
    }
    if (platform::GameObject* sign = wrongWaySign.Get()) {
        const WrongWayDetector* detector = carWrongWay.Get();
        const bool wrong = !dead && detector && detector->IsWrongWay();
        if (sign->ActiveSelf() != wrong) sign->SetActive(wrong);
    }
}

void PlayerHUD::OnDestroy() {
    if (TweenSystem* tweens = TweenSystem::Current()) {
        tweens->Kill(rankAnimation);
        tweens->Kill(lapAnimation);
    }
}

void PlayerHUD::AppendOrdinal(int number) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof(digits), number).ptr;
    textBuilder.append(digits, end);
    textBuilder += GameMath::OrdinalSuffix(number);
}

void PlayerHUD::UpdateRankText(int rank) {
    textBuilder.clear();
    AppendOrdinal(rank + 1);
    if (Text* t = rankText.Get()) t->SetText(textBuilder);
}

void PlayerHUD::UpdateLapText(int lap) {
    textBuilder.clear();
    AppendOrdinal(lap + 1);
    textBuilder += " Lap";
    if (Text* t = lapText.Get()) t->SetText(textBuilder);
}

void PlayerHUD::RankUpAnimation() {
    Swell(rankText.Get(), rankAnimation, rankUpSize, [this] { RankReturn(); });
}
void PlayerHUD::RankDownAnimation() {
    Swell(rankText.Get(), rankAnimation, rankDownSize, [this] { RankReturn(); });
}
void PlayerHUD::LapUpAnimation() {
    Swell(lapText.Get(), lapAnimation, lapUpSize, [this] { LapReturn(); });
}
void PlayerHUD::LapDownAnimation() {
    Swell(lapText.Get(), lapAnimation, lapDownSize, [this] { LapReturn(); });
}
void PlayerHUD::RankReturn() {
    Swell(rankText.Get(), rankAnimation, rankBaseSize, {}, Ease::Type::OutSine);
}
void PlayerHUD::LapReturn() {
    Swell(lapText.Get(), lapAnimation, lapBaseSize, {}, Ease::Type::OutSine);
}

// Any running size animation of the text is stopped where it is and the new one starts from the
// size the text has now, so quick successive changes always end at the base size. The callbacks
// hold one pointer each, which keeps the tween free of allocations.
void PlayerHUD::Swell(Text* text, TweenHandle& handle, float size, std::function<void()> onComplete,
                      Ease::Type ease) {
    TweenSystem* tweens = TweenSystem::Current();
    if (!text || !tweens) return;
    tweens->Kill(handle);
    handle = tweens->To(
        text, [text] { return text->fontSize; }, [text](float v) { text->SetFontSize(v); }, size,
        rankAnimationDuration, ease, std::move(onComplete));
}

void PlayerHUD::UpdateOnRoadColor(bool onRoad) {
    if (platform::Image* image = onRoadSprite.Get()) image->color = GameConstants::roadColors[onRoad ? 0 : 1];
    if (Text* label = onRoadLabel.Get()) {
        label->SetText(onRoad ? roadWord : dirtWord);
        // Each word in the other state's colour: dark on the white road plate, sand on the dark one.
        label->color = onRoad ? GameConstants::roadColors[1] : dirtLabelColor;
    }
    if (platform::Image* icon = onRoadIcon.Get()) icon->SetSprite(onRoad ? roadIconSprite : dirtIconSprite);
}

void PlayerHUD::UpdateCarFlipSprite(const std::shared_ptr<platform::Sprite>& sprite) {
    if (platform::Image* image = carFlipSprite.Get()) image->SetSprite(sprite);
}

} // namespace game
