/*
 * Turns pointer positions and navigation buttons into handler calls on scene objects. Each pointer
 * id has one record in a map, which the down, move and up steps fill in and pass to the handlers.
 * The frame pump and direct callers take the same path: hit test, enter and exit, then press, drag
 * or release. Handlers may destroy objects, so targets are kept as Ref and read again after a
 * call. Selection is separate shared state: a press can clear it, and the navigation calls act on
 * it.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/ICancelHandler.h"
#include "platform/ui/IDeselectHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IInitializePotentialDragHandler.h"
#include "platform/ui/IMoveHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/ISelectHandler.h"
#include "platform/ui/ISubmitHandler.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {

EventSystem* current = nullptr;

GameObject* ParentOf(const GameObject* g) {
    const Transform* p = g->transform()->Parent();
    return p ? p->gameObject() : nullptr;
}

// A graphic that belongs to a locked control lets the pointer through.
bool PartOfLockedControl(const GameObject* object) {
    for (const GameObject* g = object; g; g = ParentOf(g)) {
        for (const auto& c : g->Components()) {
            auto* s = dynamic_cast<const Selectable*>(c.get());
            // The nearest active and enabled Selectable decides and ends the walk, so an
            // interactable control nested in a locked one still takes pointers.
            if (s && s->IsAlive() && s->IsActiveAndEnabled()) return !s->IsInteractable();
        }
    }
    return false;
}

} // namespace

EventSystem::EventSystem(World& w) : world(w) {
    current = this;
}

EventSystem::~EventSystem() {
    // Destroying an older system must not unregister a newer one that has replaced it.
    if (current == this) current = nullptr;
}

EventSystem* EventSystem::Current() {
    return current;
}

// Appends to out without clearing it. The scratch lists are members reused by every hit test, so
// nothing called inside these loops may start another one.
void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<Graphic*>& out) const {
    canvasScratch.clear();
    Canvas::CollectRootCanvases(world, canvasScratch);
    // Testing before decrementing keeps the unsigned index from wrapping: size 3 visits 2, 1, 0,
    // and an empty list visits nothing.
    for (size_t ci = canvasScratch.size(); ci-- > 0;) {
        graphicScratch.clear();
        canvasScratch[ci]->CollectGraphics(graphicScratch);
        for (size_t gi = graphicScratch.size(); gi-- > 0;) {
            Graphic* g = graphicScratch[gi];
            if (g->Raycast(screenPosition) && !PartOfLockedControl(g->gameObject())) out.push_back(g);
        }
    }
}

// Must keep the order and the filter of RaycastAll, so that its result is the first entry that one
// would add.
GameObject* EventSystem::Raycast(Vector2 screenPosition) const {
    canvasScratch.clear();
    Canvas::CollectRootCanvases(world, canvasScratch);
    for (size_t ci = canvasScratch.size(); ci-- > 0;) {
        graphicScratch.clear();
        canvasScratch[ci]->CollectGraphics(graphicScratch);
        for (size_t gi = graphicScratch.size(); gi-- > 0;) {
            Graphic* g = graphicScratch[gi];
            if (g->Raycast(screenPosition) && !PartOfLockedControl(g->gameObject())) return g->gameObject();
        }
    }
    return nullptr;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    // The address stays good while other pointers are added, because std::map does not move its
    // entries.
    return it == pointers.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    const PointerEventData* p = GetPointer(pointerId);
    return p && p->pressed;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = GetPointer(pointerId);
    return p && p->pointerEnter.Get() != nullptr;
}

PointerEventData& EventSystem::PointerFor(int pointerId) {
    auto [it, inserted] = pointers.try_emplace(pointerId);
    if (inserted) it->second.pointerId = pointerId;
    return it->second;
}

// Only pressed records count, and a pointer never blocks itself. If finger 1 drags a slider, the
// same question for finger 2 gives true, and for finger 1 false.
bool EventSystem::HeldByOther(const GameObject* object, int pointerId) const {
    if (!object) return false;
    for (const auto& [id, p] : pointers) {
        if (id == pointerId || !p.pressed) continue;
        if (p.pointerPress.Get() == object || p.pointerDrag.Get() == object) return true;
    }
    return false;
}

// Compares the old and new chains from the hit object up to the root and notifies only the
// difference. Going from button A to button B in the same panel, A gets exit and B gets enter,
// while the panel hears nothing. A null newEnter gives an empty chain, so everything hovered
// exits.
void EventSystem::HandleEnterExit(PointerEventData& p, GameObject* newEnter) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = newEnter; g; g = ParentOf(g)) chain.emplace_back(g);
    auto inChain = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& g) {
        return std::find(list.begin(), list.end(), g) != list.end();
    };
    // Copied before the overwrite. The record is updated before any handler runs, so a handler
    // that asks about this pointer sees the new state, and the loops work on local lists it cannot
    // change.
    const std::vector<Ref<GameObject>> old = p.hovered;
    p.hovered = chain;
    p.pointerEnter = newEnter;
    for (const Ref<GameObject>& g : old) {
        if (!g || inChain(chain, g)) continue;
        ExecuteEvents::Execute<IPointerExitHandler>(g.Get(),
                                                    [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    }
    // Outermost first, as the pointer comes in from outside.
    for (size_t i = chain.size(); i-- > 0;) {
        if (!chain[i] || inChain(old, chain[i])) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(chain[i].Get(),
                                                     [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
    }
}

// Only clears; it does not select the pressed object. Pressing a child of the selected object
// resolves to that same object and keeps the selection, while pressing empty space resolves to
// null and drops it.
void EventSystem::DeselectIfSelectionChanged(GameObject* pressed) {
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(pressed);
    if (handler != selected.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
    Canvas::ForceUpdateCanvases(world);
    PointerEventData& p = PointerFor(pointerId);
    // Has to run before the position is overwritten, since Release hit tests at the pointer's last
    // known position.
    if (p.pressed) Release(p, false); // a lost release; never leave a control held
    p.delta = {};
    p.position = position;
    p.pressPosition = position;
    GameObject* hit = Raycast(position);
    p.pointerCurrentRaycast = hit;
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    // Reset at each press, because the potential-drag handler below may switch it off for this
    // press only.
    p.useDragThreshold = true;

    DeselectIfSelectionChanged(hit);
    if (p.pointerEnter.Get() != hit || p.hovered.empty()) HandleEnterExit(p, hit);

    // Three outcomes: a free pointer-down handler is called and becomes the press target; with no
    // such handler the nearest click handler is used; a handler held by another pointer leaves no
    // press target, with no fallback to click.
    GameObject* press = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
    if (press && !HeldByOther(press, pointerId)) {
        ExecuteEvents::Execute<IPointerDownHandler>(press,
                                                    [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    } else if (!press) {
        press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
        if (HeldByOther(press, pointerId)) press = nullptr;
    } else {
        press = nullptr;
    }
    p.pointerPress = press;
    p.rawPointerPress = hit;

    // Looked up from the hit independently of the press target, so a button inside a draggable
    // panel can be pressed while the panel waits for the drag.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (HeldByOther(drag, pointerId)) drag = nullptr;
    p.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::ProcessMove(PointerEventData& p, Vector2 position) {
    // Must come before the position is replaced, or the delta would be zero.
    p.delta = position - p.position;
    p.position = position;
    GameObject* hit = Raycast(position);
    p.pointerCurrentRaycast = hit;
    if (p.pointerEnter.Get() != hit) HandleEnterExit(p, hit);
    ProcessDrag(p);
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    if (!p.pressed) return;
    GameObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    if (!p.dragging) {
        // Compared as squares to avoid a root. With 10 units and a scale of 2 the threshold is 20
        // pixels, so a move of (12, 16) gives 144 + 256 = 400 and just starts the drag.
        const float threshold = dragThreshold * Canvas::ScaleFactorOf(drag);
        const bool start = p.useDragThreshold
                               ? (p.position - p.pressPosition).SqrMagnitude() >= threshold * threshold
                               : p.delta.SqrMagnitude() > 0.0f;
        if (!start) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        p.eligibleForClick = false;
        GameObject* press = p.pointerPress.Get();
        if (press && press != drag) {
            // The drag belongs to another object: the press is over.
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            // Cleared so that Release does not send a second pointer-up. When press and drag are
            // the same object, the press stays and gets its pointer-up at release.
            p.pointerPress = nullptr;
            p.rawPointerPress = nullptr;
        }
    }
    // Read again because OnBeginDrag may have destroyed the object. The move that starts a drag
    // also delivers its first OnDrag.
    if (GameObject* target = p.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    Canvas::ForceUpdateCanvases(world);
    const bool known = pointers.count(pointerId) != 0;
    PointerEventData& p = PointerFor(pointerId);
    // A pointer seen for the first time starts here, so its first delta is zero and not a jump
    // from the default position.
    if (!known) p.position = position;
    ProcessMove(p, position);
}

void EventSystem::Release(PointerEventData& p, bool cancelled) {
    GameObject* press = p.pointerPress.Get();
    if (press)
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // Read again, as the pointer-up handler may have destroyed the target.
    press = p.pointerPress.Get();
    // Compares handlers, not graphics: going down on a button's label and up on its icon both
    // resolve to the button, so it is a click.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(Raycast(p.position));
    if (!cancelled && press && press == clickHandler && p.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    GameObject* drag = p.pointerDrag.Get();
    if (drag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Reset only after all handlers ran, so they still see the press. Dropping the targets frees
    // them for other pointers.
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
    Canvas::ForceUpdateCanvases(world);
    auto it = pointers.find(pointerId);
    if (it == pointers.end() || !it->second.pressed) {
        // A release nobody saw go down: only the position counts (a mouse hovering).
        if (pointerId == PointerEventData::kMousePointerId) PointerMove(pointerId, position);
        return;
    }
    PointerEventData& p = it->second;
    // Gives the drag target its last OnDrag and refreshes enter and exit before the release;
    // skipped if the pointer has not moved.
    if (!(position == p.position)) ProcessMove(p, position);
    Release(p, false);
    // A lifted touch hovers over nothing, while a mouse stays over its object.
    if (p.IsTouch()) HandleEnterExit(p, nullptr);
}

void EventSystem::PointerCancel(int pointerId) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    PointerEventData& p = it->second;
    if (p.pressed) Release(p, true);
    if (p.IsTouch()) HandleEnterExit(p, nullptr);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // A nested request is dropped, not queued. During OnDeselect the old object is still the
    // current selection; during OnSelect it is already the new one.
    if (selecting) return; // a select handler selecting again would recurse
    if (object == selected.Get()) return;
    selecting = true;
    if (GameObject* old = selected.Get())
        ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    selected = object;
    if (object) ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    selecting = false;
}

void EventSystem::Move(MoveDirection direction) {
    if (direction == MoveDirection::None) return;
    GameObject* target = selected.Get();
    // An inactive selection counts as none. This move is used up by selecting the first object and
    // does not travel on from it.
    if (!target || !target->ActiveInHierarchy()) {
        GameObject* first = firstSelected.Get();
        if (first && first->ActiveInHierarchy()) SetSelectedGameObject(first);
        return;
    }
    ExecuteEvents::Execute<IMoveHandler>(target, [&](IMoveHandler& h) { h.OnMove(direction); });
}

void EventSystem::Submit() {
    if (GameObject* target = selected.Get())
        ExecuteEvents::Execute<ISubmitHandler>(target, [](ISubmitHandler& h) { h.OnSubmit(); });
}

void EventSystem::Cancel() {
    if (GameObject* target = selected.Get())
        ExecuteEvents::Execute<ICancelHandler>(target, [](ICancelHandler& h) { h.OnCancel(); });
    // Raised even when nothing is selected.
    onCancel.Invoke();
}

void EventSystem::PumpNavigation() {
    if (Input::GetButtonDown("Submit")) Submit();
    if (Input::GetButtonDown("Cancel")) Cancel();

    static constexpr struct {
        const char* button;
        MoveDirection direction;
    } kMoves[] = {{"NavigateUp", MoveDirection::Up},
                  {"NavigateDown", MoveDirection::Down},
                  {"NavigateLeft", MoveDirection::Left},
                  {"NavigateRight", MoveDirection::Right}};
    // A new press replaces the held direction and restarts the delay. Table order settles ties: up
    // and left pressed in one frame moves up only.
    for (const auto& m : kMoves) {
        if (Input::GetButtonDown(m.button)) {
            heldDirection = m.direction;
            repeatTimer = navigationRepeatDelay;
            Move(m.direction);
            return;
        }
    }
    if (heldDirection == MoveDirection::None) return;
    const char* heldButton = nullptr;
    // Always finds a button, since the held direction is only ever set from this table or to None,
    // which returned above.
    for (const auto& m : kMoves)
        if (m.direction == heldDirection) heldButton = m.button;
    if (!Input::GetButton(heldButton)) {
        heldDirection = MoveDirection::None;
        return;
    }
    repeatTimer -= Time::UnscaledDeltaTime();
    if (repeatTimer <= 0.0f) {
        // Adding keeps the overshoot: at a rate of 0.1, a timer at -0.02 becomes 0.08. The floor
        // of 0.01 keeps a zero or negative rate from stalling the timer, and each frame makes at
        // most one repeat.
        repeatTimer += std::max(navigationRepeatRate, 0.01f);
        Move(heldDirection);
    }
}

void EventSystem::PumpEvents() {
    const auto& events = Input::State().FramePointerEvents();
    if (!events.empty()) {
        // A handler may feed the input state; work on this frame's list as it was.
        const std::vector<InputState::PointerEvent> frame = events;
        for (const InputState::PointerEvent& e : frame) {
            switch (e.kind) {
            case InputState::PointerEventKind::Down: PointerDown(e.pointerId, e.position); break;
            case InputState::PointerEventKind::Move: PointerMove(e.pointerId, e.position); break;
            case InputState::PointerEventKind::Up: PointerUp(e.pointerId, e.position); break;
            case InputState::PointerEventKind::Cancel: PointerCancel(e.pointerId); break;
            }
        }
    }
    // Runs after the pointers, so the buttons act on the selection that this frame's presses left.
    if (sendNavigationEvents) PumpNavigation();
}

} // namespace platform
