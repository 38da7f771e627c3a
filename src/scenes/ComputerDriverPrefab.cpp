#include "scenes/ComputerDriverPrefab.h"

#include <algorithm>
#include <string>

#include "game/input/ComputerDriver.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenes/Tuning.h"

namespace scenes {

namespace {
float AtLeast(const Tuning& t, const std::string& path, float fallback, float least) {
    return std::max(t.Float(path, fallback), least);
}
} // namespace

bool ComputerDriverPrefab::IsLevelName(std::string_view name) {
    return name == "casual" || name == "expert" || name == "none";
}

bool ComputerDriverPrefab::LoadLevel(const Tuning& tuning, std::string_view name,
                                     game::ComputerDriverLevel& out) {
    if (name != "casual" && name != "expert") return false;
    const std::string p = "drivers." + std::string(name) + ".";
    game::ComputerDriverLevel d;
    game::ComputerDriverLevel l;
    l.reactionDelay = AtLeast(tuning, p + "reactionDelay", d.reactionDelay, 0.0f);
    l.aimLevels = std::clamp(tuning.Int(p + "aimLevels", d.aimLevels), 0,
                             static_cast<int>(game::ComputerDriver::maxAimValues));
    l.aimStep = AtLeast(tuning, p + "aimStep", d.aimStep, 0.01f);
    l.aimMargin = AtLeast(tuning, p + "aimMargin", d.aimMargin, 0.0f);
    l.throwsPerCorner = std::max(tuning.Int(p + "throwsPerCorner", d.throwsPerCorner), 0);
    l.timingError = AtLeast(tuning, p + "timingError", d.timingError, 0.0f);
    l.anticipation = std::clamp(tuning.Float(p + "anticipation", d.anticipation), 0.0f, 1.0f);
    l.flipGain = AtLeast(tuning, p + "flipGain", d.flipGain, 0.0f);
    l.flipSettle = AtLeast(tuning, p + "flipSettle", d.flipSettle, 0.0f);
    l.planEvery = AtLeast(tuning, p + "planEvery", d.planEvery, 0.0f);
    l.aimCommitSlack = AtLeast(tuning, p + "aimCommitSlack", d.aimCommitSlack, 0.0f);
    l.turnWeight = AtLeast(tuning, p + "turnWeight", d.turnWeight, 0.0f);
    out = l;
    return true;
}

game::SwingPlanner::Settings ComputerDriverPrefab::LoadPlanner(const Tuning& tuning) {
    const game::SwingPlanner::Settings d;
    game::SwingPlanner::Settings s;
    const std::string p = "drivers.planner.";
    s.sampleStep = AtLeast(tuning, p + "sampleStep", d.sampleStep, 0.05f);
    s.exitStep = AtLeast(tuning, p + "exitStep", d.exitStep, 0.05f);
    s.openRoad = AtLeast(tuning, p + "openRoad", d.openRoad, 1.0f);
    s.sideRoom = AtLeast(tuning, p + "sideRoom", d.sideRoom, 0.0f);
    s.sideRoomWeight = AtLeast(tuning, p + "sideRoomWeight", d.sideRoomWeight, 0.0f);
    s.throwMargin = AtLeast(tuning, p + "throwMargin", d.throwMargin, 0.0f);
    s.releaseSlack = AtLeast(tuning, p + "releaseSlack", d.releaseSlack, 0.0f);
    s.releaseWarning = AtLeast(tuning, p + "releaseWarning", d.releaseWarning, 0.0f);
    s.carHalfWidth = AtLeast(tuning, p + "carHalfWidth", d.carHalfWidth, 0.0f);
    s.maxTurnDegrees = std::clamp(tuning.Float(p + "maxTurnDegrees", d.maxTurnDegrees), 10.0f, 360.0f);
    s.exitEveryDegrees = std::clamp(tuning.Float(p + "exitEveryDegrees", d.exitEveryDegrees), 1.0f, 90.0f);
    s.dirtRun = AtLeast(tuning, p + "dirtRun", d.dirtRun, 0.0f);
    s.coastTime = AtLeast(tuning, p + "coastTime", d.coastTime, 0.0f);
    s.coastStep = AtLeast(tuning, p + "coastStep", d.coastStep, 0.01f);
    s.groundCell = AtLeast(tuning, p + "groundCell", d.groundCell, 0.02f);
    s.throwLookAhead = AtLeast(tuning, p + "throwLookAhead", d.throwLookAhead, 0.0f);
    s.throwLookStep = AtLeast(tuning, p + "throwLookStep", d.throwLookStep, 0.02f);
    s.throwSlack = AtLeast(tuning, p + "throwSlack", d.throwSlack, 0.0f);
    s.cornerReach = AtLeast(tuning, p + "cornerReach", d.cornerReach, 1.0f);
    s.cornerSpan = AtLeast(tuning, p + "cornerSpan", d.cornerSpan, 1.0f);
    s.unseenShare = std::clamp(tuning.Float(p + "unseenShare", d.unseenShare), 0.0f, 1.0f);
    s.narrowUnseenShare = AtLeast(tuning, p + "narrowUnseenShare", d.narrowUnseenShare, 0.0f);
    s.narrowView = AtLeast(tuning, p + "narrowView", d.narrowView, 1.0f);
    s.wideView = AtLeast(tuning, p + "wideView", d.wideView, s.narrowView);
    s.stallSpeed = AtLeast(tuning, p + "stallSpeed", d.stallSpeed, 0.0f);
    s.stallTime = AtLeast(tuning, p + "stallTime", d.stallTime, 0.0f);
    s.stallPull = AtLeast(tuning, p + "stallPull", d.stallPull, 0.0f);
    s.preAim = tuning.Bool(p + "preAim", d.preAim);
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
