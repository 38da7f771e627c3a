// SwingPlanner: the geometry a computer driver steers by. It only looks at the ground through a
// GroundSight, so it knows what the player's screen shows and nothing else.
//
// A car tied to the hook swings round the hook point at the distance it had when the hook landed,
// keeping its heading at the angle it had to the rope (across it, for a marker straight beside the
// car). So for a throw the planner predicts that circle: the car drives straight on while the aim
// travels to the chosen value, the hook lands where the marker then stands, and the car turns
// round it. It walks the circle in short steps while the ground under the car stays road, and at
// each heading scores a release there: the free road straight ahead (up to "open", beyond which a
// longer road earns nothing) plus a little for room on both sides, minus a little for the turning
// it took. The best throw is the one whose best release scores highest; a throw is worth making
// only when it beats driving straight on by a margin. While the car swings, the same walk from
// where it is now says whether any later release would be better than letting go now.
#pragma once

#include <array>
#include <cstddef>

#include "game/input/GroundSight.h"
#include "platform/core/Vector2.h"

namespace game {

class SwingPlanner {
public:
    struct Settings {
        float sampleStep = 0.5f;     // metres between the ground samples of a path
        float exitStep = 1.0f;       // metres between the samples of a released car's road ahead
        float openRoad = 10.0f;      // metres of free road ahead that count as open
        float sideRoom = 4.0f;       // metres of room beside a release that still earn
        float sideRoomWeight = 0.5f; // score per metre of room on the narrower side
        // Score lost per radian turned before the release; a driver sets its level's own.
        float turnWeight = 0.5f;
        // Score lost per metre the car swings before the release: the same turn round a nearer hook
        // is a shorter way through the bend, and an earlier release a shorter swing.
        float swingLengthWeight = 0.0f;
        // Score earned per metre between where the swing begins and where the released car's road
        // ahead ends (its coasted place plus the free road it then sees, up to openRoad): of two
        // releases with the same road ahead, the one whose road leads farther on through the bends.
        float progressWeight = 0.0f;
        float throwMargin = 1.0f;      // a throw must beat driving on by this much
        float releaseSlack = 0.25f;    // let go when no later release scores more than this above now
        float releaseWarning = 0.15f;  // seconds: let go when the swing runs off the road this soon
        float carHalfWidth = 0.5f;     // metres: paths are sampled this far to each side too
        float maxTurnDegrees = 240.0f; // the longest swing looked at
        float exitEveryDegrees = 8.0f; // headings on a swing at which a release is scored
        float dirtRun = 6.0f;          // metres of dirt a car off the road may cross to reach road
        float coastTime = 0.6f;        // seconds of a released car's path that are foreseen
        float coastStep = 0.05f;       // seconds per step of that path
        float groundCell = 0.25f;      // metres: the ground is read in cells this wide
        float throwLookAhead = 0.4f;   // seconds: throws this much later are weighed against one now
        float throwLookStep = 0.1f;    // seconds between those later throws
        float throwSlack = 0.25f;      // throw now unless a later throw scores more than this above it
        float cornerReach =
            10.0f; // metres: a corner begins when the road ahead ends this near (plus the aim's way)
        float cornerSpan = 12.0f; // metres between the places of two corners (where the road ahead ends)
        float unseenShare =
            0.5f; // share of open road a road running off the screen earns beyond what is seen
        // The driver's share for its view: unseenShare in a view whose longer side is wideView metres
        // or more, narrowUnseenShare in one of narrowView or less (a split screen's half), and in
        // between in proportion; in a narrow view most roads run off the screen soon after a bend.
        float narrowUnseenShare = 1.0f;
        float narrowView = 30.0f;
        float wideView = 50.0f;
        // Where the road ahead of a release leaves the screen, its walls are read edgeSpan metres
        // apart just inside the view (up to edgeWallReach metres beside the car's way) to tell which
        // way the road goes on, and the release loses edgeTurnWeight per radian its heading is off
        // that way: in a narrow view, where every road soon runs off the screen and so counts as
        // open, this is what tells a release along the road from one pointing at its edge. The
        // driver takes the full weight in a narrow view, none in a wide one (which shows the road
        // on) and in between in proportion, as with narrowUnseenShare.
        float edgeSpan = 4.0f;
        float edgeWallReach = 12.0f;
        float edgeTurnWeight = 4.0f;
        // Where the road ahead of a release ends at a wall in sight, its walls are read the same way
        // just before that wall, and the release loses wallTurnWeight per radian its heading is off
        // the way they run; a driver sets its level's own.
        float wallTurnWeight = 0.0f;
        float stallSpeed = 2.0f; // m/s: a car slower than this for stallTime with the road closed is stalled
        float stallTime = 0.3f;  // seconds
        float stallPull = 1.0f;  // seconds a rope thrown from a stall is held before it counts as stalled
        bool preAim = true;      // hold the aim ready on the side the road bends to before a corner
        // Another car in sight is foreseen (straight on, or round its hook while it has one) for up
        // to otherCarForesight seconds; a swing meets it where the driver's own car would come
        // within otherCarReach metres of it (centre to centre) at the same moment, closing in, and
        // every release past that point loses otherCarWeight.
        float otherCarReach = 2.5f;
        float otherCarForesight = 0.5f;
        float otherCarWeight = 10.0f;
        // Ground priced by the side the car will be on. dirtPace is the share of its road speed a
        // car keeps on dirt once flipped onto its best side for dirt (that side's dirt grip over
        // the best road grip; the driver sets it from its car's sides when its level takes cuts).
        // At crossingPace or more, dirt straight ahead up to dirtCrossing metres long with road
        // seen beyond it, running on for crossingLanding metres, is a way on (CrossingRoad): the
        // car crosses it flipped and flips back on the road. Below it, dirt is no road.
        float dirtPace = 0.0f;
        float crossingPace = 0.75f;
        float dirtCrossing = 45.0f;
        float crossingLanding = 12.0f;
        float crossingRoom = 3.0f;     // metres of dirt to each side of a crossing's middle
        float crossingMinDirt = 10.0f; // metres: shorter dirt is the inside of a bend
        // A release onto a way across dirt earns up to this much beyond openRoad: the way across
        // leaves out the road round the field, which no open road ahead does.
        float crossingWorth = 0.0f;
    };

