// PolygonDecomposition: splits a simple polygon (convex or not, any number of vertices) into convex
// pieces that Box2D can take (at most b2_maxPolygonVertices = 8 vertices each). Ear clipping gives
// triangles (the ear with the widest smallest angle is cut first, which keeps slivers rare), then
// Hertel-Mehlhorn merging removes diagonals as long as the merged piece stays convex and small
// enough. Input that cannot describe an area (fewer than three distinct points, zero area, crossing
// edges, non-finite values) is refused with a reason instead of being guessed at.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Vector2.h"

namespace platform {

class PolygonDecomposition {
public:
    static constexpr int kMaxVertices = 8;

    // Pieces come out counter-clockwise. Either winding is accepted; a closing point equal to the
    // first one is ignored. On failure pieces is left empty and error says why.
    static bool Decompose(const std::vector<Vector2>& points, std::vector<std::vector<Vector2>>& pieces,
                          std::string& error, int maxVertices = kMaxVertices);

    // Positive for counter-clockwise points.
    static float SignedArea(const std::vector<Vector2>& points);
    // True for a counter-clockwise polygon whose turns all go left (collinear runs allowed).
    static bool IsConvex(const std::vector<Vector2>& ccwPoints);
    // Duplicate and collinear points removed; the same shape with fewer vertices.
    static std::vector<Vector2> Clean(const std::vector<Vector2>& points);
    // True when two edges that are not neighbours touch or cross.
    static bool SelfIntersects(const std::vector<Vector2>& points);
};

} // namespace platform
