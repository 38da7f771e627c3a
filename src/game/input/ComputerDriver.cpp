#include "game/input/ComputerDriver.h"

#include <algorithm>
#include <cmath>

#include "game/camera/FollowRig.h"
#include "game/camera/SplitCamera.h"
#include "game/flow/GameManager.h"
#include "game/hook/RopeScript.h"
#include "game/hook/SwingDamping.h"
#include "game/hook/ThrowHook.h"
#include "game/input/KeyBoardInput.h"
#include "game/input/UIInput.h"
#include "game/race/Tracker.h"
#include "game/race/WrongWayDetector.h"
#include "game/ui/HUD.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"

namespace game {

using platform::Vector2;

namespace {
// Aim within this of the planned value counts as there (the keyboard's smallest step is finer).
constexpr float kAimTolerance = 0.05f;
// An action its sight does not show after this long (beyond its delay) is taken as lost.
constexpr float kAwaitLimit = 0.5f;
} // namespace

void ComputerDriver::Awake() {
    verticalAxis = "Vertical" + std::to_string(playerID);
    horizontalAxis = "Horizontal" + std::to_string(playerID);
    seenLine.Reserve(static_cast<size_t>(std::ceil(std::max(level.reactionDelay, 0.0f) * maxFrameRate)) + 2);
    swingPlanner.settings = planner;
    sight.cellSize = planner.groundCell;
    sight.Reserve(groundTableBits);
    // Its own stream: the run's seed and the player index, mixed so that neighbouring seeds differ.
    uint32_t x = seed * 2654435761u ^ (static_cast<uint32_t>(playerID) + 1u) * 2246822519u;
    x ^= x >> 15;
    x *= 2654435769u;
    x ^= x >> 13;
    randomState = x != 0 ? x : 1u;
}

void ComputerDriver::OnDisable() {
    platform::InputState& input = platform::Input::State();
    input.ClearAxisOverride(verticalAxis);
    input.ClearAxisOverride(horizontalAxis);
}

float ComputerDriver::NextUniform() {
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return static_cast<float>(randomState >> 8) / 16777216.0f;
}

size_t ComputerDriver::AimValues(float minAim, float maxAim, std::array<float, maxAimValues>& out) const {
    const float low = std::min(minAim + level.aimMargin, maxAim);
    size_t n = 0;
    if (level.aimLevels > 0) {
        n = std::min(static_cast<size_t>(level.aimLevels), maxAimValues);
        for (size_t i = 0; i < n; ++i)
            out[i] = n == 1 ? maxAim : low + (maxAim - low) * static_cast<float>(i) / static_cast<float>(n - 1);
        return n;
    }
    const float step = std::max(level.aimStep, 0.01f);
    for (float a = low; a <= maxAim + 1e-4f && n < maxAimValues; a += step) out[n++] = a;
    return n;
}

bool ComputerDriver::Bind() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager || !manager->IsInGame()) return false;
    const size_t k = static_cast<size_t>(playerID);
    if (playerID < 0 || k >= manager->curPlayerTrackers.size()) return false;
    Tracker* tracker = manager->curPlayerTrackers[k].Get();
    if (!tracker) return false;
    if (car.Get() != tracker->transform()) {
        platform::GameObject* object = tracker->gameObject();
        car = tracker->transform();
        engine = object->GetComponent<CarEngine>();
        hook = object->GetComponent<ThrowHook>();
        detector = object->GetComponent<FrictionDetection>();
        body = object->GetComponent<platform::Rigidbody2D>();
        damping = object->GetComponent<SwingDamping>();
        wrongWay = object->GetComponent<WrongWayDetector>();
        sight.detector = detector;
        sight.Forget();
    }
    // The views are laid out anew at every race build; the rig of a player may be another one.
    FollowRig* rig = k < manager->curCamerRigs.size() ? manager->curCamerRigs[k].Get() : nullptr;
    SplitCamera* split = rig ? rig->gameObject()->GetComponent<SplitCamera>() : nullptr;
    camera = split ? split->thisCamera.Get() : nullptr;
    HUD* hud = manager->hud.Get();
    keys = hud ? hud->keyBoardInput.Get() : nullptr;
    return engine && hook && detector && body && damping && camera && keys && UIInput::Instance;
}