    // Another car as the driver sees it, at the moment its own car's pose is taken.
    struct OtherCar {
        platform::Vector2 position; // metres
        platform::Vector2 velocity; // metres per second
        bool roped = false;         // on its hook: foreseen round hookPoint instead of straight on
        platform::Vector2 hookPoint;
    };
    // Where an other car is foreseen time seconds after it was seen.
    static platform::Vector2 Foresee(const OtherCar& other, float time);
    static constexpr size_t maxOtherCars = 3;

    // How the driver's own car moves once let go: the engine pushes along the heading, drag slows
    // the velocity, and the turn the swing gave it dies away with the body's angular drag, so the
    // car turns on after a release and its path bends after its nose.
    struct Handling {
        float acceleration = 0.0f; // m/s² the engine gives along the heading
        float drag = 0.0f;         // 1/s, linear
        float angularDrag = 0.0f;  // 1/s
        float maxSpeed = 0.0f;     // m/s
    };

    // The car as the driver sees it.
    struct Pose {
        platform::Vector2 position; // metres
        platform::Vector2 heading;  // unit vector, the car's +x
        float speed = 0.0f;         // metres per second along the heading
        float time = 0.0f;          // seconds after the moment the other cars were seen at
    };

    // Where releases on a swing lead.
    struct Swing {
        bool valid = false;      // the swing was walked at least to its first possible release
        float bestScore = 0.0f;  // of the best release
        float bestTurn = 0.0f;   // radians turned at the best release
        float firstScore = 0.0f; // of the earliest possible release
        float walked = 0.0f;     // radians walked before the ground ran out or was out of sight
        bool blocked = false;    // the walk ended on dirt (not at the edge of the screen)
    };

    struct Throw {
        bool valid = false;
        float aim = 0.0f;        // signed aim value (positive: the car's left)
        float score = 0.0f;      // of its best release
        float turn = 0.0f;       // radians to turn before releasing
        float travelTime = 0.0f; // seconds until the aim is there and the hook lands
    };

    Settings settings;
    Handling handling;
    // The other cars in sight (the first otherCarCount), which the driver sets before it plans.
    std::array<OtherCar, maxOtherCars> otherCars{};
    size_t otherCarCount = 0;

    // Whether a car at position, time seconds on, would meet one of the other cars foreseen: come
    // within otherCarReach of it, and nearer than it was at pose `from`.
    bool MeetsOtherCar(platform::Vector2 position, float time, const Pose& from) const;

