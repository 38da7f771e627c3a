// EventSystem: turns pointers and navigation into UI notifications. It is an engine system: at the
// start of each frame (PumpEvents) it takes the mouse and touch events that the input layer
// collected for the frame, and the navigation buttons, and delivers them. Code and tests can also
// call PointerDown / PointerMove / PointerUp / PointerCancel and Move / Submit / Cancel directly;
// those are handled at once.
//
// Hit testing: the object of the topmost graphic under the point that is a raycast target, active
// and enabled, not under a canvas group that lets pointers through, and not part of a
// non-interactable control. Root canvases are tried from the highest sorting order down (the
// later-created first among equals); inside a canvas, what is drawn later (later siblings,
// children over parents) is on top.
//
// One pointer's life:
//  - down: enter notifications for the hit object and its parents; the nearest object (from the hit
//    upwards) handling pointer-down gets OnPointerDown and becomes the press target (failing that,
//    the nearest handling click); the nearest handling drag becomes the drag target and gets
//    OnInitializePotentialDrag;
//  - move: enter/exit as the pointer crosses objects; once it has moved dragThreshold canvas units
//    (scaled to pixels by the drag target's canvas) from where it went down, the drag target gets
//    OnBeginDrag, then OnDrag at every move until release, wherever the pointer is (capture). If
//    the press target is another object it gets its pointer-up right then;
//  - up: a move to the release point first, then OnPointerUp to the press target, OnPointerClick to
//    it when the pointer is still over it and no drag started (a drag cancels the click), then
//    OnEndDrag to the drag target if a drag started. A touch then exits its objects.
//  - cancel (a touch the system took away): like up, without the click.
// A control held by one pointer is not taken by another: a second finger on a held slider neither
// presses nor drags it, so two players each drag their own slider.
//
// Navigation: a selected object (set by code, or by pressing a selectable); Move goes to the
// selected object's IMoveHandler (selectables move the selection); with nothing selected, Move
// selects firstSelected. Submit and Cancel go to the selected object; onCancel is raised after.
// From input: the buttons "Submit", "Cancel" and "NavigateUp" / "NavigateDown" / "NavigateLeft" /
// "NavigateRight" (held directions repeat after navigationRepeatDelay every navigationRepeatRate
// seconds of real time).
//
// Add it to the engine after the InputSystem, so it sees the frame's input.
#pragma once

#include <map>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/MoveDirection.h"
#include "platform/ui/PointerEventData.h"

namespace platform {

class Canvas;
class Graphic;
class World;

class EventSystem : public EngineSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The most recently created live event system, or null.
    static EventSystem* Current();

    // Canvas units a pointer must move before a drag starts.
    float dragThreshold = 10.0f;
    bool sendNavigationEvents = true;
    float navigationRepeatDelay = 0.5f;
    float navigationRepeatRate = 0.1f;
    Ref<GameObject> firstSelected;
    Event<> onCancel;

    void PointerDown(int pointerId, Vector2 screenPosition);
    void PointerMove(int pointerId, Vector2 screenPosition);
    void PointerUp(int pointerId, Vector2 screenPosition);
    void PointerCancel(int pointerId);

    // The object of the topmost hit graphic, or null.
    GameObject* Raycast(Vector2 screenPosition) const;
    // Every hit graphic, topmost first.
    void RaycastAll(Vector2 screenPosition, std::vector<Graphic*>& out) const;

    // A pointer seen so far (null if never seen). Pointers that were released stay known.
    const PointerEventData* GetPointer(int pointerId) const;
    bool IsPointerDown(int pointerId) const;
    // Whether the pointer is over a UI object that takes pointers.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointerId) const;

    GameObject* CurrentSelectedGameObject() const { return selected.Get(); }
    // Deselects the old selection (OnDeselect), then selects the object (OnSelect). Null clears.
    void SetSelectedGameObject(GameObject* object);
    void Move(MoveDirection direction);
    void Submit();
    void Cancel();

    void PumpEvents() override;

private:
    PointerEventData& PointerFor(int pointerId);
    void ProcessMove(PointerEventData& p, Vector2 position);
    void ProcessDrag(PointerEventData& p);
    void Release(PointerEventData& p, bool cancelled);
    void HandleEnterExit(PointerEventData& p, GameObject* newEnter);
    bool HeldByOther(const GameObject* object, int pointerId) const;
    void DeselectIfSelectionChanged(GameObject* pressed);
    void PumpNavigation();

    World& world;
    std::map<int, PointerEventData> pointers;
    Ref<GameObject> selected;
    bool selecting = false;
    MoveDirection heldDirection = MoveDirection::None;
    float repeatTimer = 0.0f;
    mutable std::vector<Canvas*> canvasScratch;
    mutable std::vector<Graphic*> graphicScratch;
};

} // namespace platform
