// A path through waypoints that is travelled at constant speed: a tween asks for the position at a
// fraction of the whole length. Used for vehicles that drive fixed loops.
//
// Curve types (values match the numbers used in track files):
// - Linear: straight segments from waypoint to waypoint.
// - CatmullRom: a smooth curve through every waypoint (uniform Catmull-Rom). The ends of an open path
//   continue in the direction of their first or last segment.
// - CubicBezier: the waypoints are the control polygon of joined cubic Bézier segments. The curve passes
//   through every third waypoint (0, 3, 6, ...); the two waypoints between two such anchors are the
//   handles that pull the segment: [anchor, out-handle, in-handle, anchor, out-handle, ...]. A closed
//   path returns from its last anchor to waypoint 0, using the waypoints after that anchor as handles.
//   Where the count does not divide into whole groups, the last segment has fewer handles: with one it
//   is a quadratic curve bent toward that handle, with none a straight line.
//
// A closed path goes back from the last waypoint to the first. Each curved segment is measured for arc
// length in kCurveSubdivisions pieces (the arc of each piece integrated numerically; straight segments
// exactly). A fraction first picks its piece by those lengths, then the point that far along the
// piece's arc, so equal steps of the fraction cover equal distances.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Vector3.h"

namespace platform {

class PathSpline {
public:
    enum class Type { Linear = 0, CatmullRom = 1, CubicBezier = 2 };
    static constexpr int kCurveSubdivisions = 10;

    PathSpline() = default;
    PathSpline(std::span<const Vector3> waypoints, Type type, bool closed = true);

    // Rebuilds the path; storage is reused, so rebuilding a path of the same size does not allocate.
    void Build(std::span<const Vector3> waypoints, Type type, bool closed = true);

    Type GetType() const { return type; }
    bool IsClosed() const { return closed; }
    const std::vector<Vector3>& Waypoints() const { return waypoints; }
    int SegmentCount() const { return static_cast<int>(segments.size()); }
    // Measured length of the whole path (closing segment included).
    float Length() const { return pieces.empty() ? 0.0f : pieces.back().lengthEnd; }

    // Position at a fraction of the length: 0 is the first waypoint, 1 the end (the first waypoint again
    // on a closed path). A closed path wraps fractions outside [0, 1]; an open one clamps them. A path of
    // one waypoint is that point; an empty path is the origin.
    Vector3 Evaluate(float fraction) const;
    // Unit direction of travel at a fraction (zero vector where the path has no direction). At a corner
    // of a linear path this is the direction of the segment that starts there.
    Vector3 Tangent(float fraction) const;
    // The point `ahead` (a fraction of the length) further along, for facing the direction of travel.
    Vector3 PointAhead(float fraction, float ahead) const;

private:
    // Every segment is kept as a cubic Bézier; straight ones have their handles on the line at thirds.
    struct Segment {
        Vector3 p0, p1, p2, p3;
        bool straight = false;
    };
    struct Piece {
        int segment = 0;
        float t0 = 0.0f;
        float t1 = 0.0f;
        float lengthEnd = 0.0f;
    };

    void AddStraight(Vector3 a, Vector3 b);
    void AddCubic(Vector3 a, Vector3 h1, Vector3 h2, Vector3 b);
    void AddQuadratic(Vector3 a, Vector3 h, Vector3 b);
    void BuildCatmullRom();
    void BuildBezier();
    void Measure();
    float WrapFraction(float fraction) const;
    // The segment and its curve parameter at a fraction of the length.
    void Locate(float fraction, int& segment, float& t) const;

    static Vector3 Point(const Segment& s, float t);
    static Vector3 Derivative(const Segment& s, float t);
    static float ArcLength(const Segment& s, float a, float b);

    std::vector<Vector3> waypoints;
    Type type = Type::Linear;
    bool closed = true;
    std::vector<Segment> segments;
    std::vector<Piece> pieces;
};

} // namespace platform
