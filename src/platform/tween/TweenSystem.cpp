/*
 * Steps tweens held in a vector of slots that callers address by index and generation. To and Path
 * fill a slot taken by Acquire and return its handle; the animation itself advances in AfterUpdate
 * when dt is positive. A float tween gives its slot back through Release when it finishes, while a
 * path motion loops until it is killed, its owner dies or Shutdown runs. Release raises the
 * generation, so handles from an earlier use stop matching.
 */
#include "platform/tween/TweenSystem.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace platform {

namespace {
TweenSystem* current = nullptr;
}

TweenSystem::TweenSystem() {
    slots.reserve(64);
    freeSlots.reserve(64);
    current = this;
}

TweenSystem::~TweenSystem() {
    // A newer system may have become current since; destroying an older one must leave that
    // registration in place.
    if (current == this) current = nullptr;
}

TweenSystem* TweenSystem::Current() {
    return current;
}

uint32_t TweenSystem::Acquire() {
    if (!freeSlots.empty()) {
        uint32_t i = freeSlots.back();
        freeSlots.pop_back();
        return i;
    }
    // This may move the whole vector, so callers take their Slot reference after Acquire returns.
    slots.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

void TweenSystem::Release(Slot& s) {
    s.active = false;
    s.getter = nullptr;
    s.setter = nullptr;
    s.onComplete = nullptr;
    s.target.Reset();
    ++s.generation;
    // Zero is skipped on wrap-around because it is the generation of a default TweenHandle.
    if (s.generation == 0) s.generation = 1;
    // The index is worked out from the address, so s must be an element of slots, not a copy.
    freeSlots.push_back(static_cast<uint32_t>(&s - slots.data()));
}

TweenHandle TweenSystem::To(const Object* owner, std::function<float()> getter,
                            std::function<void(float)> setter, float endValue, float duration,
                            Ease::Type ease, std::function<void()> onComplete) {
    uint32_t i = Acquire();
    Slot& s = slots[i];
    s.active = true;
    s.isPath = false;
    s.owned = owner != nullptr;
    s.owner = owner ? owner->GetHandle() : HandleTable::Handle{};
    s.elapsed = 0.0f;
    s.duration = duration;
    s.ease = ease;
    s.endValue = endValue;
    // The start value is read on the first step, not here, so changes made in between are picked
    // up.
    s.started = false;
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    s.onComplete = std::move(onComplete);
    return {i, s.generation};
}

TweenHandle TweenSystem::Path(Transform* target, const PathMotionDef& def) {
    // The lap duration is the divisor in AfterUpdate, so zero must not get through.
    if (!target || def.lapDuration <= 0.0f) return {};
    uint32_t i = Acquire();
    Slot& s = slots[i];
    s.active = true;
    s.isPath = true;
    s.owned = true;
    s.owner = target->GetHandle();
    s.target = target;
    s.elapsed = 0.0f;
    s.duration = def.lapDuration;
    s.ease = def.ease;
    std::vector<Vector3> points;
    points.reserve(def.waypoints.size() + 1);
    // Every ease starts at 0, which is waypoint 0, so the motion begins where the target stands.
    points.push_back(target->Position());
    points.insert(points.end(), def.waypoints.begin(), def.waypoints.end());
    s.spline.Build(points, def.type, true);
    s.lookAhead = def.lookAhead;
    s.lookAheadFraction = def.lookAheadFraction;
    // The axes as they are now: forward and up in world space.
    const Quaternion rot = target->Rotation();
    const Vector3 localForward = def.forwardAxis.Normalized();
    const Vector3 localUp = def.upAxis.Normalized();
    s.worldUp = rot.Rotate(localUp);
    // StepPath multiplies by this so that forwardAxis, rather than the axis LookRotation aims,
    // points along the path.
    s.axesToForward = Quaternion::LookRotation(localForward, localUp).Inverse();
    return {i, s.generation};
}

bool TweenSystem::IsActive(TweenHandle h) const {
    return h.Valid() && h.index < slots.size() && slots[h.index].active &&
           slots[h.index].generation == h.generation;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const Slot& s : slots)
        if (s.active) ++n;
    return n;
}

void TweenSystem::Kill(TweenHandle& h, bool complete) {
    if (!IsActive(h)) {
        h = {};
        return;
    }
    Slot& s = slots[h.index];
    h = {};
    // Path motions have no end value or callback, so for them complete makes no difference.
    if (complete && !s.isPath) {
        if (s.setter) s.setter(s.endValue);
        // Moved out because Release clears it. The slot is already free when the callback runs, so
        // a tween started there may reuse it.
        auto done = std::move(s.onComplete);
        Release(s);
        if (done) done();
        return;
    }
    Release(s);
}

void TweenSystem::StepPath(Slot& s, float fraction) {
    Transform* t = s.target.Get();
    if (!t) return;
    const Vector3 p = s.spline.Evaluate(fraction);
    t->SetPosition(p);
    if (!s.lookAhead) return;
    // The spline is closed, so looking past the end of a lap wraps: 0.9995 plus 0.001 samples
    // about 0.0005.
    Vector3 dir = s.spline.PointAhead(fraction, s.lookAheadFraction) - p;
    if (dir.SqrMagnitude() < 1e-12f) return;
    t->SetRotation(Quaternion::LookRotation(dir, s.worldUp) * s.axesToForward);
}

void TweenSystem::AfterUpdate(float dt) {
    if (dt <= 0.0f) return;
    // Slots appended by callbacks during this pass wait for the next update.
    const size_t count = slots.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& s = slots[i];
        if (!s.active) continue;
        if (s.owned && !HandleTable::IsAlive(s.owner)) {
            Release(s);
            continue;
        }
        if (s.isPath) {
            // Laps repeat for ever; each starts where the last ended (the start of the closed path).
            s.elapsed = std::fmod(s.elapsed + dt, s.duration);
            // The remainder carries over between laps: with a lap of 10, elapsed 9.9 plus dt 0.3
            // leaves 0.2, a fraction of 0.02.
            StepPath(s, Ease::Evaluate(s.ease, s.elapsed / s.duration));
            continue;
        }
        if (!s.started) {
            s.started = true;
            s.startValue = s.getter ? s.getter() : 0.0f;
        }
        s.elapsed += dt;
        // A duration of zero or less finishes on the first step.
        const float t = s.duration > 0.0f ? std::min(1.0f, s.elapsed / s.duration) : 1.0f;
        const float v = s.startValue + (s.endValue - s.startValue) * Ease::Evaluate(s.ease, t);
        if (s.setter) s.setter(v);
        if (t >= 1.0f && slots[i].active) {
            auto done = std::move(slots[i].onComplete);
            Release(slots[i]);
            if (done) done();
        }
    }
}

void TweenSystem::Shutdown() {
    // Neither setters nor completion callbacks run here.
    for (Slot& s : slots)
        if (s.active) Release(s);
}

} // namespace platform
