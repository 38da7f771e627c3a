// The centre lines of a track: one closed main route and any number of branches, each leaving the
// main route at the start of one of its pieces and joining it again at the start of a later one (a
// fork where both ways count). Routes are laid from pieces (straights and constant-radius turns),
// whose radii are chosen for the hook: a car swings round its hook on a circle of a few metres, so a
// corner it can take is one of about that radius. The old closed centre line of control points
// still makes a one-route layout.
//
// Every route is sampled at an even spacing, so position, direction and curvature can be asked at
// any arc length, and two places of the layout can be compared by how far a car drives between them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vector2.h"

namespace trackgen {

// One piece of road. A straight has length > 0 and angle 0; a turn has angle in degrees (positive
// turns left, counter-clockwise) and its centre-line radius in metres.
struct TrackPiece {
    float length = 0.0f; // metres, straights
    float angle = 0.0f;  // degrees, turns
    float radius = 0.0f; // metres, turns
};

// A second way between two places of the main route: it leaves at the start of main piece `from`
// and must end exactly where main piece `to` starts, heading the same way.
struct TrackBranch {
    int from = 0;
    int to = 0;
    std::vector<TrackPiece> pieces;
};

// A dirt cut: a straight strip of dirt `width` metres wide from the start of main piece `from` to
// the start of main piece `to`, across whatever the road does in between. A car flipped onto its
// dirt side crosses it nearly at road speed; one on its road side loses time there.
struct TrackCut {
    int from = 0;
    int to = 0;
    float width = 0.0f;
};

// A cut laid out: its ends, its half width and the main route's arcs it leaves and rejoins.
struct LaidCut {
    platform::Vector2 a;
    platform::Vector2 b;
    float halfWidth = 0.0f;
    float fromArc = 0.0f;
    float toArc = 0.0f;
};

// The arc-length span [from, to] of one straight piece of a route.
struct StraightSpan {
    float from = 0.0f;
    float to = 0.0f;
};

struct LayoutRoute {
    std::vector<platform::Vector2> samples; // samples[i] at arc length i * step
    std::vector<float> curvature;           // unsigned 1 / radius at samples[i]
    float step = 0.25f;
    float length = 0.0f;
    bool closed = true;                  // the main route; branches are open
    float forkArc = 0.0f;                // branches: where they leave route 0 (its arc length)
    float joinArc = 0.0f;                // branches: where they join route 0 again
    std::vector<StraightSpan> straights; // empty for a control-point centre line
    std::vector<float> pieceStarts;      // arc length at the start of each piece (pieces only)
};

class TrackLayout {
public:
    // How far apart two stretches of road must stay (centre to centre, beyond the road width)
    // before a wall can stand between them; closer than that, cutting across from one to the
    // other may save at most maxShortcut metres of driving.
    static constexpr float wallGap = 1.0f;
    static constexpr float maxShortcut = 60.0f;

    // Lays the pieces from the start point, heading in degrees (0 faces +x, counter-clockwise).
    // Fails with the reason when the main route does not close, a branch does not meet its join,
    // or a piece is malformed.
    static std::optional<TrackLayout> FromPieces(platform::Vector2 start, float headingDegrees,
                                                 const std::vector<TrackPiece>& pieces,
                                                 const std::vector<TrackBranch>& branches,
                                                 std::string* error);
    // A closed centre line through control points (smoothed), one route.
    static TrackLayout FromCentreLine(const std::vector<platform::Vector2>& points);

    // Lays the dirt cuts across the main route; false with the reason for a malformed one.
    bool AddCuts(const std::vector<TrackCut>& cuts, std::string* error);
    const std::vector<LaidCut>& Cuts() const { return cuts; }
    // Whether arc s of the main route lies on a stretch a cut leaves out.
    bool InsideCut(float s) const;

    const std::vector<LayoutRoute>& Routes() const { return routes; }
    const LayoutRoute& Route(int r) const { return routes[static_cast<std::size_t>(r)]; }
    int RouteCount() const { return static_cast<int>(routes.size()); }

    // Arc length is wrapped on the closed route and clamped on a branch.
    platform::Vector2 PositionAt(int route, float s) const;
    platform::Vector2 DirectionAt(int route, float s) const; // unit, along the driving direction
    float CurvatureAt(int route, float s) const;

    // How far a car drives between two places (either way round the main route), through the
    // fork and join where the two lie on different routes.
    float NetworkDistance(int routeA, float a, int routeB, float b) const;
    // Whether arc s of route 0 lies between a branch's fork and join (on the stretch it doubles).
    bool InsideFork(float s, const LayoutRoute& branch) const;

    // Checks that no two stretches of road overlap or run so close that there is no room for a
    // wall where cutting across would be a shortcut; false with where it happens.
    bool CheckClearance(float roadWidth, float corridorHalfWidth, std::string* error) const;

private:
    std::vector<LayoutRoute> routes;
    std::vector<LaidCut> cuts;
};

} // namespace trackgen
