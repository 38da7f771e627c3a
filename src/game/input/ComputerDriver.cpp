#include "game/input/ComputerDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/camera/FollowRig.h"
#include "game/camera/SplitCamera.h"
#include "game/flow/GameManager.h"
#include "game/hook/RopeScript.h"
#include "game/hook/SwingDamping.h"
#include "game/hook/ThrowHook.h"
#include "game/input/KeyBoardInput.h"
#include "game/input/UIInput.h"
#include "game/race/Checkpoint.h"
#include "game/race/Tracker.h"
#include "game/race/WrongWayDetector.h"
#include "game/ui/HUD.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/core/Wiring.h"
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
    swingPlanner.settings.turnWeight = level.turnWeight; // how much a turn costs is the level's own
    swingPlanner.settings.wallTurnWeight = level.wallTurnWeight;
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
            out[i] =
                n == 1 ? maxAim : low + (maxAim - low) * static_cast<float>(i) / static_cast<float>(n - 1);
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
        this->tracker = tracker;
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
    // The other cars on its screen, and how they move (as a player sees them go).
    seen.otherCarCount = 0;
    GameManager* manager = GameManager::Instance.Get();
    for (size_t i = 0; i < manager->curPlayerTrackers.size(); ++i) {
        if (static_cast<int>(i) == playerID || seen.otherCarCount >= SwingPlanner::maxOtherCars) continue;
        const Tracker* other = manager->curPlayerTrackers[i].Get();
        if (!other || !other->gameObject()->ActiveInHierarchy()) continue;
        const Vector2 at = other->transform()->Position().XY();
        if (!seen.view.Contains(at)) continue;
        const platform::Rigidbody2D* otherBody = other->gameObject()->GetComponent<platform::Rigidbody2D>();
        if (!platform::Wiring::Require(otherBody, "ComputerDriver", "other car's Rigidbody2D")) continue;
        SwingPlanner::OtherCar& seenCar = seen.otherCars[seen.otherCarCount++];
        seenCar = {at, otherBody->Velocity(), false, at};
        // Its rope is on the screen too.
        if (const ThrowHook* otherHook = other->gameObject()->GetComponent<ThrowHook>())
            if (otherHook->hasRopes && !otherHook->ropes.empty())
                if (const RopeScript* rope = otherHook->ropes[0].Get()) {
                    seenCar.roped = true;
                    seenCar.hookPoint = rope->transform()->Position().XY();
                }
    }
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
    hold = Hold::Waiting;
    if (acting) Decide(*acting, now, dt);
    SteerAim(dt);
    Write();
    if (logChoices) {
        if (wasAlive && !current.alive) NoteBlowUp();
        wasAlive = current.alive;
        // The log's own look at the other cars (the driver's choices never read them here).
        if (GameManager* manager = GameManager::Instance.Get())
            for (size_t i = 0; i < manager->curPlayerTrackers.size(); ++i) {
                const Tracker* other = manager->curPlayerTrackers[i].Get();
                if (!other || static_cast<int>(i) == playerID) continue;
                const float d = (other->transform()->Position().XY() - current.position).Magnitude();
                if (d < logMeetDistance) lastMetAt = now;
            }
        const bool slow = current.alive && std::fabs(current.speed) < engine->minSpeed;
        if (slow && slowSince < 0.0f) {
            slowSince = now;
            holdFrames.fill(0);
            slowAt = current.position;
            slowUnder = current.under;
            sight.view = current.view;
            slowAhead = swingPlanner.FreeRoad(sight, current.position, current.heading, planner.openRoad,
                                              planner.sampleStep, true, current.under != Ground::Road);
            slowAfter = lastNote;
            slowAfterFor = now - lastNoteAt;
            slowMetAgo = now - lastMetAt;
            slowThrows = 0;
            Note("slow", "speed %.1f under %s ahead=%.1f", current.speed,
                 current.under == Ground::Road   ? "road"
                 : current.under == Ground::Dirt ? "dirt"
                                                 : "unseen",
                 slowAhead);
        } else if (!slow) {
            slowSince = -1.0f;
        }
        if (slow) ++holdFrames[static_cast<size_t>(hold)];
        ++cornerHolds[static_cast<size_t>(hold)];
    }
}

