#include "game/camera/CameraLookAhead.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "game/camera/FollowRig.h"
#include "game/hook/ThrowHook.h"
#include "game/race/GameConstants.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Vector3;

void CameraLookAhead::OnEnable() {
    // A new race must not start with the last race's view.
    lookedAtTarget = nullptr;
}

float CameraLookAhead::ViewAspect() const {
    const platform::Camera* camera = thisCamera.Get();
    if (!camera) return def.referenceAspect;
    // The screen drawn to; a run that draws nothing lays its screen pieces out, and its computer
    // drivers see, in the canvas's screen, so the view takes its shape from that too.
    const platform::Renderer* renderer = platform::Renderer::Current();
    const platform::Vector2 screen =
        renderer && renderer->Width() > 0 && renderer->Height() > 0
            ? platform::Vector2{static_cast<float>(renderer->Width()), static_cast<float>(renderer->Height())}
            : platform::Canvas::ScreenSize();
    const float width = camera->rect.width * screen.x;
    const float height = camera->rect.height * screen.y;
    return width > 0.0f && height > 0.0f ? width / height : def.referenceAspect;
}

float CameraLookAhead::ExpectedRigLead(Vector3 unitHeading, float speed) const {
    const FollowRig* rig = followRig.Get();
    if (!rig) return 0.0f;
    // The rig rests where the target sits on the edge of its dead zone; along the heading that
    // edge is this far from the rig.
    constexpr float kFar = std::numeric_limits<float>::max();
    const float ax = std::fabs(unitHeading.x), ay = std::fabs(unitHeading.y);
    const float edgeX = ax > 1e-6f ? std::fabs(rig->boundX) / ax : kFar;
    const float edgeY = ay > 1e-6f ? std::fabs(rig->boundY) / ay : kFar;
    const float edge = std::min(edgeX, edgeY);
    if (!(speed > 0.0f) || edge == kFar) return edge == kFar ? 0.0f : edge;
    // A critically damped step trails a steady motion by speed x smoothing time, and the rig's
    // smoothing time is smoothSpeed / distance: lead = edge + speed * smoothSpeed / lead.
    const float s = std::max(rig->smoothSpeed, 0.0f);
    const float lead = 0.5f * (edge + std::sqrt(edge * edge + 4.0f * speed * s));
    if (lead > 0.0f && s / lead <= rig->smoothSpeedMax) return lead;
    return edge + speed * rig->smoothSpeedMax;
}

Vector3 CameraLookAhead::GoalOffset(Vector3 unitHeading, float speed) const {
    const float ahead = speed * def.aheadSeconds + def.carHalfLength + def.aheadMargin;
    const float behind = def.carHalfLength + def.behindMargin;
    const float along = 0.5f * (ahead - behind) + ExpectedRigLead(unitHeading, speed);
    return {unitHeading.x * along, unitHeading.y * along, 0.0f};
}

float CameraLookAhead::GoalOrthographicSize(float speed, float aspect) const {
    const float ahead = speed * def.aheadSeconds + def.carHalfLength + def.aheadMargin;
    const float behind = def.carHalfLength + def.behindMargin;
    const float shortHalf = std::max(def.minHalfExtent, 0.5f * (ahead + behind) + def.followAllowance);
    // The orthographic size is half the height; in a view taller than wide the width is shorter.
    const float fitted = aspect >= 1.0f || !(aspect > 0.0f) ? shortHalf : shortHalf / aspect;
    return std::max(fitted, LongSideMatchedSize(shortHalf, aspect));
}

float CameraLookAhead::LongSideMatchedSize(float shortHalf, float aspect) const {
    // A referenceAspect view whose shorter half-side is shortHalf reaches shortHalf x reference
    // (landscape or portrait alike) from its centre along its longer side; a view of this aspect and
    // orthographic size s reaches s x aspect along its width and s along its height.
    const float reference = def.referenceAspect >= 1.0f ? def.referenceAspect : 1.0f / def.referenceAspect;
    if (!(aspect > 0.0f) || !(def.longSideShare > 0.0f)) return 0.0f;
    return def.longSideShare * shortHalf * reference / std::max(aspect, 1.0f);
}

float CameraLookAhead::SwingOrthographicSize(float radius, float aspect) const {
    const float shortHalf = std::max(def.minHalfExtent, radius + def.carHalfLength + def.behindMargin);
    return aspect >= 1.0f || !(aspect > 0.0f) ? shortHalf : shortHalf / aspect;
}

namespace {

constexpr int kMaxPieces = 16; // more pieces than a player's controls and HUD boxes ever have

bool Inside(const platform::Rectangle& r, float x, float y) {
    return x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height;
}

} // namespace

