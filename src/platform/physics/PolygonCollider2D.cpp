#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cstddef>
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
    return lastBuildRemembered && !shapes.empty() ? shapes.front().pieces : lastPieces;
}

const PolygonCollider2D::Shape* PolygonCollider2D::Recall(const std::vector<std::vector<Vector2>>& shapePaths) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i].offset != offset || shapes[i].paths != shapePaths) continue;
        // Rotating moves the vectors' buffers, it allocates nothing.
        std::rotate(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(i),
                    shapes.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return &shapes.front();
    }
    return nullptr;
}

void PolygonCollider2D::Remember(Shape shape, size_t at) {
    if (shapes.size() < kRememberedShapes) shapes.emplace_back();
    at = std::min(at, shapes.size() - 1);
    // The last entry (new, or the longest unused) moves to its place; the ones after it move back.
    std::rotate(shapes.begin() + static_cast<std::ptrdiff_t>(at), shapes.end() - 1, shapes.end());
    shapes[at] = std::move(shape);
}

bool PolygonCollider2D::Prepare(const std::vector<std::vector<Vector2>>& shapePaths) {
    for (const Shape& known : shapes)
        if (known.offset == offset && known.paths == shapePaths) return true;
    Shape made{shapePaths, offset, {}};
    std::vector<std::vector<Vector2>> pathPieces;
    std::string error;
    for (const std::vector<Vector2>& path : shapePaths) {
        if (path.empty()) continue;
        std::vector<Vector2> shifted = path;
        for (Vector2& p : shifted) p += offset;
        if (!PolygonDecomposition::Decompose(shifted, pathPieces, error)) return false;
        for (auto& piece : pathPieces) made.pieces.push_back(std::move(piece));
    }
    // Behind the outline the fixtures are built from, which stays first.
    Remember(std::move(made), lastBuildRemembered ? 1 : 0);
    return true;
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) {
    // An outline built before (a car switched back on after a respawn, or flipped back to a side it
    // had): its pieces serve again, without decomposing or touching the heap.
    if (const Shape* known = Recall(paths)) {
        for (const auto& piece : known->pieces) builder.AddConvex(piece);
        lastBuildRemembered = true;
        return;
    }
    Shape made{paths, offset, {}};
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
            made.pieces.push_back(std::move(piece));
        }
    }
    // A path refused (with its message) is tried again next time rather than remembered.
    if (builder.RefusedCount() == 0) {
        Remember(std::move(made), 0);
        lastBuildRemembered = true;
    } else {
        lastPieces = std::move(made.pieces);
        lastBuildRemembered = false;
    }
}

} // namespace platform
