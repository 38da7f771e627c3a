// PolygonCollider2D: one or more closed outlines in the object's local space (either winding, no
// closing point needed). Each path is a solid piece of its own (paths do not cut holes). A path
// that is concave or has more than 8 points is split into convex pieces (PolygonDecomposition);
// a path that describes no area, or whose edges cross, is left out with a warning naming the object.
//
// Points are designer values; change them with SetPath/SetPoints (which rebuild the fixtures).
#pragma once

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
    const std::vector<std::vector<Vector2>>& ConvexPieces() const {
        return current >= 0 ? builds[static_cast<size_t>(current)].pieces : refusedPieces;
    }

    // How many distinct outlines (with their offset) keep their convex pieces: a car flipping
    // between its sides, or switched back on after a respawn, builds again without decomposing or
    // touching the heap.
    static constexpr size_t kRememberedBuilds = 8;
    // Decomposes these outlines (at the current offset) ahead of their build, as a car does for its
    // sides when it is set up. An outline that does not decompose is left for its build to refuse.
    void Remember(const std::vector<std::vector<Vector2>>& outline);
    // How many outlines keep their pieces now (tests).
    size_t RememberedBuildCount() const { return builds.size(); }

protected:
    void BuildShapes(ShapeBuilder& builder) override;

private:
    struct Build {
        std::vector<std::vector<Vector2>> paths; // what the pieces were built from
        Vector2 offset;
        std::vector<std::vector<Vector2>> pieces;
    };
    int FindBuild(const std::vector<std::vector<Vector2>>& outline) const;
    // Keeps a build, making room by forgetting the oldest one not in use; returns its index.
    int Keep(Build build);

    std::vector<Build> builds;                       // oldest first, at most kRememberedBuilds
    int current = -1;                                // the build in use; -1 after a build that refused a path
    std::vector<std::vector<Vector2>> refusedPieces; // what a build that refused a path did keep
};

} // namespace platform