void ComputerDriver::Look(Seen& seen) {
    seen.seenAt = platform::Time::GameTime();
    seen.racing = Bind();
    if (!seen.racing) return;
    platform::Transform* t = car.Get();
    seen.alive = !engine->hasExploded && t->gameObject()->ActiveInHierarchy();
    seen.view = ViewRect::OfCamera(*camera.Get(), platform::Canvas::ScreenSize());
    seen.position = t->Position().XY();
    const Vector2 heading = t->Right().XY();
    const float length = heading.Magnitude();
    seen.heading = length > 0.0f ? heading / length : Vector2{1.0f, 0.0f};
    seen.speed = Vector2::Dot(body->Velocity(), seen.heading);
    ThrowHook* h = hook.Get();
    seen.hookReady = h->isReloaded;
    seen.ropesOut = h->hasRopes;
    seen.hookPoint = seen.position;
    if (seen.ropesOut && !h->ropes.empty())
        if (RopeScript* rope = h->ropes[0].Get()) seen.hookPoint = rope->transform()->Position().XY();
    seen.aim = h->aimValue;
    sight.view = seen.view;
    seen.under = sight.Look(seen.position);
    seen.side = detector->curCarSideIndex;
    seen.wrongWay = wrongWay && wrongWay->IsWrongWay();
}

void ComputerDriver::Update() {
    const float now = platform::Time::GameTime();
    const float dt = platform::Time::DeltaTime();
    Look(current);
    vertical = 0.0f;
    horizontal = 0.0f;
    if (!current.racing) {
        ResetPlan();
        seenLine.Clear();
        acting = nullptr;
        Write();
        return;
    }
    if (dt <= 0.0f) { // paused: nothing moves, nothing is asked
        Write();
        return;
    }
    aimSpeed = keys->verticalMulti;
    platform::Rigidbody2D* b = body.Get();
    swingPlanner.handling.acceleration = b->Mass() > 0.0f ? engine->curAcceleration * dt / b->Mass() : 0.0f;
    swingPlanner.handling.drag = b->linearDrag;
    // A released car turns on only as long as its own (free) drag lets it, not the light drag of a
    // car on the rope.
    swingPlanner.handling.angularDrag = damping ? damping->freeAngularDrag : b->angularDrag;
    swingPlanner.handling.maxSpeed = engine->curMoveSpeedMax;
    // Its own trail: the road across its path, out to the road's edges, is the road it came along.
    {
        sight.view = current.view;
        const Vector2 across = SwingPlanner::Left(current.heading);
        for (int side = -1; side <= 1; side += 2)
            for (float o = 0.0f; o <= trailHalfWidth; o += planner.groundCell) {
                const Vector2 p = current.position + across * (o * static_cast<float>(side));
                if (sight.Look(p) != Ground::Road) break;
                sight.MarkDriven(p, now);
            }
        sight.trailFrom = now - trailMemory;
        sight.trailTo = now - trailFresh;
    }
    seenLine.Push(now, current);
    acting = seenLine.Delayed(now, level.reactionDelay);
    if (acting) Decide(*acting, now, dt);
    SteerAim(dt);
    Write();
}

void ComputerDriver::ResetPlan() {
    hasTarget = false;
    pending = Action::None;
    awaiting = Action::None;
    turningRound = false;
    inCorner = false;
    cornerThrows = 0;
}

void ComputerDriver::Decide(const Seen& seen, float now, float dt) {
    if (!seen.alive || !current.alive) {
        ResetPlan();
        return;
    }
    aimValueCount = AimValues(hook->minCrossHairDistance, UIInput::Instance->GetSliderMaxValue(), aimValues);
    if (seen.under != lastGround) {
        lastGround = seen.under;
        groundSince = now;
    }
    if (pending != Action::None) {
        if (now >= pendingAt) Emit(pending, now);
        return;
    }
    if (awaiting != Action::None) {
        const bool shown = awaiting == Action::Throw     ? seen.ropesOut
                           : awaiting == Action::Release ? !seen.ropesOut
                                                         : seen.side != awaitingSide;
        if (!shown && now < awaitingUntil) return;
        awaiting = Action::None;
    }
    sight.view = seen.view;
    SwingPlanner::Pose pose{seen.position, seen.heading, std::max(seen.speed, 0.0f)};
    const float lead = (now - seen.seenAt) * level.anticipation;
    const bool offRoad = seen.under != Ground::Road;
    if (DecideTurnRound(seen, now)) return;
    if (seen.ropesOut) {
        DecideSwing(seen, pose, now, lead, offRoad);
    } else {
        pose.position = pose.position + pose.heading * (pose.speed * lead);
        DecideCruise(seen, pose, now, dt, offRoad);
    }
}

