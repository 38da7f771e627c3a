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

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) {
    // Switched back on unchanged (a car after a respawn): the pieces of the last build serve again,
    // without decomposing or touching the heap.
    if (piecesValid && builtOffset == offset && builtPaths == paths) {
        for (const auto& piece : pieces) builder.AddConvex(piece);
        return;
    }
    piecesValid = false;
    pieces.clear();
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
            pieces.push_back(std::move(piece));
        }
    }
    // A path refused (with its message) is tried again next time rather than remembered.
    if (builder.RefusedCount() == 0) {
        builtPaths = paths;
        builtOffset = offset;
        piecesValid = true;
    }
}

} // namespace platform
