// ExecuteEvents: delivers UI notifications to the components of an object through the handler
// interfaces they implement (IPointerDownHandler, IDragHandler, ...). Every active and enabled
// component of the object that implements the interface is called, in component order, so a
// game component placed next to a control hears the same pointer-up and end-of-drag as the control.
// Delivery works on a snapshot of the components: a handler may add, disable or destroy components
// or the object itself; components that died or were disabled meanwhile are skipped.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

class ExecuteEvents {
public:
    // Whether an active and enabled component of the object implements H.
    template <typename H> static bool CanHandle(const GameObject* object) {
        if (!object || !object->IsAlive() || !object->ActiveInHierarchy()) return false;
        for (const auto& c : object->Components())
            if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }

    // The object itself or its nearest ancestor that can handle H, or null.
    template <typename H> static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* g = start; g;) {
            if (CanHandle<H>(g)) return g;
            Transform* parent = g->transform()->Parent();
            g = parent ? parent->gameObject() : nullptr;
        }
        return nullptr;
    }

    // Calls call(H&) on every handler of the object; returns whether there was one.
    template <typename H, typename F> static bool Execute(GameObject* target, F&& call) {
        if (!target || !target->IsAlive() || !target->ActiveInHierarchy()) return false;
        std::vector<Ref<Component>> found;
        for (const auto& c : target->Components())
            if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                found.emplace_back(c.get());
        for (const Ref<Component>& r : found) {
            Component* c = r.Get();
            if (!c || !c->IsActiveAndEnabled() || !c->gameObject()->ActiveInHierarchy()) continue;
            call(*dynamic_cast<H*>(c));
        }
        return !found.empty();
    }

    // Execute on the first object from start upwards that handles H; returns that object or null.
    template <typename H, typename F> static GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
        GameObject* handler = GetEventHandler<H>(start);
        if (handler) Execute<H>(handler, call);
        return handler;
    }
};

} // namespace platform
