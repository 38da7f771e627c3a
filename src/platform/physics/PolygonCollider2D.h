// PolygonCollider2D: one or more closed outlines in the object's local space (either winding, no
// closing point needed). Each path is a solid piece of its own (paths do not cut holes). A path
// that is concave or has more than 8 points is split into convex pieces (PolygonDecomposition);
// a path that describes no area, or whose edges cross, is left out with a warning naming the object.
//
// Points are designer values; change them with SetPath/SetPoints (which rebuild the fixtures).
// The collider remembers the convex pieces of the last few outlines it was built from (a car that
// flips between its sides swaps two outlines), so going back to one of them decomposes nothing and
// takes nothing from the heap; Prepare decomposes an outline ahead of its first use.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

class PolygonCollider2D : public Collider2D {
public:
    std::vector<std::vector<Vector2>> paths; // designer value

    int PathCount() const { return static_cast<int>(paths.size()); }
    // Grows or shrinks the list; new paths are empty.
    void SetPathCount(int count);
    // The points of path i; an empty list for an index out of range.
    const std::vector<Vector2>& GetPath(int index) const;
    // Replaces path i, growing the list when i is past its end; a negative index is ignored.
    void SetPath(int index, std::vector<Vector2> points);
    // Path 0, the usual single outline.
    const std::vector<Vector2>& Points() const { return GetPath(0); }
    // Makes the collider this one outline.
    void SetPoints(std::vector<Vector2> points);
    int TotalPointCount() const;

    // The convex pieces (local space) of the last build, for inspection.
    const std::vector<std::vector<Vector2>>& ConvexPieces() const;

    // Decomposes these paths (at the collider's offset) into the remembered outlines now, so that a
    // later build from them needs no work; the fixtures stay as they are. False when a path is refused.
    bool Prepare(const std::vector<std::vector<Vector2>>& shapePaths);

    // Outlines remembered with their pieces.
    static constexpr size_t kRememberedShapes = 4;

protected:
    void BuildShapes(ShapeBuilder& builder) override;

private:
    struct Shape {
        std::vector<std::vector<Vector2>> paths; // what the pieces were made from
        Vector2 offset;
        std::vector<std::vector<Vector2>> pieces;
    };
    // The remembered outline made from these paths, moved to the front; null when there is none.
    const Shape* Recall(const std::vector<std::vector<Vector2>>& shapePaths);
    // Keeps a newly decomposed outline at place at (0 the front), dropping the longest unused one
    // when full.
    void Remember(Shape shape, size_t at);

    std::vector<Shape> shapes;                     // most recently built first
    std::vector<std::vector<Vector2>> lastPieces;  // the last build's pieces when a path was refused
    bool lastBuildRemembered = false;              // the last build's pieces are shapes.front()'s
};

} // namespace platform
