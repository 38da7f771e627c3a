#include "game/ui/PlayerHUD.h"

#include <charconv>

#include "game/race/GameConstants.h"
#include "game/race/GameMath.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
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
}

void PlayerHUD::UpdateCarFlipSprite(const std::shared_ptr<platform::Sprite>& sprite) {
    if (platform::Image* image = carFlipSprite.Get()) image->SetSprite(sprite);
}

} // namespace game