int CameraLookAhead::PieceRects(platform::Rectangle* out, int capacity) const {
    const platform::Camera* camera = thisCamera.Get();
    if (!camera || keepClearOf.empty()) return 0;
    // Screen pieces are placed in the canvas's screen, y up from the lower-left corner, as the
    // camera's rectangle is.
    const platform::Vector2 screen = platform::Canvas::ScreenSize();
    const float viewX = camera->rect.x * screen.x, viewY = camera->rect.y * screen.y;
    const float viewW = camera->rect.width * screen.x, viewH = camera->rect.height * screen.y;
    if (!(viewW > 0.0f) || !(viewH > 0.0f)) return 0;
    const float unit = 0.5f * viewH;
    const float centreX = viewX + 0.5f * viewW, centreY = viewY + 0.5f * viewH;
    int count = 0;
    for (const auto& ref : keepClearOf) {
        const platform::RectTransform* rt = ref.Get();
        if (!rt || !rt->gameObject()->ActiveInHierarchy() || count >= capacity) continue;
        const platform::Rectangle r = rt->ScreenRect();
        if (!(r.width > 0.0f) || !(r.height > 0.0f)) continue;
        out[count++] = {(r.x - centreX) / unit, (r.y - centreY) / unit, r.width / unit, r.height / unit};
    }
    return count;
}

Vector3 CameraLookAhead::ClearShift(Vector3 carOffset, float size, float aspect) const {
    std::array<platform::Rectangle, kMaxPieces> pieces;
    const int count = PieceRects(pieces.data(), kMaxPieces);
    if (count == 0 || !(size > 0.0f)) return {};
    const float halfWidth = aspect > 0.0f ? aspect : def.referenceAspect;
    const float pad = (def.carHalfLength + def.clearMargin) / size;
    for (int k = 0; k < count; ++k) {
        platform::Rectangle& r = pieces[static_cast<size_t>(k)];
        r = {r.x - pad, r.y - pad, r.width + 2.0f * pad, r.height + 2.0f * pad};
    }
    const auto blocked = [&](float x, float y) {
        for (int k = 0; k < count; ++k)
            if (Inside(pieces[static_cast<size_t>(k)], x, y)) return k;
        return -1;
    };
    const auto inView = [&](float x, float y) {
        return std::fabs(x) <= halfWidth - pad && std::fabs(y) <= 1.0f - pad;
    };
    // The car in view units; step out of the piece it is under by its nearest free side, a few
    // times over for pieces that touch.
    float x = carOffset.x / size, y = carOffset.y / size;
    const float startX = x, startY = y;
    for (int step = 0; step < 4; ++step) {
        const int hit = blocked(x, y);
        if (hit < 0) return {(x - startX) * size, (y - startY) * size, 0.0f};
        const platform::Rectangle& r = pieces[static_cast<size_t>(hit)];
        constexpr float kOver = 1e-4f;
        const float exits[4][2] = {
            {r.x - kOver, y}, {r.x + r.width + kOver, y}, {x, r.y - kOver}, {x, r.y + r.height + kOver}};
        float best = std::numeric_limits<float>::max();
        int bestExit = -1;
        for (int e = 0; e < 4; ++e) {
            const float ex = exits[e][0], ey = exits[e][1];
            if (!inView(ex, ey)) continue;
            // A way out into another piece counts its further step too, roughly: prefer free ones.
            const float cost = std::hypot(ex - x, ey - y) + (blocked(ex, ey) >= 0 ? 1.0f : 0.0f);
            if (cost < best) {
                best = cost;
                bestExit = e;
            }
        }
        if (bestExit < 0) return {};
        x = exits[bestExit][0];
        y = exits[bestExit][1];
    }
    return blocked(x, y) < 0 ? Vector3{(x - startX) * size, (y - startY) * size, 0.0f} : Vector3{};
}

void CameraLookAhead::ClearGoal(Vector3 carOffset, Vector3 unitHeading, float ahead, float behind,
                                float aspect, Vector3& goalOffset, float& goalSize) const {
    if (keepClearOf.empty()) return;
    const float halfWidth = aspect > 0.0f ? aspect : def.referenceAspect;
    const float startSize = goalSize;
    constexpr int kSteps = 8;
    for (int step = 0; step <= kSteps; ++step) {
        const float size = startSize * (1.0f + (def.maxClearZoom - 1.0f) * static_cast<float>(step) / kSteps);
        const Vector3 shift = ClearShift(carOffset, size, aspect);
        // The view's centre moves by -shift, so the car, and the road ahead of and behind it, move
        // by +shift in the view.
        const Vector3 car = carOffset + shift;
        const auto fits = [&](float along) {
            const float x = (car.x + unitHeading.x * along) / size,
                        y = (car.y + unitHeading.y * along) / size;
            return std::fabs(x) <= halfWidth && std::fabs(y) <= 1.0f;
        };
        if ((fits(ahead) && fits(-behind)) || step == kSteps) {
            goalOffset = goalOffset - shift;
            goalSize = size;
            return;
        }
    }
}