const char* ComputerDriver::HoldName(Hold h) {
    switch (h) {
    case Hold::Acting: return "acting";
    case Hold::Reload: return "reload";
    case Hold::Open: return "open";
    case Hold::Spent: return "spent";
    case Hold::NoThrow: return "nothrow";
    case Hold::Aiming: return "aiming";
    case Hold::Later: return "later";
    case Hold::NotWorth: return "notworth";
    case Hold::Flip: return "flip";
    case Hold::Swinging: return "swinging";
    case Hold::TurningRound: return "turninground";
    case Hold::Waiting: return "waiting";
    case Hold::Count: break;
    }
    return "?";
}

void ComputerDriver::Note(const char* what, const char* format, ...) const {
    if (!logChoices) return;
    const Tracker* t = tracker.Get();
    std::fprintf(stderr, "driver %d t=%.2f %s cp=%d>%d lap=%d pos=(%.1f,%.1f) hdg=%.0f ", playerID,
                 platform::Time::GameTime(), what, t ? t->lastCheckpointId : -1, t ? t->nextCheckPointId : -1,
                 t ? t->lapCount : -1, current.position.x, current.position.y,
                 std::atan2(current.heading.y, current.heading.x) * 57.2958f);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    if (std::strcmp(what, "slow") != 0 && std::strcmp(what, "blowup") != 0) {
        lastNote = what;
        lastNoteAt = platform::Time::GameTime();
    }
}

void ComputerDriver::NoteBlowUp() {
    const float now = platform::Time::GameTime();
    // The road the car saw ahead of it when it went slow is gone with the view; what it sees now
    // (the wreck's place) is what is left to tell.
    sight.view = current.view;
    const float ahead = swingPlanner.FreeRoad(sight, current.position, current.heading, planner.openRoad,
                                              planner.sampleStep, true, current.under != Ground::Road);
    float toNext = 0.0f;
    if (const Tracker* t = tracker.Get())
        if (const Checkpoint* c = t->nextCheckpoint.Get()) {
            const Vector2 d = c->GetThisPosition().XY() - current.position;
            toNext =
                std::atan2(Vector2::Cross(current.heading, d), Vector2::Dot(current.heading, d)) * 57.2958f;
        }
    char holds[256];
    int n = 0;
    for (size_t i = 0; i < holdFrames.size(); ++i)
        if (holdFrames[i] > 0 && n < static_cast<int>(sizeof holds) - 32)
            n += std::snprintf(holds + n, sizeof holds - static_cast<size_t>(n), "%s:%d ",
                               HoldName(static_cast<Hold>(i)), holdFrames[i]);
    holds[n] = 0;
    auto groundName = [](Ground g) {
        return g == Ground::Road ? "road" : g == Ground::Dirt ? "dirt" : "unseen";
    };
    Note("blowup",
         "slowAt=(%.1f,%.1f) slowUnder=%s slowAhead=%.1f slowAfter=%s:%.2f slowThrows=%d slowFor=%.2f "
         "under=%s ahead=%.1f toNextCp=%.0f inCorner=%d cornerThrows=%d ropes=%d sinceThrow=%.2f "
         "sinceRelease=%.2f slowMetAgo=%.2f holds=[%s]",
         slowAt.x, slowAt.y, groundName(slowUnder), slowAhead, slowAfter, slowAfterFor, slowThrows,
         slowSince >= 0.0f ? now - slowSince : -1.0f,
         current.under == Ground::Road   ? "road"
         : current.under == Ground::Dirt ? "dirt"
                                         : "unseen",
         ahead, toNext, inCorner ? 1 : 0, cornerThrows, current.ropesOut ? 1 : 0,
         throwAt >= 0.0f ? now - throwAt : -1.0f, releaseAt >= 0.0f ? now - releaseAt : -1.0f, slowMetAgo,
         holds);
}

