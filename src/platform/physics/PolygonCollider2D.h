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
    const std::vector<std::vector<Vector2>>& ConvexPieces() const;

    // Decomposes an outline the collider may be given later (a car's other sides) and keeps its
    // pieces, so switching to it in the middle of a race neither decomposes nor touches the heap.
    // An outline with a path that cannot be built is not kept: it is reported when it is taken.
    void Prepare(const std::vector<std::vector<Vector2>>& outline);

    // Outlines whose convex pieces are kept: a car flipping between its sides switches between a
    // few outlines, and each comes back without decomposing it again or touching the heap.
    static constexpr size_t kKeptBuilds = 4;
    // How many builds are kept now (tests).
    size_t KeptBuildCount() const { return builds.size(); }

protected:
    void BuildShapes(ShapeBuilder& builder) override;

private:
    struct Build {
        std::vector<std::vector<Vector2>> paths; // what the pieces were built from
        Vector2 offset;
        std::vector<std::vector<Vector2>> pieces;
    };
    // The kept build of an outline at an offset, or -1.
    int FindBuild(const std::vector<std::vector<Vector2>>& outline, Vector2 at) const;
    // Keeps a build in a free slot or in place of the oldest one; returns its index.
    int Keep(Build build);

    std::vector<Build> builds; // at most kKeptBuilds, each built without a refused path
    int current = -1;          // the build in use, -1 none (the last build refused a path)
    std::vector<std::vector<Vector2>> refusedPieces; // pieces of a build that refused a path
    size_t nextReplaced = 0;
};

} // namespace platform