bool ComputerDriver::DecideTurnRound(const Seen& seen, float now) {
    if (turningRound) {
        if (!seen.ropesOut) {
            // Thrown but not yet seen tied: wait; seen free again after letting go: done.
            if (now - hookUsedAt > level.reactionDelay + kAwaitLimit) turningRound = false;
            return turningRound;
        }
        hasTarget = false;
        if (now >= hookUsedAt + hook->cooldown && Vector2::Dot(seen.heading, turnRoundFrom) < -0.9f) {
            turningRound = false;
            Schedule(Action::Release, now);
        }
        return true;
    }
    if (!seen.wrongWay || seen.ropesOut || now < hookUsedAt + hook->cooldown || !current.hookReady ||
        aimValueCount == 0)
        return false;
    // The side with more room, and the aim that fits a half circle into it.
    const Vector2 left = SwingPlanner::Left(seen.heading);
    const float reach = aimValues[aimValueCount - 1] * 2.0f;
    const float roomLeft = swingPlanner.FreeRoad(sight, seen.position, left, reach, planner.sampleStep, false, false);
    const float roomRight =
        swingPlanner.FreeRoad(sight, seen.position, left * -1.0f, reach, planner.sampleStep, false, false);
    const float sign = roomLeft >= roomRight ? 1.0f : -1.0f;
    const float half = 0.5f * std::max(roomLeft, roomRight);
    float aim = aimValues[0];
    for (size_t i = 0; i < aimValueCount; ++i)
        if (aimValues[i] <= half) aim = aimValues[i];
    hasTarget = true;
    targetAim = sign * aim;
    if (std::fabs(current.aim - targetAim) > kAimTolerance) return true;
    turningRound = true;
    turnRoundFrom = seen.heading;
    Schedule(Action::Throw, now);
    return true;
}

void ComputerDriver::DecideSwing(const Seen& seen, const SwingPlanner::Pose& seenPose, float now, float lead,
                                 bool offRoad) {
    hasTarget = false;
    // It does not wait to see the hook ready (a delayed driver would see that late): it knows how
    // long ago it used the hook, as a player knows the reload's rhythm.
    if (now < hookUsedAt + hook->cooldown) return;
    const Vector2 centre = seen.hookPoint;
    const float radius = (seenPose.position - centre).Magnitude();
    const float turnSign = Vector2::Cross(seenPose.heading, centre - seenPose.position) >= 0.0f ? 1.0f : -1.0f;
    SwingPlanner::Pose pose = seenPose;
    if (radius > 0.1f)
        SwingPlanner::AlongSwing(seenPose, centre, turnSign, seenPose.speed * lead / radius, pose.position,
                                 pose.heading);
    const SwingPlanner::Swing swing = swingPlanner.WalkSwing(sight, pose, centre, turnSign, 0.0f, offRoad);
    const bool peak = !swing.valid || swing.bestScore <= swing.firstScore + planner.releaseSlack;
    const bool runsOff = swing.blocked && swing.walked * radius < pose.speed * planner.releaseWarning;
    if (peak || runsOff) Schedule(Action::Release, current.seenAt);
}

