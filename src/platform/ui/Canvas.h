// Canvas: the root of a user-interface tree. A root canvas spans the whole screen; its size in
// canvas units is the screen size divided by its scale factor, which follows the screen from a
// reference resolution (blending between matching the width and matching the height, in log
// space, as canvas scalers usually do). Canvases with a higher sorting order draw over, and take
// pointers before, lower ones; among equal orders the later-created canvas is on top.
//
// Coordinates: canvas units and screen pixels both have their origin at the lower-left corner of
// the screen with y pointing up. The screen size in pixels is process-wide: the window sets it
// when it opens or resizes, tests set it directly.
//
// A Canvas on an object below another canvas is laid out as an ordinary rectangle of its parent
// and drawn in its place in the hierarchy.
#pragma once

#include <vector>

#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {

class Graphic;
class World;

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    // 0 matches the width, 1 the height, values between blend the two.
    float matchWidthOrHeight = 0.5f;
    // Used by ConstantPixelSize.
    float constantScaleFactor = 1.0f;
    int sortingOrder = 0;

    // Pixels per canvas unit (always > 0).
    float ScaleFactor() const;
    // The screen in canvas units.
    Vector2 CanvasSize() const;
    // True when no ancestor carries a canvas.
    bool IsRootCanvas() const;
    // The outermost canvas above (or on) this object.
    Canvas* RootCanvas() const;

    // Graphics under this canvas in drawing order (parent before children, siblings in order,
    // components in order); the last one is drawn on top. Only active and enabled graphics.
    void CollectGraphics(std::vector<Graphic*>& out) const;

    static void SetScreenSize(Vector2 pixels);
    static Vector2 ScreenSize();

    // Active and enabled root canvases of the world, back to front.
    static void CollectRootCanvases(const World& world, std::vector<Canvas*>& out);
    // The outermost canvas above (or on) the object, or null.
    static Canvas* RootCanvasOf(const GameObject* object);
    // Pixels per canvas unit for the object's canvas; 1 for objects outside any canvas.
    static float ScaleFactorOf(const GameObject* object);
    // Arranges every active layout group whose children or size changed, parents before their
    // children. The event system calls it before hit testing, the renderer before drawing.
    static void ForceUpdateCanvases(const World& world);
};

} // namespace platform
