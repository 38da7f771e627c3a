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

const std::vector<std::vector<Vector2>>& PolygonCollider2D::ConvexPieces() const {
    return current >= 0 ? builds[static_cast<size_t>(current)].pieces : refusedPieces;
}

int PolygonCollider2D::FindBuild(const std::vector<std::vector<Vector2>>& outline, Vector2 at) const {
    for (size_t b = 0; b < builds.size(); ++b)
        if (builds[b].offset == at && builds[b].paths == outline) return static_cast<int>(b);
    return -1;
}

int PolygonCollider2D::Keep(Build build) {
    size_t slot = builds.size();
    if (slot >= kKeptBuilds) {
        slot = nextReplaced;
        nextReplaced = (nextReplaced + 1) % kKeptBuilds;
        // The build in use stays: the next oldest goes instead.
        if (static_cast<int>(slot) == current) {
            slot = nextReplaced;
            nextReplaced = (nextReplaced + 1) % kKeptBuilds;
        }
    } else {
        builds.emplace_back();
    }
    builds[slot] = std::move(build);
    return static_cast<int>(slot);
}

void PolygonCollider2D::Prepare(const std::vector<std::vector<Vector2>>& outline) {
    if (FindBuild(outline, offset) >= 0) return;
    Build build{outline, offset, {}};
    std::vector<std::vector<Vector2>> pathPieces;
    std::string error;
    for (const auto& path : outline) {
        if (path.empty()) continue;
        std::vector<Vector2> shifted = path;
        for (Vector2& p : shifted) p += offset;
        if (!PolygonDecomposition::Decompose(shifted, pathPieces, error)) return;
        for (auto& piece : pathPieces) build.pieces.push_back(std::move(piece));
    }
    Keep(std::move(build));
    // Taking the outline copies its points into paths: room for them now, not in the race.
    for (size_t i = 0; i < outline.size() && i < paths.size(); ++i)
        paths[i].reserve(outline[i].size());
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) {
    // An outline built before (a car switched back on after a respawn, or flipped back to a side
    // it had): its pieces serve again, without decomposing or touching the heap.
    if (const int b = FindBuild(paths, offset); b >= 0) {
        current = b;
        for (const auto& piece : builds[static_cast<size_t>(b)].pieces) builder.AddConvex(piece);
        return;
    }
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
            builder.AddConvex(piece);
            built.push_back(std::move(piece));
        }
    }
    // A path refused (with its message) is tried again next time rather than remembered.
    if (builder.RefusedCount() != 0) {
        refusedPieces = std::move(built);
        current = -1;
        return;
    }
    current = -1; // the build in use may give its slot: none is in use while the new one is kept
    current = Keep({paths, offset, std::move(built)});
}

} // namespace platform