    // Metres of road straight ahead from `from` along unit `direction`, up to maxDistance, sampled
    // at the centre and carHalfWidth to each side when wide. A road that runs off the screen is
    // taken to go on (free up to maxDistance); *seenUpTo, when given, gets the distance at which it
    // left the screen (-1 when it did not). The car's own patch of dirt, up to dirtRun, is crossed
    // when allowDirtStart is set (a car off the road looks for the road beyond).
    float FreeRoad(const GroundSight& sight, platform::Vector2 from, platform::Vector2 direction,
                   float maxDistance, float step, bool wide, bool allowDirtStart,
                   float* seenUpTo = nullptr) const;

    // A way straight ahead across dirt, priced by the side the car crosses it on: from `from`
    // along unit `direction`, the road up to the dirt, dirtPace per metre of the dirt and the road
    // beyond (up to maxDistance in all), when the dirt is at most dirtCrossing metres long and
    // the road beyond runs on for crossingLanding metres or off the screen, the dirt reaches
    // crossingRoom metres to each side of its middle, no wall stands across the way and the road
    // beyond is not the car's own trail (the way back); otherwise (or with
    // dirtPace below crossingPace) the plain FreeRoad. *dirtFrom and *dirtTo, when given, get the
    // distances at which the crossing's dirt begins and ends (-1 when there is no crossing). A car
    // on the dirt (allowDirtStart) is on its crossing already.
    float CrossingRoad(const GroundSight& sight, platform::Vector2 from, platform::Vector2 direction,
                       float maxDistance, float step, bool allowDirtStart, float* dirtFrom = nullptr,
                       float* dirtTo = nullptr) const;
    bool CrossesDirt() const {
        return settings.dirtPace > 0.0f && settings.dirtPace >= settings.crossingPace;
    }

    // The way the road goes on, in radians from unit heading (positive: to the left), where the
    // road straight ahead of position leaves the screen `seen` metres on: the mean of the ways its
    // walls run just inside the view. False when no wall is seen there.
    bool EdgeTurn(const GroundSight& sight, platform::Vector2 position, platform::Vector2 heading, float seen,
                  float& turn) const;

    // Score of letting go with the car at position, heading along unit heading: the free road ahead
    // up to openRoad (a road that runs off the screen earns what is seen of it and unseenShare of
    // the rest, so that of two ways on the one seen longer wins), plus room on the narrower side,
    // less edgeTurnWeight per radian between the heading and the road's way where it leaves the view,
    // or wallTurnWeight per radian between the heading and the way the walls run before the wall it
    // ends at.
    // *reach, when given, gets the place where the scored road ahead ends.
    float ReleaseScore(const GroundSight& sight, platform::Vector2 position, platform::Vector2 heading,
                       bool allowDirtStart, platform::Vector2* reach = nullptr) const;
    // Score of letting go of a car at pose turning at spin radians per second (positive: to the
    // left): its foreseen path must stay on road, and the road is then scored from its end along
    // the direction it travels. A path that runs off the road scores what it covered.
    // *reach, when given, gets where the road scored ends (the coasted place for a path run off).
    float CoastScore(const GroundSight& sight, const Pose& pose, float spin, bool allowDirtStart,
                     platform::Vector2* reach = nullptr) const;

    // The swing of a car at pose round centre, turning left (turnSign +1) or right (-1); releases
    // are scored from minTurn radians on (the hook is not ready to let go before).
    Swing WalkSwing(const GroundSight& sight, const Pose& pose, platform::Vector2 centre, float turnSign,
                    float minTurn, bool allowDirtStart) const;

    // The best of the throws to aim values ±levels[i] (magnitudes) for a car at pose whose aim stands
    // at aimNow and moves aimSpeed per second; markerBase is the marker's base point in the car's
    // frame (x forward, y left); latency seconds pass before a request takes effect; the hook can
    // let go cooldown seconds after it lands.
    Throw BestThrow(const GroundSight& sight, const Pose& pose, const float* levels, size_t levelCount,
                    float aimNow, float aimSpeed, platform::Vector2 markerBase, float latency, float cooldown,
                    bool allowDirtStart) const;

    // The throw to one signed aim value (see BestThrow); invalid when the car would be off the road
    // before the hook lands or no release on its swing can be scored.
    Throw ThrowTo(const GroundSight& sight, const Pose& pose, float aim, float aimNow, float aimSpeed,
                  platform::Vector2 markerBase, float latency, float cooldown, bool allowDirtStart) const;

    // The car's position and heading after turning by angle radians round centre (turnSign ±1).
    static void AlongSwing(const Pose& pose, platform::Vector2 centre, float turnSign, float angle,
                           platform::Vector2& position, platform::Vector2& heading);
    // The unit vector to the left of heading.
    static platform::Vector2 Left(platform::Vector2 heading) { return {-heading.y, heading.x}; }
};

} // namespace game