void ComputerDriver::ResetPlan() {
    hasTarget = false;
    turnRoundAimChosen = false;
    turnedRound = false;
    pending = Action::None;
    awaiting = Action::None;
    turningRound = false;
    inCorner = false;
    cornerThrows = 0;
    stallSince = -1.0f;
    stallCounted = false;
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
        hold = Hold::Acting;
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
    {
        const float longSide = 2.0f * std::max(seen.view.halfWidth, seen.view.halfHeight);
        const float span = planner.wideView - planner.narrowView;
        const float wide = span > 0.0f ? std::clamp((longSide - planner.narrowView) / span, 0.0f, 1.0f)
                                       : (longSide >= planner.wideView ? 1.0f : 0.0f);
        swingPlanner.settings.unseenShare =
            planner.narrowUnseenShare + (planner.unseenShare - planner.narrowUnseenShare) * wide;
        // A wide view shows where the road goes; only a narrow one needs its walls' way to judge by.
        swingPlanner.settings.edgeTurnWeight = planner.edgeTurnWeight * (1.0f - wide);
    }
    swingPlanner.settings.dirtPace = level.flipCuts ? DirtPace() : 0.0f;
    SwingPlanner::Pose pose{seen.position, seen.heading, std::max(seen.speed, 0.0f)};
    const float lead = (now - seen.seenAt) * level.anticipation;
    // The other cars it saw then, foreseen from that moment as its own car is.
    pose.time = lead;
    swingPlanner.otherCarCount = seen.otherCarCount;
    swingPlanner.otherCars = seen.otherCars;
    const bool offRoad = seen.under != Ground::Road;
    if (DecideTurnRound(seen, now)) {
        hold = Hold::TurningRound;
        return;
    }
    if (seen.ropesOut) {
        hold = Hold::Swinging;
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
        // The heading it foresees for now: a tight turn round goes a long way round in the time
        // its sight lags.
        Vector2 heading = seen.heading;
        const float radius = (seen.position - seen.hookPoint).Magnitude();
        if (radius > 0.1f) {
            const float turnSign =
                Vector2::Cross(seen.heading, seen.hookPoint - seen.position) >= 0.0f ? 1.0f : -1.0f;
            const float lead = (now - seen.seenAt) * level.anticipation;
            Vector2 position;
            SwingPlanner::AlongSwing({seen.position, seen.heading, 0.0f}, seen.hookPoint, turnSign,
                                     std::max(seen.speed, 0.0f) * lead / radius, position, heading);
        }
        if (now >= hookUsedAt + hook->cooldown &&
            (Vector2::Dot(heading, turnRoundFrom) < -0.9f || RopeStalled(seen))) {
            turningRound = false;
            turnedRound = true;
            Schedule(Action::Release, now);
        }
        return true;
    }
    if (!seen.wrongWay) {
        turnRoundAimChosen = false;
        turnedRound = false;
    }
    // The sign stays up a while after the car points the right way again: one turn round per sign.
    if (!seen.wrongWay || turnedRound || seen.ropesOut || now < hookUsedAt + hook->cooldown ||
        !current.hookReady || aimValueCount == 0)
        return false;
    // The aim, once chosen, is held until the throw (chosen anew each frame it would chase the
    // room as it changes). It is the one whose half circle, walked on the ground it sees from
    // where the hook would land, stays longest on the road: room measured straight across misses
    // the road's bends and the way the car runs on while the marker moves.
    if (!turnRoundAimChosen) {
        const Vector2 markerBase = MarkerBase();
        SwingPlanner::Pose pose{seen.position, seen.heading, std::max(seen.speed, 0.0f)};
        const float lead = (now - seen.seenAt) * level.anticipation;
        pose.position = pose.position + pose.heading * (pose.speed * lead);
        const Vector2 left = SwingPlanner::Left(pose.heading);
        float bestWalk = -1.0f;
        const float halfTurn = 3.14159265f;
        for (int side = -1; side <= 1; side += 2)
            for (size_t i = 0; i < aimValueCount; ++i) {
                const float aim = static_cast<float>(side) * aimValues[i];
                const float travel = (aimSpeed > 0.0f ? std::fabs(aim - current.aim) / aimSpeed : 0.0f) +
                                     platform::Time::DeltaTime();
                SwingPlanner::Pose at = pose;
                at.position = pose.position + pose.heading * (pose.speed * travel);
                const Vector2 centre =
                    at.position + pose.heading * markerBase.x + left * (markerBase.y + aim);
                const float walked = std::min(
                    swingPlanner.WalkSwing(sight, at, centre, static_cast<float>(side), 0.0f, false).walked,
                    halfTurn);
                if (walked > bestWalk + 1e-3f) {
                    bestWalk = walked;
                    turnRoundAim = aim;
                }
            }
        turnRoundAimChosen = true;
    }
    const float aim = std::fabs(turnRoundAim);
    const float sign = turnRoundAim >= 0.0f ? 1.0f : -1.0f;
    hasTarget = true;
    targetAim = sign * aim;
    if (std::fabs(current.aim - targetAim) > kAimTolerance) return true;
    turningRound = true;
    turnRoundFrom = seen.heading;
    turnRoundAimChosen = false;
    Note("turnround", "aim=%.2f", targetAim);
    Schedule(Action::Throw, now);
    return true;
}

