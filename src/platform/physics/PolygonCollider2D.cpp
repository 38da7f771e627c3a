/*
 * Splits outline paths into convex pieces for the shape builder and keeps finished splits in
 * builds, so returning to an earlier outline skips the decomposition. The setters change paths and
 * then call Rebuild. BuildShapes looks for a stored split of the present paths and offset before
 * making one, and Remember can store one ahead of use. The index current marks the entry in use,
 * or is -1 when there is none.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <string>

#include "platform/physics/PolygonDecomposition.h"
#include "platform/physics/ShapeBuilder.h"

namespace platform {

void PolygonCollider2D::SetPathCount(int count) {
    paths.resize(static_cast<size_t>(count < 0 ? 0 : count));
    Rebuild();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vector2> none;
    if (index < 0 || index >= PathCount()) return none;
    return paths[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) return;
    // Paths skipped over are left empty: setting index 3 on a collider with one path leaves 1 and
    // 2 empty, and building passes over them.
    if (index >= PathCount()) paths.resize(static_cast<size_t>(index) + 1);
    paths[static_cast<size_t>(index)] = std::move(points);
    Rebuild();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    paths.clear();
    paths.push_back(std::move(points));
    Rebuild();
}

int PolygonCollider2D::TotalPointCount() const {
    size_t n = 0;
    for (const auto& p : paths) n += p.size();
    return static_cast<int>(n);
}

// The match is exact, including path and point order. The offset counts too, because it is already
// added into the stored pieces.
int PolygonCollider2D::FindBuild(const std::vector<std::vector<Vector2>>& outline) const {
    for (size_t b = 0; b < builds.size(); ++b)
        if (builds[b].offset == offset && builds[b].paths == outline) return static_cast<int>(b);
    return -1;
}

int PolygonCollider2D::Keep(Build build) {
    if (builds.size() >= kRememberedBuilds) {
        // The oldest entry goes unless it is in use. With current at 0, entry 1 goes; with current
        // at 3, entry 0 goes and current becomes 2.
        const int forget = current == 0 ? 1 : 0;
        builds.erase(builds.begin() + forget);
        if (current > forget) --current;
    }
    builds.push_back(std::move(build));
    return static_cast<int>(builds.size()) - 1;
}

void PolygonCollider2D::Remember(const std::vector<std::vector<Vector2>>& outline) {
    if (FindBuild(outline) >= 0) return;
    Build build{outline, offset, {}};
    std::vector<std::vector<Vector2>> pathPieces;
    std::string error;
    for (const auto& path : outline) {
        if (path.empty()) continue;
        std::vector<Vector2> shifted = path;
        for (Vector2& p : shifted) p += offset;
        // One refused path discards the whole split, so builds never holds a partial outline.
        if (!PolygonDecomposition::Decompose(shifted, pathPieces, error)) return;
        for (auto& piece : pathPieces) build.pieces.push_back(std::move(piece));
    }
    Keep(std::move(build));
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) {
    if (const int found = FindBuild(paths); found >= 0) {
        for (const auto& piece : builds[static_cast<size_t>(found)].pieces) builder.AddConvex(piece);
        current = found;
        return;
    }
    current = -1;
    std::vector<std::vector<Vector2>> built;
    std::vector<std::vector<Vector2>> pathPieces;
    std::string error;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) continue;
        std::vector<Vector2> shifted = paths[i];
        for (Vector2& p : shifted) p += offset;
        if (!PolygonDecomposition::Decompose(shifted, pathPieces, error)) {
            builder.Reject("path " + std::to_string(i) + ": " + error);
            continue;
        }
        for (auto& piece : pathPieces) {
            // Must come before the move, which empties piece.
            builder.AddConvex(piece);
            built.push_back(std::move(piece));
        }
    }
    // A path refused (with its message) is tried again next time rather than remembered.
    if (builder.RefusedCount() > 0) {
        refusedPieces = std::move(built);
        return;
    }
    current = Keep({paths, offset, std::move(built)});
}

} // namespace platform
