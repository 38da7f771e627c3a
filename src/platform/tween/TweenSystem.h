// Tweens: float values animated on game time (they stand still while the time scale is 0) with an
// ease, completion callbacks and stopping without completing; and path motions that move a
// transform round a closed spline, lap after lap, optionally turning it along the path.
// Tweens live in fixed slots reused after they end, so starting one during play does not allocate
// once the slots are warm (callbacks should capture at most two pointers to stay in std::function's
// small buffer). A tween bound to an owner object ends silently when the owner dies.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/PathSpline.h"

namespace platform {

class Transform;

struct TweenHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool Valid() const { return index != UINT32_MAX; }
};

struct PathMotionDef {
    std::vector<Vector3> waypoints; // the path starts at the target's position, then these, closed
    PathSpline::Type type = PathSpline::Type::CatmullRom;
    float lapDuration = 10.0f;
    Ease::Type ease = Ease::Type::InOutSine; // over each lap
    bool lookAhead = false;
    float lookAheadFraction = 0.001f;
    Vector3 forwardAxis{0, -1, 0}; // local axes (as they are when the motion starts)
    Vector3 upAxis{0, 0, 1};
};

class TweenSystem : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    static TweenSystem* Current();

    TweenHandle To(const Object* owner, std::function<float()> getter, std::function<void(float)> setter,
                   float endValue, float duration, Ease::Type ease, std::function<void()> onComplete = {});
    TweenHandle Path(Transform* target, const PathMotionDef& def);

    // Stops where it is; with complete the value jumps to its end and the completion callback runs.
    void Kill(TweenHandle& handle, bool complete = false);
    bool IsActive(TweenHandle handle) const;
    size_t ActiveCount() const;

    void AfterUpdate(float dt) override;
    void Shutdown() override;

private:
    struct Slot {
        uint32_t generation = 1;
        bool active = false;
        bool isPath = false;
        HandleTable::Handle owner{};
        bool owned = false;
        float elapsed = 0.0f;
        float duration = 0.0f;
        Ease::Type ease = Ease::Type::Linear;
        float startValue = 0.0f;
        float endValue = 0.0f;
        bool started = false;
        std::function<float()> getter;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
        // Path motion.
        Ref<Transform> target;
        PathSpline spline;
        bool lookAhead = false;
        float lookAheadFraction = 0.001f;
        Quaternion axesToForward; // inverse of LookRotation(forwardAxis, upAxis)
        Vector3 worldUp{0, 0, 1};
    };
    uint32_t Acquire();
    void Release(Slot& s);
    void StepPath(Slot& s, float fraction);

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    int depth = 0;
};

} // namespace platform
