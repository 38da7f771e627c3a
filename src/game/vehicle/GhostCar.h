// GhostCar: the ghost of a track's best run, a translucent car (and its rope, a straight line to
// where the hook held) that drives a recorded GhostRun on the race clock. It has no body and no
// collider, so it touches nothing; its objects lie on one player's view layer, so only that
// player's camera shows it. The game manager gives it the run, the car's sides and the player's
// colour at the race build (Show) and takes it away at the teardown (Hide).
#pragma once

#include <memory>
#include <vector>

#include "game/persistence/GhostRun.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class LineRenderer;
class SpriteRenderer;
} // namespace platform

namespace game {

struct CarSide;
class RaceTracker;

class GhostCar : public platform::Component {
public:
    // Designer values.
    platform::Ref<platform::SpriteRenderer> bodyRenderer;
    platform::Ref<platform::SpriteRenderer> outlineRenderer;
    platform::Ref<platform::LineRenderer> rope;
    platform::Ref<RaceTracker> raceTracker;
    static constexpr float defaultAlpha = 0.45f;
    float alpha = defaultAlpha; // how much of the ghost shows

    // Switches the ghost on to drive run (copied) with the car's sides, tinted color.
    void Show(const GhostRun& run, const std::vector<std::shared_ptr<const CarSide>>& sides,
              platform::Color color);
    void Hide();
    bool IsShowing() const { return showing; }
    const GhostRun& Run() const { return run; }
    // The pose it shows now (tests).
    const GhostRun::Pose& ShownPose() const { return pose; }

    void LateUpdate() override;

private:
    void Place(float raceTime);

    GhostRun run;
    std::vector<std::shared_ptr<const CarSide>> sides;
    GhostRun::Pose pose;
    int shownSide = -1;
    bool showing = false;
};

} // namespace game
