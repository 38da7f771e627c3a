#include "scenes/ComputerDriverPrefab.h"

#include <string>

#include "game/input/ComputerDriver.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenes/Tuning.h"

namespace scenes {

namespace {
// A number that may be any size from its least value up.
constexpr Bounds From(double least) {
    return Bounds::Between(least, 1.0e6);
}
} // namespace

bool ComputerDriverPrefab::IsLevelName(std::string_view name) {
    return name == "casual" || name == "expert" || name == "none";
}

bool ComputerDriverPrefab::LoadLevel(const Tuning& tuning, std::string_view name,
                                     game::ComputerDriverLevel& out) {
    if (name != "casual" && name != "expert") return false;
    const std::string p = "drivers." + std::string(name) + ".";
    game::ComputerDriverLevel l;
    tuning.Read(p + "reactionDelay", l.reactionDelay, From(0.0));
    tuning.Read(p + "aimLevels", l.aimLevels,
                Bounds::Between(0, static_cast<double>(game::ComputerDriver::maxAimValues)));
    tuning.Read(p + "aimStep", l.aimStep, From(0.01));
    tuning.Read(p + "aimMargin", l.aimMargin, From(0.0));
    tuning.Read(p + "throwsPerCorner", l.throwsPerCorner, From(0.0));
    tuning.Read(p + "timingError", l.timingError, From(0.0));
    tuning.Read(p + "anticipation", l.anticipation, Bounds::Between(0.0, 1.0));
    tuning.Read(p + "flipGain", l.flipGain, From(0.0));
    tuning.Read(p + "flipSettle", l.flipSettle, From(0.0));
    tuning.Read(p + "planEvery", l.planEvery, From(0.0));
    tuning.Read(p + "aimCommitSlack", l.aimCommitSlack, From(0.0));
    tuning.Read(p + "turnWeight", l.turnWeight, From(0.0));
    tuning.Read(p + "flipCuts", l.flipCuts);
    tuning.Read(p + "flipAhead", l.flipAhead, From(0.0));
    tuning.Read(p + "laterAimSlack", l.laterAimSlack, From(0.0));
    tuning.Read(p + "laterAimAhead", l.laterAimAhead, Bounds::Between(0.0, 3.0));
    tuning.Read(p + "wallTurnWeight", l.wallTurnWeight, From(0.0));
    out = l;
    return true;
}

game::SwingPlanner::Settings ComputerDriverPrefab::LoadPlanner(const Tuning& tuning) {
    game::SwingPlanner::Settings s;
    const std::string p = "drivers.planner.";
    tuning.Read(p + "sampleStep", s.sampleStep, From(0.05));
    tuning.Read(p + "exitStep", s.exitStep, From(0.05));
    tuning.Read(p + "openRoad", s.openRoad, From(1.0));
    tuning.Read(p + "sideRoom", s.sideRoom, From(0.0));
    tuning.Read(p + "sideRoomWeight", s.sideRoomWeight, From(0.0));
    tuning.Read(p + "throwMargin", s.throwMargin, From(0.0));
    tuning.Read(p + "releaseSlack", s.releaseSlack, From(0.0));
    tuning.Read(p + "releaseWarning", s.releaseWarning, From(0.0));
    tuning.Read(p + "carHalfWidth", s.carHalfWidth, From(0.0));
    tuning.Read(p + "maxTurnDegrees", s.maxTurnDegrees, Bounds::Between(10.0, 360.0));
    tuning.Read(p + "exitEveryDegrees", s.exitEveryDegrees, Bounds::Between(1.0, 90.0));
    tuning.Read(p + "dirtRun", s.dirtRun, From(0.0));
    tuning.Read(p + "coastTime", s.coastTime, From(0.0));
    tuning.Read(p + "coastStep", s.coastStep, From(0.01));
    tuning.Read(p + "groundCell", s.groundCell, From(0.02));
    tuning.Read(p + "throwLookAhead", s.throwLookAhead, From(0.0));
    tuning.Read(p + "throwLookStep", s.throwLookStep, From(0.02));
    tuning.Read(p + "throwSlack", s.throwSlack, From(0.0));
    tuning.Read(p + "cornerReach", s.cornerReach, From(1.0));
    tuning.Read(p + "cornerSpan", s.cornerSpan, From(1.0));
    tuning.Read(p + "unseenShare", s.unseenShare, Bounds::Between(0.0, 1.0));
    tuning.Read(p + "narrowUnseenShare", s.narrowUnseenShare, From(0.0));
    tuning.Read(p + "narrowView", s.narrowView, From(1.0));
    // The wide view is never narrower than the narrow one.
    tuning.Read(p + "wideView", s.wideView, From(s.narrowView));
    tuning.Read(p + "edgeSpan", s.edgeSpan, From(0.0));
    tuning.Read(p + "edgeWallReach", s.edgeWallReach, From(0.0));
    tuning.Read(p + "edgeTurnWeight", s.edgeTurnWeight, From(0.0));
    tuning.Read(p + "stallSpeed", s.stallSpeed, From(0.0));
    tuning.Read(p + "stallTime", s.stallTime, From(0.0));
    tuning.Read(p + "stallPull", s.stallPull, From(0.0));
    tuning.Read(p + "preAim", s.preAim);
    tuning.Read(p + "otherCarReach", s.otherCarReach, From(0.0));
    tuning.Read(p + "otherCarForesight", s.otherCarForesight, From(0.0));
    tuning.Read(p + "otherCarWeight", s.otherCarWeight, From(0.0));
    tuning.Read(p + "crossingPace", s.crossingPace, Bounds::Between(0.0, 1.0));
    tuning.Read(p + "dirtCrossing", s.dirtCrossing, From(0.0));
    tuning.Read(p + "crossingLanding", s.crossingLanding, From(0.0));
    tuning.Read(p + "crossingRoom", s.crossingRoom, From(0.0));
    tuning.Read(p + "crossingMinDirt", s.crossingMinDirt, From(0.0));
    tuning.Read(p + "crossingWorth", s.crossingWorth, From(0.0));
    return s;
}

game::ComputerDriver* ComputerDriverPrefab::Build(platform::World& world, int playerIndex,
                                                  std::string_view level, uint32_t seed,
                                                  const Tuning& tuning) {
    game::ComputerDriverLevel values;
    if (!LoadLevel(tuning, level, values)) return nullptr;
    const game::SwingPlanner::Settings planner = LoadPlanner(tuning);
    platform::GameObject* go = world.CreateGameObject("ComputerDriver " + std::to_string(playerIndex) + " (" +
                                                      std::string(level) + ")");
    world.DontDestroyOnLoad(go);
    return go->AddComponent<game::ComputerDriver>([&](game::ComputerDriver& d) {
        d.playerID = playerIndex;
        d.level = values;
        d.planner = planner;
        d.seed = seed;
    });
}

} // namespace scenes
