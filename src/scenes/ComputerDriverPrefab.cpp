/*
 * Turns the "drivers" values of the tuning into a ComputerDriver on an object that outlives scene
 * loads. Build reads the level's values first and gives up before creating anything when the name
 * is unknown; it then reads the planner settings and hands both sets to the new component. Planner
 * settings are read in two passes over the same struct, shared values first and the level's own
 * block second, so the later pass wins. One key table drives both the reading and the search for
 * misspelt names, which keeps the two in step.
 */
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
    // The top end is a plain ceiling for values with no natural one: From(0.05) takes 0.05 up to a
    // million. The least value passed in has to stay below that.
    return Bounds::Between(least, 1.0e6);
}
} // namespace

// Accepts "none", which LoadLevel refuses, so a name that passes here can still make Build return
// null. A caller has to treat "none" as its own case.
bool ComputerDriverPrefab::IsLevelName(std::string_view name) {
    return name == "casual" || name == "expert" || name == "none";
}

bool ComputerDriverPrefab::LoadLevel(const Tuning& tuning, std::string_view name,
                                     game::ComputerDriverLevel& out) {
    // The level names are fixed here and in IsLevelName, not looked up in the tuning. A new level
    // needs its name in both places as well as its block of values.
    if (name != "casual" && name != "expert") return false;
    const std::string p = "drivers." + std::string(name) + ".";
    // Filled as a local and assigned as a whole at the end, so nothing of the caller's earlier
    // values shows through: a key absent from the tuning leaves the struct's own default.
    game::ComputerDriverLevel l;
    tuning.Read(p + "reactionDelay", l.reactionDelay, From(0.0));
    // The upper limit is the driver's own constant, so the accepted range follows when that
    // constant changes.
    tuning.Read(p + "aimLevels", l.aimLevels,
                Bounds::Between(0, static_cast<double>(game::ComputerDriver::maxAimValues)));
    // The one number in this block whose least value is above zero: a step of 0 is out of range.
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

namespace {
using Settings = game::SwingPlanner::Settings;

// The planner's numbers as tuning.json names them; wideView and preAim are read on their own.
struct PlannerKey {
    const char* name;
    // A pointer to member, not to a value, so the same row serves whichever Settings object is
    // being filled.
    float Settings::*field;
    Bounds bounds;
};
// Holds the float settings with fixed bounds. A new one needs a single row here, and both
// ReadPlanner and IsPlannerKey then know it. A setting of another type, or one whose bounds depend
// on another value, needs its own line in both functions.
constexpr PlannerKey kPlannerKeys[] = {
    {"sampleStep", &Settings::sampleStep, From(0.05)},
    {"exitStep", &Settings::exitStep, From(0.05)},
    {"openRoad", &Settings::openRoad, From(1.0)},
    {"sideRoom", &Settings::sideRoom, From(0.0)},
    {"sideRoomWeight", &Settings::sideRoomWeight, From(0.0)},
    {"swingLengthWeight", &Settings::swingLengthWeight, From(0.0)},
    {"progressWeight", &Settings::progressWeight, From(0.0)},
    {"throwMargin", &Settings::throwMargin, From(0.0)},
    {"releaseSlack", &Settings::releaseSlack, From(0.0)},
    {"releaseWarning", &Settings::releaseWarning, From(0.0)},
    {"carHalfWidth", &Settings::carHalfWidth, From(0.0)},
    {"maxTurnDegrees", &Settings::maxTurnDegrees, Bounds::Between(10.0, 360.0)},
    {"exitEveryDegrees", &Settings::exitEveryDegrees, Bounds::Between(1.0, 90.0)},
    {"dirtRun", &Settings::dirtRun, From(0.0)},
    {"coastTime", &Settings::coastTime, From(0.0)},
    {"coastStep", &Settings::coastStep, From(0.01)},
    {"groundCell", &Settings::groundCell, From(0.02)},
    {"throwLookAhead", &Settings::throwLookAhead, From(0.0)},
    {"throwLookStep", &Settings::throwLookStep, From(0.02)},
    {"throwSlack", &Settings::throwSlack, From(0.0)},
    {"cornerReach", &Settings::cornerReach, From(1.0)},
    {"cornerSpan", &Settings::cornerSpan, From(1.0)},
    {"unseenShare", &Settings::unseenShare, Bounds::Between(0.0, 1.0)},
    {"narrowUnseenShare", &Settings::narrowUnseenShare, From(0.0)},
    {"narrowView", &Settings::narrowView, From(1.0)},
    {"edgeSpan", &Settings::edgeSpan, From(0.0)},
    {"edgeWallReach", &Settings::edgeWallReach, From(0.0)},
    {"edgeTurnWeight", &Settings::edgeTurnWeight, From(0.0)},
    {"stallSpeed", &Settings::stallSpeed, From(0.0)},
    {"stallTime", &Settings::stallTime, From(0.0)},
    {"stallPull", &Settings::stallPull, From(0.0)},
    {"crossingPace", &Settings::crossingPace, Bounds::Between(0.0, 1.0)},
    {"dirtCrossing", &Settings::dirtCrossing, From(0.0)},
    {"crossingLanding", &Settings::crossingLanding, From(0.0)},
    {"crossingRoom", &Settings::crossingRoom, From(0.0)},
    {"crossingMinDirt", &Settings::crossingMinDirt, From(0.0)},
    {"crossingWorth", &Settings::crossingWorth, From(0.0)},
    {"otherCarReach", &Settings::otherCarReach, From(0.0)},
    {"otherCarForesight", &Settings::otherCarForesight, From(0.0)},
    {"otherCarWeight", &Settings::otherCarWeight, From(0.0)},
};

// The planner values found under prefix ("drivers.planner." or a level's override block); a missing
// key leaves its field as it is.
void ReadPlanner(const Tuning& tuning, const std::string& prefix, Settings& s) {
    // This loop has to run before the wide view is read, because it fills narrowView, the least
    // value allowed there: with a narrowView of 30, wideView is accepted from 30 up. The key is
    // prefix plus name, as in "drivers.planner.sampleStep".
    for (const PlannerKey& key : kPlannerKeys) tuning.Read(prefix + key.name, s.*key.field, key.bounds);
    // The wide view is never narrower than the narrow one.
    tuning.Read(prefix + "wideView", s.wideView, From(s.narrowView));
    tuning.Read(prefix + "preAim", s.preAim);
}

// Expects the bare name without its prefix, as it stands in a level's block. Names ReadPlanner
// handles outside the table must be listed here too, or valid entries would be reported.
bool IsPlannerKey(const std::string& name) {
    if (name == "wideView" || name == "preAim") return true;
    for (const PlannerKey& key : kPlannerKeys)
        if (name == key.name) return true;
    return false;
}
} // namespace

Settings ComputerDriverPrefab::LoadPlanner(const Tuning& tuning, std::string_view level) {
    Settings s;
    ReadPlanner(tuning, "drivers.planner.", s);
    // Only an empty name stops here. Other names are not checked against the known levels; one
    // without a block of its own simply ends up with the shared values.
    if (level.empty()) return s;
    // A level's own planner values, over the shared ones; a name the planner does not have is a typo
    // that would change nothing, so it is reported.
    const std::string block = "drivers." + std::string(level) + ".planner";
    const nlohmann::json* node = tuning.Node(block);
    if (!node) return s;
    // Checked before the walk below, since a list would be walked with its indices as key names.
    // The shared values already read stay in force.
    if (!node->is_object()) {
        tuning.Report(block, "is not a block of planner values");
        return s;
    }
    // Reporting does not stop the reading: the known names beside a misspelt one still take effect
    // in the pass below.
    for (const auto& item : node->items())
        if (!IsPlannerKey(item.key())) tuning.Report(block + "." + item.key(), "is no planner value");
    // Second pass over the filled struct. If the shared openRoad is 20 and only expert's block
    // says 30, expert gets 30 and casual keeps 20.
    ReadPlanner(tuning, block + ".", s);
    return s;
}

game::ComputerDriver* ComputerDriverPrefab::Build(platform::World& world, int playerIndex,
                                                  std::string_view level, uint32_t seed,
                                                  const Tuning& tuning) {
    game::ComputerDriverLevel values;
    // Comes before the object is created, so a refused name leaves no empty object behind in the
    // world.
    if (!LoadLevel(tuning, level, values)) return nullptr;
    const game::SwingPlanner::Settings planner = LoadPlanner(tuning, level);
    // The name carries player and level, for instance "ComputerDriver 1 (expert)", which tells
    // several drivers apart.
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