void ComputerDriver::DecideSwing(const Seen& seen, const SwingPlanner::Pose& seenPose, float now, float lead,
                                 bool offRoad) {
    hasTarget = false;
    // It does not wait to see the hook ready (a delayed driver would see that late): it knows how
    // long ago it used the hook, as a player knows the reload's rhythm.
    if (now < hookUsedAt + hook->cooldown) return;
    // The planner looks maxTurnDegrees round a swing; a car that has gone further round than that
    // is circling, and lets go.
    swingTurned += std::fabs(
        std::atan2(Vector2::Cross(swingHeading, seen.heading), Vector2::Dot(swingHeading, seen.heading)));
    swingHeading = seen.heading;
    if (swingTurned * 57.29578f >= planner.maxTurnDegrees) {
        Schedule(Action::Release, current.seenAt);
        return;
    }
    // A car held still by the rope (its nose in a wall, or pulled tight against the inside) goes
    // nowhere round the swing: it lets go, and is then a stalled car with a throw of its own.
    if (RopeStalled(seen)) {
        Schedule(Action::Release, current.seenAt);
        return;
    }
    // A car being pulled out of a stall has no speed yet for a swing to be foreseen from.
    if (thrownFromStall && seen.speed < planner.stallSpeed) return;
    const Vector2 centre = seen.hookPoint;
    const float radius = (seenPose.position - centre).Magnitude();
    const float turnSign =
        Vector2::Cross(seenPose.heading, centre - seenPose.position) >= 0.0f ? 1.0f : -1.0f;
    SwingPlanner::Pose pose = seenPose;
    if (radius > 0.1f)
        SwingPlanner::AlongSwing(seenPose, centre, turnSign, seenPose.speed * lead / radius, pose.position,
                                 pose.heading);
    const SwingPlanner::Swing swing = swingPlanner.WalkSwing(sight, pose, centre, turnSign, 0.0f, offRoad);
    const bool peak = !swing.valid || swing.bestScore <= swing.firstScore + planner.releaseSlack;
    const bool runsOff = swing.blocked && swing.walked * radius < pose.speed * planner.releaseWarning;
    lastSwing = swing;
    lastSwingRadius = radius;
    if (peak || runsOff) Schedule(Action::Release, current.seenAt);
}