void CameraLookAhead::LookAt(platform::Transform* target) {
    lookedAtTarget = target;
    platform::GameObject* car = target->gameObject();
    targetBody = car->GetComponent<platform::Rigidbody2D>();
    targetRespawnTimer = car->GetComponent<RespawnTimer>();
    targetHook = car->GetComponent<ThrowHook>();
    lastTargetPosition = target->Position();
    isHolding = false;
    targetWasDead = false;
    lookOffsetVelocity = GameConstants::zeroVector;
    orthographicSizeVelocity = GameConstants::zeroVector;
    // The first frame of a race takes the goal at once: the race must not open with a zoom.
    orthographicSize = -1.0f;
}

void CameraLookAhead::LateUpdate() {
    FollowRig* rig = followRig.Get();
    platform::Camera* camera = thisCamera.Get();
    if (!rig || !camera || !rig->inRaceTrack) return;
    platform::Transform* target = rig->TargetPlayer();
    platform::Transform* rigTransform = rig->ThisTransform();
    if (!target || !rigTransform) return;
    const bool snap = target != lookedAtTarget.Get();
    if (snap) LookAt(target);
    const float dt = platform::Time::DeltaTime();

    const platform::Rigidbody2D* body = targetBody.Get();
    const platform::Vector2 velocity = body ? body->Velocity() : platform::Vector2{};
    const float speed = velocity.Magnitude();
    if (speed >= def.headingMinSpeed) {
        heading = {velocity.x / speed, velocity.y / speed, 0.0f};
    } else {
        const Vector3 facing = target->Right();
        const float length = std::hypot(facing.x, facing.y);
        if (length > 1e-6f) heading = {facing.x / length, facing.y / length, 0.0f};
    }

    const float aspect = ViewAspect();
    const Vector3 rigPosition = rigTransform->Position();
    const Vector3 targetPosition = target->Position();
    Vector3 goalOffset = GoalOffset(heading, speed);
    float goalSize = GoalOrthographicSize(speed, aspect);
    float ahead = speed * def.aheadSeconds + def.carHalfLength + def.aheadMargin;
    const float behind = def.carHalfLength + def.behindMargin;
    // On the rope the view goes to the hook: the whole swing, and the road it leads onto, is round it.
    const ThrowHook* hook = targetHook.Get();
    const RopeScript* rope = hook && hook->hasRopes && !hook->ropes.empty() ? hook->ropes[0].Get() : nullptr;
    if (rope) {
        const Vector3 centre = rope->transform()->Position();
        const float radius = std::hypot(targetPosition.x - centre.x, targetPosition.y - centre.y);
        goalOffset = {centre.x - rigPosition.x, centre.y - rigPosition.y, 0.0f};
        goalSize = std::max(goalSize, SwingOrthographicSize(radius, aspect));
        ahead = behind;
    }
    ClearGoal(targetPosition - (rigPosition + goalOffset), heading, ahead, behind, aspect, goalOffset,
              goalSize);
    if (snap || orthographicSize < 0.0f) {
        lookOffset = goalOffset;
        orthographicSize = goalSize;
    } else {
        lookOffset =
            FollowRig::SmoothDamp(lookOffset, goalOffset, lookOffsetVelocity, def.offsetSmoothTime, dt);
        orthographicSize = FollowRig::SmoothDamp({orthographicSize, 0.0f, 0.0f}, {goalSize, 0.0f, 0.0f},
                                                 orthographicSizeVelocity, def.zoomSmoothTime, dt)
                               .x;
    }
    camera->orthographicSize = orthographicSize;

    // The tracker has already put a car that died this frame on its respawn point, so the wreck is
    // where the car was in the previous frame (a dying car crawls: it died of being too slow).
    const RespawnTimer* timer = targetRespawnTimer.Get();
    const bool dead = timer && timer->isRespawning;
    if (dead && !targetWasDead) {
        isHolding = true;
        holdClock = 0.0f;
        holdPosition = lastTargetPosition;
    }
    targetWasDead = dead;
    lastTargetPosition = targetPosition;

    platform::Transform* view = camera->transform();
    Vector3 place = rigPosition + lookOffset;
    // The eased view may lag the goal's slide: move it the rest of the way at once.
    if (!isHolding) place = place - ClearShift(targetPosition - place, orthographicSize, aspect);
    if (isHolding) {
        holdClock += dt;
        const float glide =
            def.deathGlideTime > 0.0f ? (holdClock - def.deathHoldTime) / def.deathGlideTime : 1.0f;
        if (holdClock < def.deathHoldTime) {
            place = holdPosition;
        } else if (glide < 1.0f) {
            const float eased = glide * glide * (3.0f - 2.0f * glide);
            place = Vector3::Lerp(holdPosition, place, eased);
        } else {
            isHolding = false;
        }
    }
    view->SetPosition({place.x, place.y, view->Position().z});
}

} // namespace game
