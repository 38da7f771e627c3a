// Selectable: the base of the controls (Button, Slider). It keeps the control's interactable flag,
// tints its target graphic by state (normal, highlighted, pressed, selected, disabled) and takes
// part in keyboard / pad navigation: the event system's Move goes to the nearest selectable in that
// direction on screen, or along explicit links.
//
// Pointer state is counted per pointer, so two fingers on one control and a mouse hovering over it
// at the same time keep the tint right. A control is interactable when its own flag is set and no
// canvas group above it forbids interaction; a non-interactable control takes no pointers at all
// (they reach whatever is under it).
//
// Note for control clusters that must not react to menu keys (in-race sliders driven by the arrow
// keys of another player): give them navigation mode None; then touching them does not select them.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/IDeselectHandler.h"
#include "platform/ui/IMoveHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/ISelectHandler.h"

namespace platform {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
    };

    struct Navigation {
        enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
        Mode mode = Mode::Automatic;
        // Used by Explicit.
        Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    };

    // Designer values.
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted by state; when unset at Awake, the first graphic on the same object.
    Ref<Graphic> targetGraphic;
    Navigation navigation;

    // Own flag and every canvas group above.
    bool IsInteractable() const;
    void SetInteractable(bool value);
    SelectionState CurrentSelectionState() const;
    bool IsPressed() const { return !pointersDown.empty(); }
    bool IsPointerInside() const { return !pointersInside.empty(); }
    bool HasSelection() const { return hasSelection; }

    // Makes this the event system's selected object.
    void Select();

    // Navigation targets, or null. Automatic mode picks the best-placed interactable selectable
    // in that direction (nearest and most in line, by screen-rectangle centres).
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;
    Selectable* FindSelectable(Vector2 direction) const;
    Selectable* FindSelectableOn(MoveDirection direction) const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnMove(MoveDirection direction) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows changes of the flag, of canvas groups and of the colours made without a call.
    void LateUpdate() override;

protected:
    void RefreshState();

private:
    static void Remove(std::vector<int>& ids, int id);

    std::vector<int> pointersInside;
    std::vector<int> pointersDown;
    bool hasSelection = false;
};

} // namespace platform