void ComputerDriver::DecideCruise(const Seen& seen, const SwingPlanner::Pose& pose, float now, float dt,
                                  bool offRoad) {
    // Far enough ahead to bring the aim from the middle to the slider's end before the road closes.
    const float maxAim = aimValueCount > 0 ? aimValues[aimValueCount - 1] : 0.0f;
    const float reach = planner.cornerReach + pose.speed * (aimSpeed > 0.0f ? maxAim / aimSpeed : 0.0f);
    const float free =
        swingPlanner.FreeRoad(sight, pose.position, pose.heading, reach, planner.sampleStep, true, offRoad);
    // Dirt straight ahead with road beyond it is a way on for a level that crosses it flipped.
    float dirtFrom = -1.0f;
    bool crossing = false;
    if (free < reach && swingPlanner.CrossesDirt()) {
        const float across = swingPlanner.CrossingRoad(sight, pose.position, pose.heading,
                                                       reach + planner.dirtCrossing + planner.crossingLanding,
                                                       planner.sampleStep, offRoad, &dirtFrom);
        crossing = dirtFrom >= 0.0f && across >= reach;
    }
    const bool closed = free < reach && !crossing;
    if (crossing && !crossingAhead)
        Note("crossing", "dirtFrom=%.1f speed=%.1f side=%d", dirtFrom, pose.speed, seen.side);
    crossingAhead = crossing;
    // A corner is a place where the car must turn: the place where the road ahead ends. It begins
    // when the road closes ahead and lasts until the road opens again. Once thrown at, a corner is
    // done with; a road that then ends at another place (cornerSpan metres or more from this one:
    // the car left the swing pointing somewhere else, or came back onto the road from the dirt
    // strip) is the next corner. A car stalled against the road's end (slower than stallSpeed for
    // stallTime) is in a new situation too, and gets one throw to get out of it.
    const Vector2 roadEnd = pose.position + pose.heading * free;
    const bool elsewhere = inCorner && cornerThrows > 0 && !seen.ropesOut &&
                           (roadEnd - cornerPlace).Magnitude() >= planner.cornerSpan;
    if (seen.speed < planner.stallSpeed) {
        if (stallSince < 0.0f) stallSince = seen.seenAt;
    } else {
        stallSince = -1.0f;
        stallCounted = false;
    }
    const bool stalled = stallSince >= 0.0f && seen.seenAt - stallSince >= planner.stallTime && !stallCounted;
    if (closed && (!inCorner || elsewhere || stalled)) {
        inCorner = true;
        cornerThrows = 0;
        cornerPlace = roadEnd;
        if (stalled) stallCounted = true;
        ++cornersSeen;
        cornerAt = now;
        cornerHolds.fill(0);
        Note(stalled ? "stall" : "corner", "free=%.1f reach=%.1f speed=%.1f under=%s view=%.0fx%.0f", free,
             reach, pose.speed, offRoad ? "dirt" : "road", 2.0f * seen.view.halfWidth,
             2.0f * seen.view.halfHeight);
    } else if (!closed && inCorner) {
        inCorner = false;
    }
    // With the road closing ahead and a throw to be had, the rope comes first: a flip lets go of
    // nothing, but it costs the time the throw needed.
    const bool throwDue = closed && now >= hookUsedAt + hook->cooldown && current.hookReady &&
                          !(level.throwsPerCorner > 0 && cornerThrows >= level.throwsPerCorner);
    // On the way to a crossing it flips onto its dirt side in time, and holds it until the road.
    const bool flipForCrossing =
        crossing && !offRoad && dirtFrom <= pose.speed * level.flipAhead && CrossingFlipPays(seen, now);
    // On the crossing's dirt the flip comes first: there is no throw to make.
    const bool dirtFlip = offRoad && crossing && FlipPays(seen, now);
    if (flipForCrossing || dirtFlip || (!throwDue && !crossing && FlipPays(seen, now))) {
        hold = Hold::Flip;
        Schedule(Action::Flip, now);
        return;
    }
    // The hook's reload is its own rhythm, known without looking; the aim moves only once it is done.
    hold = Hold::Reload;
    if (now < hookUsedAt + hook->cooldown || !current.hookReady) return;
    if (!closed || (level.throwsPerCorner > 0 && cornerThrows >= level.throwsPerCorner)) {
        hold = closed ? Hold::Spent : Hold::Open;
        hasTarget = false;
        // With the road still open, it holds the aim ready on the side the road bends to far
        // ahead, as a player does: the aim's way to the throw is then short.
        if (!closed && aimValueCount > 0 && planner.preAim) {
            const float far = swingPlanner.FreeRoad(sight, pose.position, pose.heading, planner.openRoad,
                                                    planner.exitStep, false, offRoad);
            const Vector2 bend =
                pose.position + pose.heading * std::max(far - planner.sampleStep * 4.0f, 0.0f);
            const Vector2 left = SwingPlanner::Left(pose.heading);
            const float roomLeft =
                swingPlanner.FreeRoad(sight, bend, left, planner.openRoad, planner.exitStep, false, false);
            const float roomRight = swingPlanner.FreeRoad(sight, bend, left * -1.0f, planner.openRoad,
                                                          planner.exitStep, false, false);
            if (std::fabs(roomLeft - roomRight) >= planner.sideRoom) {
                hasTarget = true;
                targetAim = (roomLeft > roomRight ? 1.0f : -1.0f) * aimValues[aimValueCount / 2];
            }
        }
        return;
    }
    hold = Hold::Aiming;
    if (now < nextPlanTime) return;
    nextPlanTime = now + level.planEvery;
    ThrowHook* h = hook.Get();
    const Vector2 markerBase = MarkerBase();
    // The earliest it can let go after a throw: the reload, its own lateness at worst and a frame.
    const float releaseAfter = h->cooldown + level.timingError + dt;
    // A car crawling on the dirt (against a wall, or stuck in the strip) gets out on a long rope
    // toward the road: a short one only circles it on the dirt, its nose scraping the wall.
    const bool crawling = offRoad && seen.speed < planner.stallSpeed;
    const size_t firstAim = crawling && aimValueCount > 0 ? aimValueCount - 1 : 0;
    SwingPlanner::Throw best =
        swingPlanner.BestThrow(sight, pose, aimValues.data() + firstAim, aimValueCount - firstAim,
                               current.aim, aimSpeed, markerBase, dt, releaseAfter, offRoad);
    // A player who has picked a side and a length sticks to it while the corner comes up: a new
    // aim is taken only when it leads clearly further than the one the marker is on its way to
    // (else the aim chases two choices of nearly the same worth and arrives at neither).
    if (hasTarget && level.aimCommitSlack > 0.0f) {
        const SwingPlanner::Throw kept = swingPlanner.ThrowTo(sight, pose, targetAim, current.aim, aimSpeed,
                                                              markerBase, dt, releaseAfter, offRoad);
        // Once the marker is there, the length is chosen: the throw waits for its moment and no
        // other aim takes over (switching on arrival sent the marker back and forth across the
        // slider until the corner had gone by).
        const bool arrived = std::fabs(current.aim - targetAim) <= kAimTolerance;
        if (kept.valid && (!best.valid || arrived || kept.score + level.aimCommitSlack >= best.score))
            best = kept;
    }
    // A throw a little further on to another aim may lead clearly further than any throw now (a
    // short correction now would use up the hook just before the bend): the marker goes there
    // and the throw waits.
    if (level.laterAimSlack > 0.0f) {
        const SwingPlanner::Throw then =
            LaterThrow(pose, aimValues.data() + firstAim, aimValueCount - firstAim, markerBase, dt,
                       releaseAfter, offRoad);
        if (then.valid && (!best.valid || then.score > best.score + level.laterAimSlack)) {
            hasTarget = true;
            targetAim = then.aim;
            hold = Hold::Later;
            return;
        }
    }
    hold = Hold::NoThrow;
    if (!best.valid) return;
    hasTarget = true;
    targetAim = best.aim;
    hold = Hold::Aiming;
    if (std::fabs(current.aim - best.aim) > kAimTolerance) {
        // On its way the marker passes the other aims it chooses from: a throw there that is about
        // as good as the one it is going for goes now (the marker's way across costs the corner).
        const float passing = std::max(kAimTolerance, 0.5f * aimSpeed * dt + 1e-3f);
        bool atAim = false;
        for (size_t i = 0; i < aimValueCount && !atAim; ++i)
            atAim = std::fabs(std::fabs(current.aim) - aimValues[i]) <= passing;
        if (!atAim) return;
        const SwingPlanner::Throw here = swingPlanner.ThrowTo(sight, pose, current.aim, current.aim, aimSpeed,
                                                              markerBase, dt, releaseAfter, offRoad);
        if (!here.valid || here.score + planner.throwSlack < best.score) return;
        best = here;
    }
    // Now is the moment to throw when no throw to the same aim a little further on (the car
    // driving straight on meanwhile, while the road lets it) would lead to a better road (a later
    // throw to another aim would send the marker after it, and the marker chasing the best aim of
    // each moment reaches none while the car runs into the corner): the best release of a
    // corner's swing is worth most from the right point of its entry, and a throw made later
    // swings tighter or too late.
    float later = -1.0e9f;
    for (float ahead = planner.throwLookStep; ahead <= planner.throwLookAhead + 1e-4f;
         ahead += planner.throwLookStep) {
        SwingPlanner::Pose on;
        if (!StraightOn(pose, ahead, offRoad, on)) break;
        const SwingPlanner::Throw then = swingPlanner.ThrowTo(sight, on, best.aim, best.aim, aimSpeed,
                                                              markerBase, dt, releaseAfter, offRoad);
        if (then.valid) later = std::max(later, then.score);
    }
    const float stay = swingPlanner.ReleaseScore(sight, pose.position, pose.heading, offRoad);
    const bool worth = best.score + planner.throwSlack >= later && best.score > stay - planner.openRoad;
    hold = best.score + planner.throwSlack >= later ? Hold::NotWorth : Hold::Later;
    if (worth) {
        hold = Hold::Acting;
        Note("plan",
             "aim=%.2f score=%.1f turn=%.0f later=%.1f stay=%.1f speed=%.1f under=%s since=%.2f nothrow=%d "
             "aiming=%d later=%d",
             best.aim, best.score, best.turn * 57.2958f, later, stay, pose.speed, offRoad ? "dirt" : "road",
             now - cornerAt, cornerHolds[static_cast<size_t>(Hold::NoThrow)],
             cornerHolds[static_cast<size_t>(Hold::Aiming)],
             cornerHolds[static_cast<size_t>(Hold::Later)] +
                 cornerHolds[static_cast<size_t>(Hold::NotWorth)]);
        Schedule(Action::Throw, now);
        ++cornerThrows;
        maxThrowsInOneCorner = std::max(maxThrowsInOneCorner, cornerThrows);
    }
}

