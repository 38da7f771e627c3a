#include "game/input/SwingPlanner.h"

#include <algorithm>
#include <cmath>

namespace game {

using platform::Vector2;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

float SwingPlanner::FreeRoad(const GroundSight& sight, Vector2 from, Vector2 direction, float maxDistance,
                             float step, bool wide, bool allowDirtStart, float* seenUpTo) const {
    if (seenUpTo) *seenUpTo = -1.0f;
    const Vector2 side = Left(direction) * settings.carHalfWidth;
    bool onRoad = !allowDirtStart;
    float distance = step;
    for (; distance <= maxDistance; distance += step) {
        const Vector2 p = from + direction * distance;
        bool dirt = false;
        for (int lane = 0; lane < (wide ? 3 : 1); ++lane) {
            const Vector2 q = lane == 0 ? p : (lane == 1 ? p + side : p - side);
            const Ground g = sight.Look(q);
            // A road that runs off the screen is taken to go on, as a player takes it: free all the
            // way; dirt that runs off the screen is no road.
            if (g == Ground::Unseen) {
                if (!(onRoad || !allowDirtStart)) return 0.0f;
                if (seenUpTo) *seenUpTo = distance - step;
                return maxDistance;
            }
            if (g == Ground::Dirt) dirt = true;
        }
        if (!dirt) {
            onRoad = true;
            continue;
        }
        if (!onRoad && distance <= settings.dirtRun) continue;
        return onRoad ? distance - step : 0.0f;
    }
    return onRoad ? maxDistance : 0.0f;
}

float SwingPlanner::CrossingRoad(const GroundSight& sight, Vector2 from, Vector2 direction, float maxDistance,
                                 float step, bool allowDirtStart, float* dirtFrom, float* dirtTo) const {
    if (dirtFrom) *dirtFrom = -1.0f;
    if (dirtTo) *dirtTo = -1.0f;
    const float plain = FreeRoad(sight, from, direction, maxDistance, step, true, allowDirtStart);
    if (!CrossesDirt() || plain >= maxDistance || !(step > 0.0f)) return plain;
    const Vector2 side = Left(direction) * settings.carHalfWidth;
    // Up to the dirt, across it, then the road beyond.
    enum class Phase { Before, Dirt, Beyond } phase = allowDirtStart ? Phase::Dirt : Phase::Before;
    float dirtStart = 0.0f, landing = 0.0f, end = maxDistance;
    bool offScreen = false;
    for (float distance = step; distance <= maxDistance; distance += step) {
        const Vector2 p = from + direction * distance;
        bool unseen = false, dirt = false;
        for (int lane = 0; lane < 3 && !unseen; ++lane) {
            const Ground g = sight.Look(lane == 0 ? p : (lane == 1 ? p + side : p - side));
            unseen = g == Ground::Unseen;
            dirt = dirt || g == Ground::Dirt;
        }
        if (phase == Phase::Before) {
            if (unseen) return plain;
            if (dirt) {
                phase = Phase::Dirt;
                dirtStart = distance - step;
            }
        } else if (phase == Phase::Dirt) {
            // Dirt whose far side is not on the screen is no way on: the road beyond is not seen.
            if (unseen || (dirt && distance - dirtStart > settings.dirtCrossing)) return plain;
            if (!dirt) {
                phase = Phase::Beyond;
                landing = distance - step;
            }
        } else if (unseen || dirt) {
            // Road beyond that runs off the screen goes on; one that ends soon was only crossed.
            end = distance - step;
            offScreen = unseen;
            break;
        }
    }
    if (phase != Phase::Beyond || (!offScreen && end - landing < settings.crossingLanding)) return plain;
    // The way back is no way on: a crossing onto road the car drove along a while ago leads back.
    for (float d = landing + step; d < end; d += step)
        if (sight.IsBehind(from + direction * d)) return plain;
    // A patch of dirt shorter than crossingMinDirt is the inside of a bend, not a field to cut across.
    if (landing - dirtStart < settings.crossingMinDirt) return plain;
    // A strip of dirt between two roads (the legs of a hairpin) is no field to cut across: the
    // dirt must reach crossingRoom metres to both sides of the way across it.
    const Vector2 middle = from + direction * (0.5f * (dirtStart + landing));
    const float sideStep = std::max(settings.groundCell, 0.05f);
    for (float sideSign : {1.0f, -1.0f})
        for (float off = sideStep; off <= settings.crossingRoom; off += sideStep)
            if (sight.Look(middle + Left(direction) * (sideSign * off)) != Ground::Dirt) return plain;
    // Dirt beyond a wall is not the run-off: the way across must be open along both sides of the car.
    for (float lane : {-1.0f, 0.0f, 1.0f}) {
        const Vector2 offset = side * lane;
        if (sight.WallBetween(from + offset + direction * dirtStart,
                              from + offset + direction * (landing + step)))
            return plain;
    }
    if (dirtFrom) *dirtFrom = dirtStart;
    if (dirtTo) *dirtTo = landing;
    const float priced = dirtStart + settings.dirtPace * (landing - dirtStart) + (end - landing);
    return std::max(plain, std::min(priced, maxDistance));
}

bool SwingPlanner::EdgeTurn(const GroundSight& sight, Vector2 position, Vector2 heading, float seen,
                            float& turn) const {
    const float far = seen - settings.exitStep;
    const float near = std::max(far - settings.edgeSpan, 0.0f);
    if (settings.edgeSpan <= 0.0f || far - near < settings.exitStep) return false;
    const Vector2 left = Left(heading);
    float sum = 0.0f;
    int walls = 0;
    for (float sideSign : {1.0f, -1.0f}) {
        const Vector2 across = left * sideSign;
        float nearOff = -1.0f, farOff = -1.0f;
        const float wallNear = FreeRoad(sight, position + heading * near, across, settings.edgeWallReach,
                                        settings.groundCell, false, false, &nearOff);
        const float wallFar = FreeRoad(sight, position + heading * far, across, settings.edgeWallReach,
                                       settings.groundCell, false, false, &farOff);
        // A wall off the screen or out of reach tells nothing of the road's way.
        if (nearOff >= 0.0f || farOff >= 0.0f) continue;
        if (wallNear >= settings.edgeWallReach || wallFar >= settings.edgeWallReach) continue;
        // A wall moving away on the left, or closing in on the right, is a road bending left.
        sum += std::atan2(sideSign * (wallFar - wallNear), far - near);
        ++walls;
    }
    if (walls == 0) return false;
    turn = sum / static_cast<float>(walls);
    return true;
}

float SwingPlanner::ReleaseScore(const GroundSight& sight, Vector2 position, Vector2 heading,
                                 bool allowDirtStart, Vector2* reach) const {
    float seen = -1.0f;
    float ahead =
        FreeRoad(sight, position, heading, settings.openRoad, settings.exitStep, true, allowDirtStart, &seen);
    // A way across dirt, priced by the side the car crosses it on, is a way on too.
    float dirtFrom = -1.0f;
    if (CrossesDirt() && !allowDirtStart && seen < 0.0f && ahead < settings.openRoad) {
        const float across = CrossingRoad(
            sight, position, heading, settings.openRoad + settings.dirtCrossing + settings.crossingLanding,
            settings.exitStep, allowDirtStart, &dirtFrom);
        if (dirtFrom >= 0.0f) ahead = std::min(across, settings.openRoad + settings.crossingWorth);
    }
    float misaligned = 0.0f;
    if (seen >= 0.0f) {
        ahead = seen + settings.unseenShare * (ahead - seen);
        float turn = 0.0f;
        if (settings.edgeTurnWeight > 0.0f && EdgeTurn(sight, position, heading, seen, turn))
            misaligned = std::fabs(turn);
    }
    // A road that ends at a wall in sight: the way its walls run just before that wall is the way
    // the car has to go on there (a release pointing across a bend at its inside may reach
    // farther, but leaves no room there for the next swing).
    float offWalls = 0.0f;
    if (settings.wallTurnWeight > 0.0f && seen < 0.0f && dirtFrom < 0.0f && ahead < settings.openRoad) {
        float turn = 0.0f;
        if (EdgeTurn(sight, position, heading, ahead + settings.exitStep, turn))
            offWalls = settings.wallTurnWeight * std::fabs(turn);
    }
    // The way back is no way on: the road ahead ends where it meets the car's own trail.
    for (float d = settings.exitStep; d < ahead && dirtFrom < 0.0f; d += settings.exitStep)
        if (sight.IsBehind(position + heading * d)) {
            ahead = d - settings.exitStep;
            break;
        }
    if (reach != nullptr) *reach = position + heading * std::clamp(ahead, 0.0f, settings.openRoad);
    const Vector2 left = Left(heading);
    const float roomLeft =
        FreeRoad(sight, position, left, settings.sideRoom, settings.exitStep, false, false);
    const float roomRight =
        FreeRoad(sight, position, left * -1.0f, settings.sideRoom, settings.exitStep, false, false);
    return std::min(ahead, settings.openRoad + (dirtFrom >= 0.0f ? settings.crossingWorth : 0.0f)) +
           settings.sideRoomWeight * std::min(std::min(roomLeft, roomRight), settings.sideRoom) -
           settings.edgeTurnWeight * misaligned - offWalls;
}

Vector2 SwingPlanner::Foresee(const OtherCar& other, float time) {
    if (other.roped) {
        const Vector2 arm = other.position - other.hookPoint;
        const float arm2 = Vector2::Dot(arm, arm);
        if (arm2 > 0.01f)
            return other.hookPoint + Rotate(arm, Vector2::Cross(arm, other.velocity) / arm2 * time);
    }
    return other.position + other.velocity * time;
}

bool SwingPlanner::MeetsOtherCar(Vector2 position, float time, const Pose& from) const {
    if (time < 0.0f || time > settings.otherCarForesight) return false;
    const float reach2 = settings.otherCarReach * settings.otherCarReach;
    for (size_t i = 0; i < otherCarCount && i < maxOtherCars; ++i) {
        const OtherCar& other = otherCars[i];
        const Vector2 d = Foresee(other, time) - position;
        const Vector2 d0 = Foresee(other, from.time) - from.position;
        // Only a car closing in counts: two cars already side by side would otherwise bar each
        // other's every throw.
        if (Vector2::Dot(d, d) < reach2 && Vector2::Dot(d, d) < Vector2::Dot(d0, d0)) return true;
    }
    return false;
}

float SwingPlanner::CoastScore(const GroundSight& sight, const Pose& pose, float spin, bool allowDirtStart,
                               Vector2* reach) const {
    const float dt = settings.coastStep;
    Vector2 p = pose.position, h = pose.heading, v = pose.heading * pose.speed;
    float covered = 0.0f;
    const float spinFade = std::exp(-handling.angularDrag * dt);
    for (float t = 0.0f; t < settings.coastTime; t += dt) {
        v = v + (h * handling.acceleration - v * handling.drag) * dt;
        const float speed = v.Magnitude();
        if (speed > handling.maxSpeed && speed > 0.0f) v = v * (handling.maxSpeed / speed);
        h = Rotate(h, spin * dt);
        spin *= spinFade;
        const Vector2 next = p + v * dt;
        const Ground g = sight.Look(next);
        if (g == Ground::Unseen) break;
        if (g == Ground::Dirt && !allowDirtStart) {
            // Coasting onto dirt ends the road, unless it is a way across that dirt.
            float dirtFrom = -1.0f;
            if (CrossesDirt()) {
                const float speedNow = v.Magnitude();
                const Vector2 way = speedNow > 0.1f ? v / speedNow : h;
                CrossingRoad(sight, p, way,
                             settings.dirtCrossing + settings.crossingLanding + settings.exitStep,
                             settings.exitStep, false, &dirtFrom);
            }
            if (dirtFrom < 0.0f) {
                if (reach != nullptr) *reach = p;
                return covered - settings.openRoad;
            }
            break;
        }
        covered += (next - p).Magnitude();
        p = next;
    }
    const float speed = v.Magnitude();
    const Vector2 travel = speed > 0.1f ? v / speed : h;
    return ReleaseScore(sight, p, travel, allowDirtStart, reach);
}

void SwingPlanner::AlongSwing(const Pose& pose, Vector2 centre, float turnSign, float angle,
                              Vector2& position, Vector2& heading) {
    position = centre + Rotate(pose.position - centre, turnSign * angle);
    heading = Rotate(pose.heading, turnSign * angle);
}

SwingPlanner::Swing SwingPlanner::WalkSwing(const GroundSight& sight, const Pose& pose, Vector2 centre,
                                            float turnSign, float minTurn, bool allowDirtStart) const {
    Swing swing;
    const float radius = (pose.position - centre).Magnitude();
    if (!(radius > 0.1f)) return swing;
    const float step = settings.sampleStep / radius;
    // Seconds per radian of the swing, to tell when the car is where (a car barely moving is
    // taken at walking pace, so an other car standing in its way still counts).
    const float secondsPerTurn = radius / std::max(pose.speed, 1.0f);
    const float every = settings.exitEveryDegrees * kDegToRad;
    const float maxTurn = settings.maxTurnDegrees * kDegToRad;
    bool onRoad = !allowDirtStart;
    bool met = false; // the swing so far has run into another car
    float nextScore = std::max(minTurn, 0.0f);

    auto score = [&](Vector2 p, Vector2 h, float turn) {
        Pose released{p, h, pose.speed, pose.time + turn * secondsPerTurn};
        Vector2 reach = p;
        const float coast = CoastScore(sight, released, turnSign * pose.speed / radius, !onRoad, &reach);
        const float s = coast + settings.progressWeight * (reach - pose.position).Magnitude() -
                        settings.turnWeight * turn - settings.swingLengthWeight * turn * radius -
                        (met ? settings.otherCarWeight : 0.0f);
        if (!swing.valid) swing.firstScore = s;
        if (!swing.valid || s > swing.bestScore) {
            swing.bestScore = s;
            swing.bestTurn = turn;
        }
        swing.valid = true;
    };

    if (nextScore <= 0.0f) {
        score(pose.position, pose.heading, 0.0f);
        nextScore = every;
    }
    Vector2 lastP = pose.position, lastH = pose.heading;
    float lastTurn = 0.0f;
    for (float turn = step; turn <= maxTurn; turn += step) {
        Vector2 p, h;
        AlongSwing(pose, centre, turnSign, turn, p, h);
        const Vector2 side = Left(h) * settings.carHalfWidth;
        bool unseen = false, dirt = false;
        for (int lane = 0; lane < 3 && !unseen; ++lane) {
            const Ground g = sight.Look(lane == 0 ? p : (lane == 1 ? p + side : p - side));
            unseen = g == Ground::Unseen;
            dirt = dirt || g == Ground::Dirt;
        }
        if (!met && MeetsOtherCar(p, pose.time + turn * secondsPerTurn, pose)) met = true;
        bool stop = unseen;
        if (!unseen && dirt) stop = onRoad || turn * radius > settings.dirtRun;
        if (!unseen && !dirt) onRoad = true;
        if (stop) {
            // The last place the car still fits is a release worth scoring too.
            if (lastTurn >= minTurn && lastTurn > 0.0f) score(lastP, lastH, lastTurn);
            swing.walked = lastTurn;
            swing.blocked = !unseen;
            return swing;
        }
        if (turn >= nextScore) {
            score(p, h, turn);
            nextScore = turn + every;
        }
        lastP = p;
        lastH = h;
        lastTurn = turn;
    }
    swing.walked = lastTurn;
    return swing;
}

SwingPlanner::Throw SwingPlanner::ThrowTo(const GroundSight& sight, const Pose& pose, float aim, float aimNow,
                                          float aimSpeed, Vector2 markerBase, float latency, float cooldown,
                                          bool allowDirtStart) const {
    Throw result;
    const float travel = (aimSpeed > 0.0f ? std::fabs(aim - aimNow) / aimSpeed : 0.0f) + latency;
    const float run = pose.speed * travel;
    // The car must still be on its way when the hook lands.
    if (run > settings.sampleStep && FreeRoad(sight, pose.position, pose.heading, run, settings.sampleStep,
                                              true, allowDirtStart) < run - settings.sampleStep)
        return result;
    Pose at = pose;
    at.time = pose.time + travel;
    at.position = pose.position + pose.heading * run;
    const Vector2 hook =
        at.position + pose.heading * markerBase.x + Left(pose.heading) * (markerBase.y + aim);
    const float radius = (hook - at.position).Magnitude();
    if (!(radius > 0.1f)) return result;
    const float turnSign = Vector2::Cross(pose.heading, hook - at.position) >= 0.0f ? 1.0f : -1.0f;
    const float minTurn = pose.speed * cooldown / radius;
    const Swing swing = WalkSwing(sight, at, hook, turnSign, minTurn, allowDirtStart);
    if (!swing.valid) return result;
    result.valid = true;
    result.aim = aim;
    result.score = swing.bestScore;
    result.turn = swing.bestTurn;
    result.travelTime = travel;
    return result;
}

SwingPlanner::Throw SwingPlanner::BestThrow(const GroundSight& sight, const Pose& pose, const float* levels,
                                            size_t levelCount, float aimNow, float aimSpeed,
                                            Vector2 markerBase, float latency, float cooldown,
                                            bool allowDirtStart) const {
    Throw best;
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
        const float sideSign = sideIndex == 0 ? 1.0f : -1.0f;
        for (size_t i = 0; i < levelCount; ++i) {
            const Throw t = ThrowTo(sight, pose, sideSign * levels[i], aimNow, aimSpeed, markerBase, latency,
                                    cooldown, allowDirtStart);
            if (t.valid && (!best.valid || t.score > best.score)) best = t;
        }
    }
    return best;
}

} // namespace game
