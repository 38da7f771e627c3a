// LineRenderer: a polyline through a list of points, its colour and width blended from the first
// point to the last. Data only: the renderer of the engine reads it. Points are in world space, or
// relative to the object's transform when useWorldSpace is false. The point list keeps its storage
// when shortened, so a rope that changes its length every frame does not allocate once warm.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class LineRenderer : public Component {
public:
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f; // world units
    float endWidth = 0.1f;
    bool useWorldSpace = true;
    bool loop = false; // joins the last point back to the first
    int sortingOrder = 0;
    // Shading, drawn only when its colour is not clear: a dark rim of outlineWidth world units on
    // each side under the line, and a thin bright stripe along the side towards the top left of the
    // screen (a third of the width), so a rope reads as round over any ground.
    Color outlineColor = Color::Clear();
    float outlineWidth = 0.0f;
    Color highlightColor = Color::Clear();

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Room for count points, so growing the line up to it never allocates.
    void Reserve(int count) {
        if (count > 0) positions.reserve(static_cast<size_t>(count));
    }
    // New points are (0, 0, 0); a negative count is taken as 0.
    void SetPositionCount(int count);
    // An index outside 0..PositionCount()-1 is reported and ignored.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const; // (0, 0, 0) outside the list
    // Replaces the list (the count becomes points.size()).
    void SetPositions(std::span<const Vector3> points);
    std::span<const Vector3> Positions() const { return positions; }

    // Colour and width at t along the line, 0 the first point and 1 the last.
    Color ColorAt(float t) const;
    float WidthAt(float t) const;

private:
    std::vector<Vector3> positions;
};

} // namespace platform