bool ComputerDriver::StraightOn(const SwingPlanner::Pose& pose, float ahead, bool offRoad,
                                SwingPlanner::Pose& on) const {
    const float run = pose.speed * ahead;
    if (swingPlanner.FreeRoad(sight, pose.position, pose.heading, run, planner.sampleStep, true, offRoad) <
        run - planner.sampleStep)
        return false;
    on = pose;
    on.position = pose.position + pose.heading * run;
    return true;
}

SwingPlanner::Throw ComputerDriver::LaterThrow(const SwingPlanner::Pose& pose, const float* levels,
                                               size_t levelCount, Vector2 markerBase, float latency,
                                               float releaseAfter, bool offRoad) const {
    SwingPlanner::Throw best;
    for (float ahead = planner.throwLookStep; ahead <= level.laterAimAhead + 1e-4f;
         ahead += planner.throwLookStep) {
        SwingPlanner::Pose on;
        if (!StraightOn(pose, ahead, offRoad, on)) break;
        on.time = pose.time + ahead;
        for (float sideSign : {1.0f, -1.0f})
            for (size_t i = 0; i < levelCount; ++i) {
                const float aim = sideSign * levels[i];
                // Meanwhile the marker is on its way there.
                const float moved = aimSpeed * ahead;
                const float aimThen = current.aim + std::clamp(aim - current.aim, -moved, moved);
                const SwingPlanner::Throw t = swingPlanner.ThrowTo(
                    sight, on, aim, aimThen, aimSpeed, markerBase, latency, releaseAfter, offRoad);
                if (t.valid && (!best.valid || t.score > best.score)) best = t;
            }
    }
    return best;
}