void ComputerDriver::DecideCruise(const Seen& seen, const SwingPlanner::Pose& pose, float now, float dt,
                                  bool offRoad) {
    // Far enough ahead to bring the aim from the middle to the slider's end before the road closes.
    const float maxAim = aimValueCount > 0 ? aimValues[aimValueCount - 1] : 0.0f;
    const float reach = planner.cornerReach + pose.speed * (aimSpeed > 0.0f ? maxAim / aimSpeed : 0.0f);
    const float free = swingPlanner.FreeRoad(sight, pose.position, pose.heading, reach, planner.sampleStep, true,
                                             offRoad);
    const bool closed = free < reach;
    // A corner lasts from the road closing ahead until it opens again, or until the car has left
    // the swing it made there by cornerSpan metres: the road that closes then is the next corner.
    const bool leftCorner =
        inCorner && cornerThrows > 0 && !seen.ropesOut &&
        (seen.position - releasedFrom).Magnitude() >= planner.cornerSpan;
    if (closed && (!inCorner || leftCorner)) {
        inCorner = true;
        cornerThrows = 0;
        ++cornersSeen;
    } else if (!closed && inCorner) {
        inCorner = false;
    }
    if (FlipPays(seen, now)) {
        Schedule(Action::Flip, now);
        return;
    }
    // The hook's reload is its own rhythm, known without looking; the aim moves only once it is done.
    if (now < hookUsedAt + hook->cooldown || !current.hookReady) return;
    if (!closed || (level.throwsPerCorner > 0 && cornerThrows >= level.throwsPerCorner)) {
        hasTarget = false;
        return;
    }
    if (now < nextPlanTime) return;
    nextPlanTime = now + level.planEvery;
    ThrowHook* h = hook.Get();
    Vector2 markerBase{};
    if (platform::Transform* base = h->crossHairOrigion.Get()) {
        const Vector2 d = base->Position().XY() - current.position;
        markerBase = {Vector2::Dot(d, current.heading), Vector2::Dot(d, SwingPlanner::Left(current.heading))};
    }
    // The earliest it can let go after a throw: the reload, its own lateness at worst and a frame.
    const float releaseAfter = h->cooldown + level.timingError + dt;
    const SwingPlanner::Throw best =
        swingPlanner.BestThrow(sight, pose, aimValues.data(), aimValueCount, current.aim, aimSpeed, markerBase, dt,
                               releaseAfter, offRoad);
    if (!best.valid) return;
    hasTarget = true;
    targetAim = best.aim;
    if (std::fabs(current.aim - best.aim) > kAimTolerance) return;
    // Now is the moment to throw when no throw a little further on (the car driving straight on
    // meanwhile, while the road lets it) would lead to a better road: the best release of a
    // corner's swing is worth most from the right point of its entry, and a throw made later
    // swings tighter or too late.
    float later = -1.0e9f;
    for (float ahead = planner.throwLookStep; ahead <= planner.throwLookAhead + 1e-4f;
         ahead += planner.throwLookStep) {
        const float run = pose.speed * ahead;
        if (swingPlanner.FreeRoad(sight, pose.position, pose.heading, run, planner.sampleStep, true, offRoad) <
            run - planner.sampleStep)
            break;
        SwingPlanner::Pose on = pose;
        on.position = pose.position + pose.heading * run;
        const SwingPlanner::Throw then = swingPlanner.BestThrow(sight, on, aimValues.data(), aimValueCount,
                                                                best.aim, aimSpeed, markerBase, dt, releaseAfter,
                                                                offRoad);
        if (then.valid) later = std::max(later, then.score);
    }
    const float stay = swingPlanner.ReleaseScore(sight, pose.position, pose.heading, offRoad);
    const bool worth = best.score + planner.throwSlack >= later && best.score > stay - planner.openRoad;
    if (worth) {
        Schedule(Action::Throw, now);
        ++cornerThrows;
        maxThrowsInOneCorner = std::max(maxThrowsInOneCorner, cornerThrows);
    }
}

bool ComputerDriver::FlipPays(const Seen& seen, float now) const {
    if (seen.ropesOut || seen.under == Ground::Unseen) return false;
    if (now - groundSince < level.flipSettle) return false;
    const FrictionDetection* d = detector.Get();
    const size_t count = d->availableCarSides.size();
    if (count < 2 || seen.side < 0 || static_cast<size_t>(seen.side) >= count) return false;
    const size_t next = (static_cast<size_t>(seen.side) + 1) % count;
    const CarSide* from = d->availableCarSides[static_cast<size_t>(seen.side)].get();
    const CarSide* to = d->availableCarSides[next].get();
    if (!from || !to) return false;
    const bool road = seen.under == Ground::Road;
    const float gripNow = road ? from->roadMulti : from->dirtMulti;
    const float gripNext = road ? to->roadMulti : to->dirtMulti;
    return gripNext >= gripNow + level.flipGain;
}

void ComputerDriver::Schedule(Action action, float now) {
    pending = action;
    pendingAt = now + NextUniform() * level.timingError;
    if (!(pendingAt > now)) Emit(action, now);
}

void ComputerDriver::Emit(Action action, float now) {
    pending = Action::None;
    horizontal = action == Action::Flip ? 1.0f : -1.0f;
    awaiting = action;
    awaitingUntil = now + level.reactionDelay + kAwaitLimit;
    awaitingSide = current.side;
    hasTarget = false;
    if (action != Action::Flip) hookUsedAt = now;
    if (action == Action::Throw) {
        ++throwsMade;
        lastThrowAim = current.aim;
    } else if (action == Action::Release) {
        ++releasesMade;
        releasedFrom = current.position;
    } else {
        ++flipsMade;
        groundSince = now;
    }
}

void ComputerDriver::SteerAim(float dt) {
    if (!hasTarget || pending != Action::None || !current.hookReady || aimSpeed <= 0.0f) return;
    const float step = aimSpeed * dt;
    float v = std::clamp((targetAim - current.aim) / step, -1.0f, 1.0f);
    if (std::fabs(v) <= keys->verticalTreshhold) v = 0.0f;
    vertical = v;
}

void ComputerDriver::Write() {
    platform::InputState& input = platform::Input::State();
    input.SetAxisOverride(verticalAxis, vertical);
    input.SetAxisOverride(horizontalAxis, horizontal);
}

} // namespace game