Vector2 ComputerDriver::MarkerBase() const {
    const platform::Transform* base = hook->crossHairOrigion.Get();
    if (!base) return {};
    const Vector2 d = base->Position().XY() - current.position;
    return {Vector2::Dot(d, current.heading), Vector2::Dot(d, SwingPlanner::Left(current.heading))};
}

bool ComputerDriver::RopeStalled(const Seen& seen) {
    // A rope thrown to pull a stalled car out needs a while before the car gathers speed on it.
    const float grace = thrownFromStall ? planner.stallPull : 0.0f;
    if (seen.speed >= planner.stallSpeed || seen.seenAt < hookUsedAt + grace) {
        ropeStallSince = -1.0f;
        return false;
    }
    if (ropeStallSince < 0.0f) ropeStallSince = seen.seenAt;
    return seen.seenAt - ropeStallSince >= planner.stallTime;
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

float ComputerDriver::DirtPace() const {
    const FrictionDetection* d = detector.Get();
    float road = 0.0f, dirt = 0.0f;
    for (const std::shared_ptr<const CarSide>& side : d->availableCarSides)
        if (side) {
            road = std::max(road, side->roadMulti);
            dirt = std::max(dirt, side->dirtMulti);
        }
    return road > 0.0f ? dirt / road : 0.0f;
}

bool ComputerDriver::CrossingFlipPays(const Seen& seen, float now) const {
    if (seen.ropesOut || now - groundSince < level.flipSettle) return false;
    const FrictionDetection* d = detector.Get();
    const size_t count = d->availableCarSides.size();
    if (count < 2 || seen.side < 0 || static_cast<size_t>(seen.side) >= count) return false;
    const CarSide* from = d->availableCarSides[static_cast<size_t>(seen.side)].get();
    const CarSide* to = d->availableCarSides[(static_cast<size_t>(seen.side) + 1) % count].get();
    return from && to && to->dirtMulti >= from->dirtMulti + level.flipGain;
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
        throwAt = now;
        throwHeading = current.heading;
        swingTurned = 0.0f;
        swingHeading = current.heading;
        ropeStallSince = -1.0f;
        thrownFromStall = current.speed < planner.stallSpeed;
        if (slowSince >= 0.0f) ++slowThrows;
        Note("throw", "aim=%.2f speed=%.1f", current.aim, current.speed);
    } else if (action == Action::Release) {
        ++releasesMade;
        // Still stuck once let go is a stall of its own, with a throw of its own.
        stallSince = -1.0f;
        stallCounted = false;
        releasedFrom = current.position;
        releaseAt = now;
        if (logChoices) {
            sight.view = current.view;
            const float ahead =
                swingPlanner.FreeRoad(sight, current.position, current.heading, planner.openRoad,
                                      planner.sampleStep, true, current.under != Ground::Road);
            float toNext = 0.0f;
            if (const Tracker* t = tracker.Get())
                if (const Checkpoint* c = t->nextCheckpoint.Get()) {
                    const Vector2 d = c->GetThisPosition().XY() - current.position;
                    toNext =
                        std::atan2(Vector2::Cross(current.heading, d), Vector2::Dot(current.heading, d)) *
                        57.2958f;
                }
            const float turned = std::atan2(Vector2::Cross(throwHeading, current.heading),
                                            Vector2::Dot(throwHeading, current.heading)) *
                                 57.2958f;
            Note("release",
                 "afterThrow=%.2f turned=%.0f ahead=%.1f toNextCp=%.0f speed=%.1f swing: radius=%.1f "
                 "first=%.1f "
                 "best=%.1f bestTurn=%.0f walked=%.0f blocked=%d",
                 now - throwAt, turned, ahead, toNext, current.speed, lastSwingRadius, lastSwing.firstScore,
                 lastSwing.bestScore, lastSwing.bestTurn * 57.2958f, lastSwing.walked * 57.2958f,
                 lastSwing.blocked ? 1 : 0);
        }
    } else {
        ++flipsMade;
        groundSince = now;
        Note("flip", "to side %d", (current.side + 1));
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
