/*
 * Turns a list of straights and turns, or a closed centre line, into evenly sampled routes and
 * answers questions about them by arc length. Pieces are laid end to end as exact poses, checked
 * to close (or, for a branch, to meet the main route at its join), and only then sampled; later
 * lookups read the samples. Route 0 is the main loop, and a branch from the list at index b
 * becomes route b + 1, tied to the loop by its fork and join arcs. Cuts must be added before the
 * clearance check, which exempts them. Builders and checks that fail write the reason through the
 * error pointer, so it must not be null.
 */
#include "TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "CentreLine.h"

namespace trackgen {

using platform::Vector2;

namespace {

// Wished spacing in metres; Sample stretches or shrinks it slightly so that a whole number of
// steps fits the route.
constexpr float sampleStep = 0.25f;
constexpr float degToRad = std::numbers::pi_v<float> / 180.0f;
// A piece list closes when it ends this near its start, heading this near its start heading.
constexpr float closeDistance = 0.05f;
constexpr float closeAngleDegrees = 0.5f;

// Headings are left unwrapped along a chain of pieces, so the total turning can be read off the
// last one.
struct Pose {
    Vector2 position;
    float heading = 0.0f; // radians, 0 faces +x
};

Vector2 Along(float heading) {
    return {std::cos(heading), std::sin(heading)};
}

// A piece with the pose and arc length it starts at; answers poses along itself exactly.
struct LaidPiece {
    TrackPiece piece;
    Pose start;
    float arc = 0.0f;

    // An angle of exactly zero marks a straight, which uses the length; a turn ignores it and
    // takes the arc, so radius 10 through 90 degrees gives 15.7 m.
    float Length() const {
        return piece.angle == 0.0f ? piece.length : piece.radius * std::fabs(piece.angle) * degToRad;
    }
    // Rotates the start point about the turn's centre, which lies one radius to the left for a
    // positive angle and to the right for a negative one. From (0, 0) facing +x, radius 10 and
    // angle 90 put the centre at (0, 10); at u = 15.7 the pose is (10, 10) facing +y. The result
    // is not limited to the piece, so u must stay within 0 and Length().
    Pose At(float u) const {
        if (piece.angle == 0.0f) return {start.position + Along(start.heading) * u, start.heading};
        const float side = piece.angle > 0.0f ? 1.0f : -1.0f;
        const Vector2 left{-std::sin(start.heading), std::cos(start.heading)};
        const Vector2 centre = start.position + left * (piece.radius * side);
        const float turn = side * u / piece.radius;
        const Vector2 r = start.position - centre;
        const float c = std::cos(turn), s = std::sin(turn);
        return {centre + Vector2{r.x * c - r.y * s, r.x * s + r.y * c}, start.heading + turn};
    }
};

std::string Metres(float v) {
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << v << " m";
    return out.str();
}

std::string At(Vector2 p) {
    std::ostringstream out;
    out.precision(0);
    out << std::fixed << " (at " << p.x << ", " << p.y << ")";
    return out.str();
}

// Brings an angle into the range above -180 up to and including 180, so that nearly full turns
// compare as small errors: 359.8 becomes -0.2, and -180 becomes 180.
float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

// Chains the pieces: each starts at the pose and arc where the one before it ended. Pieces are
// appended to laid, and end is set only on success.
bool Lay(Pose start, const std::vector<TrackPiece>& pieces, const std::string& what,
         std::vector<LaidPiece>& laid, Pose& end, std::string* error) {
    Pose pose = start;
    float arc = 0.0f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TrackPiece& p = pieces[i];
        const bool straight = p.angle == 0.0f;
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values. A zero radius would otherwise divide by zero in At.
        if ((straight && !(p.length > 0.0f)) || (!straight && !(p.radius > 0.0f))) {
            *error = what + " piece " + std::to_string(i) +
                     (straight ? " is a straight of no length" : " is a turn without a radius");
            return false;
        }
        LaidPiece l{p, pose, arc};
        pose = l.At(l.Length());
        arc += l.Length();
        laid.push_back(l);
    }
    end = pose;
    return true;
}

// Samples the laid pieces evenly; the route's step divides its length exactly.
LayoutRoute Sample(const std::vector<LaidPiece>& laid, bool closed) {
    LayoutRoute route;
    route.closed = closed;
    route.length = laid.back().arc + laid.back().Length();
    // At least 8 steps, however short the route. A length of 100.1 m gives 400 steps of 0.25025 m.
    const std::size_t count =
        std::max<std::size_t>(8, static_cast<std::size_t>(std::lround(route.length / sampleStep)));
    route.step = route.length / static_cast<float>(count);
    std::size_t k = 0;
    // A closed route leaves out its end point because that is the first sample again; an open one
    // needs it, so 400 steps give 401 samples.
    const std::size_t total = closed ? count : count + 1;
    for (std::size_t i = 0; i < total; ++i) {
        // The cap keeps rounding from pushing the last sample of an open route past its end. As s
        // only grows, k moves forward through the pieces and never has to restart.
        const float s = std::min(route.length, static_cast<float>(i) * route.step);
        while (k + 1 < laid.size() && laid[k + 1].arc <= s) ++k;
        const LaidPiece& l = laid[k];
        route.samples.push_back(l.At(std::min(s - l.arc, l.Length())).position);
        // The magnitude only: left and right turns of the same radius give the same value.
        route.curvature.push_back(l.piece.angle == 0.0f ? 0.0f : 1.0f / l.piece.radius);
    }
    for (const LaidPiece& l : laid) {
        if (l.piece.angle == 0.0f) route.straights.push_back({l.arc, l.arc + l.Length()});
        // The index here matches the piece's index in the list, which is how AddCuts turns piece
        // numbers into arcs.
        route.pieceStarts.push_back(l.arc);
    }
    return route;
}

} // namespace

std::optional<TrackLayout> TrackLayout::FromPieces(Vector2 start, float headingDegrees,
                                                   const std::vector<TrackPiece>& pieces,
                                                   const std::vector<TrackBranch>& branches,
                                                   std::string* error) {
    if (pieces.empty() || pieces.front().angle != 0.0f) {
        *error = "pieces: the first piece must be a straight: the start line and the grid stand on it";
        return std::nullopt;
    }
    std::vector<LaidPiece> main;
    Pose end;
    const Pose origin{start, headingDegrees * degToRad};
    if (!Lay(origin, pieces, "main", main, end, error)) return std::nullopt;
    // Say how far off the end is in the start's own frame, which is how a designer fixes it.
    const Vector2 miss = end.position - origin.position;
    const Vector2 ahead = Along(origin.heading), left{-ahead.y, ahead.x};
    const float turnedDegrees = (end.heading - origin.heading) / degToRad;
    // Whole turns drop out here, so a lap that turns 360, -360 or 0 degrees (a figure of eight)
    // can close; 350 would be reported as -10.
    const float headingMiss = WrapDegrees(turnedDegrees);
    if (miss.Magnitude() > closeDistance || std::fabs(headingMiss) > closeAngleDegrees) {
        std::ostringstream out;
        out.precision(2);
        out << std::fixed << "pieces: the main route does not close: it ends " << Vector2::Dot(miss, ahead)
            << " m ahead of and " << Vector2::Dot(miss, left) << " m to the left of the start ("
            << miss.Magnitude() << " m off), heading " << headingMiss
            << " degrees off the start heading (the turns add up to " << turnedDegrees << " degrees)";
        *error = out.str();
        return std::nullopt;
    }
    TrackLayout layout;
    layout.routes.push_back(Sample(main, true));
    for (std::size_t b = 0; b < branches.size(); ++b) {
        const TrackBranch& branch = branches[b];
        const std::string name = "branches[" + std::to_string(b) + "]";
        const int n = static_cast<int>(main.size());
        // Both ends are starts of main pieces, so from 2 to 5 runs beside pieces 2, 3 and 4.
        // Requiring from >= 1 and to < n keeps the first straight, with the start line, outside
        // the fork.
        if (branch.from < 1 || branch.to <= branch.from || branch.to >= n || branch.pieces.empty()) {
            *error = name + ": must leave at a main piece 'from' >= 1 and join at a later one 'to' < " +
                     std::to_string(n) + ", with pieces of its own";
            return std::nullopt;
        }
        const LaidPiece& fork = main[static_cast<std::size_t>(branch.from)];
        const LaidPiece& join = main[static_cast<std::size_t>(branch.to)];
        std::vector<LaidPiece> laid;
        Pose branchEnd;
        // Starting from the fork piece's own pose makes the branch leave the main route at exactly
        // its position and heading; only the join needs checking.
        if (!Lay(fork.start, branch.pieces, name, laid, branchEnd, error)) return std::nullopt;
        const Vector2 off = branchEnd.position - join.start.position;
        // The wrap matters here because the two ways may turn differently by full circles: 370
        // degrees on one and 10 on the other still meet in line.
        const float headingOff = WrapDegrees((branchEnd.heading - join.start.heading) / degToRad);
        if (off.Magnitude() > closeDistance || std::fabs(headingOff) > closeAngleDegrees) {
            const Vector2 a = Along(join.start.heading), l{-a.y, a.x};
            std::ostringstream out;
            out.precision(2);
            out << std::fixed << name << ": does not meet the start of main piece " << branch.to
                << ": it ends " << Vector2::Dot(off, a) << " m ahead of and " << Vector2::Dot(off, l)
                << " m to the left of it (" << off.Magnitude() << " m off), heading " << headingOff
                << " degrees off";
            *error = out.str();
            return std::nullopt;
        }
        LayoutRoute route = Sample(laid, false);
        route.forkArc = fork.arc;
        route.joinArc = join.arc;
        layout.routes.push_back(std::move(route));
    }
    return layout;
}

// Needs a layout made by FromPieces: a centre line records no piece starts, so n is 0 and any cut
// is refused. Cuts accepted before a failing one stay in the layout.
bool TrackLayout::AddCuts(const std::vector<TrackCut>& list, std::string* error) {
    const LayoutRoute& main = routes.front();
    const int n = static_cast<int>(main.pieceStarts.size());
    for (std::size_t c = 0; c < list.size(); ++c) {
        const TrackCut& cut = list[c];
        if (cut.from < 1 || cut.to <= cut.from || cut.to >= n || !(cut.width > 0.0f)) {
            *error = "cuts[" + std::to_string(c) +
                     "]: must leave at a main piece 'from' >= 1 and rejoin at a " + "later one 'to' < " +
                     std::to_string(n) + ", with a width";
            return false;
        }
        LaidCut laid;
        laid.fromArc = main.pieceStarts[static_cast<std::size_t>(cut.from)];
        laid.toArc = main.pieceStarts[static_cast<std::size_t>(cut.to)];
        laid.a = PositionAt(0, laid.fromArc);
        laid.b = PositionAt(0, laid.toArc);
        laid.halfWidth = cut.width * 0.5f;
        // The straight line must save more than a metre. Across a semicircle of radius 10 it is 20
        // m against 31.4 m of road, which passes; along a straight both are equal, which fails.
        if (Vector2::Distance(laid.a, laid.b) + 1.0f >= laid.toArc - laid.fromArc) {
            *error = "cuts[" + std::to_string(c) + "]: is no shorter than the road it leaves out";
            return false;
        }
        cuts.push_back(laid);
    }
    return true;
}

// Compares s as given, without wrapping, so it must be a main route arc between 0 and the length.
// Both ends count as inside.
bool TrackLayout::InsideCut(float s) const {
    for (const LaidCut& c : cuts)
        if (s >= c.fromArc && s <= c.toArc) return true;
    return false;
}

// Fills samples and curvature only: straights and piece starts stay empty, and there are no
// branches.
TrackLayout TrackLayout::FromCentreLine(const std::vector<Vector2>& points) {
    const CentreLine line(points, sampleStep);
    TrackLayout layout;
    LayoutRoute route;
    route.samples = line.Samples();
    route.step = line.Step();
    route.length = line.Length();
    for (std::size_t i = 0; i < route.samples.size(); ++i)
        route.curvature.push_back(line.CurvatureAt(static_cast<float>(i) * line.Step()));
    layout.routes.push_back(std::move(route));
    return layout;
}

// Blends the two samples around s. A closed route accepts any s and wraps it, negative values too;
// an open one holds s at its ends.
Vector2 TrackLayout::PositionAt(int r, float s) const {
    const LayoutRoute& route = Route(r);
    const std::size_t n = route.samples.size();
    if (route.closed) {
        float w = std::fmod(s, route.length);
        if (w < 0.0f) w += route.length;
        const float u = w / route.step;
        const std::size_t i = static_cast<std::size_t>(u) % n;
        // The modulo joins the last sample to the first: with 400 samples 0.25 m apart, s = 99.9
        // lies 0.6 of the way from sample 399 to sample 0.
        return Vector2::Lerp(route.samples[i], route.samples[(i + 1) % n], u - std::floor(u));
    }
    const float u = std::clamp(s, 0.0f, route.length) / route.step;
    // Stopping at n - 2 keeps i + 1 valid; at the very end the blend factor becomes 1 and gives
    // the last sample.
    const std::size_t i = std::min(static_cast<std::size_t>(u), n - 2);
    return Vector2::Lerp(route.samples[i], route.samples[i + 1], u - static_cast<float>(i));
}

// Takes the chord from one step before s to one step after it.
Vector2 TrackLayout::DirectionAt(int r, float s) const {
    const LayoutRoute& route = Route(r);
    float a = s - route.step, b = s + route.step;
    if (!route.closed) {
        // At an open end the chord shrinks to a single step inside the route. These limits keep a
        // and b a step apart even for s beyond the ends; equal points would have no direction.
        a = std::clamp(a, 0.0f, route.length - route.step);
        b = std::clamp(b, route.step, route.length);
    }
    return (PositionAt(r, b) - PositionAt(r, a)).Normalized();
}

float TrackLayout::CurvatureAt(int r, float s) const {
    const LayoutRoute& route = Route(r);
    const std::size_t n = route.curvature.size();
    float w = s;
    if (route.closed) {
        w = std::fmod(s, route.length);
        if (w < 0.0f) w += route.length;
    }
    // Takes the sample at or before s without blending, so curvature changes in jumps where pieces
    // meet. The index limit below covers s rounding up to the full length.
    const std::size_t i = static_cast<std::size_t>(std::clamp(w, 0.0f, route.length) / route.step);
    return route.curvature[std::min(i, n - 1)];
}

// Shortest way along the road between two places, in either direction. Between main route places
// only the loop itself is measured, not a shorter way through a branch.
float TrackLayout::NetworkDistance(int ra, float a, int rb, float b) const {
    const float loop = routes.front().length;
    // The shorter way round: on a 400 m loop, arcs 10 and 390 are 20 m apart, not 380.
    auto onLoop = [&](float x, float y) {
        const float d = std::fabs(std::fmod(x - y, loop));
        return std::min(d, loop - d);
    };
    // A place on a branch reaches the main route through its fork (backwards) or its join.
    struct Exit {
        float mainArc, cost;
    };
    struct Exits {
        Exit way[2];
        int count;
    };
    auto exits = [&](int r, float s) -> Exits {
        if (r == 0) return {{{s, 0.0f}, {s, 0.0f}}, 1};
        // With a fork at 100, a join at 160 and an 80 m branch, a place 10 m along it reaches main
        // arc 105 in 10 + 5 = 15 m by the fork, or 70 + 55 = 125 m by the join; the smaller wins.
        const LayoutRoute& route = Route(r);
        return {{{route.forkArc, s}, {route.joinArc, route.length - s}}, 2};
    };
    // Places on one branch need no detour through its ends: arcs 30 and 31 are 1 m apart, while
    // the exits below would give 61 m.
    if (ra == rb && ra != 0) return std::fabs(a - b);
    const Exits ea = exits(ra, a), eb = exits(rb, b);
    float best = 1e30f;
    for (int i = 0; i < ea.count; ++i)
        for (int j = 0; j < eb.count; ++j)
            best = std::min(best,
                            ea.way[i].cost + eb.way[j].cost + onLoop(ea.way[i].mainArc, eb.way[j].mainArc));
    return best;
}

// Whether a main route arc lies strictly between fork and join, on the stretch the branch runs
// beside. Adding the loop before the modulo keeps the differences positive for arcs within one
// lap.
bool TrackLayout::InsideFork(float s, const LayoutRoute& branch) const {
    const float loop = routes.front().length;
    const float span = std::fmod(branch.joinArc - branch.forkArc + loop, loop);
    const float into = std::fmod(s - branch.forkArc + loop, loop);
    return into > 0.0f && into < span;
}

bool TrackLayout::CheckClearance(float roadWidth, float corridorHalfWidth, std::string* error) const {
    // Every metre of every route against every other. Places near each other along the road are the
    // same bend or the two ways next to a fork or join: a semicircle's chord is 2 / pi of its arc,
    // two ways that part at 45 degrees are 0.38 m apart per metre driven on each, and ways that part
    // need a corridor's width of driving to get clear of each other.
    struct Place {
        int route;
        float arc;
        Vector2 p;
    };
    std::vector<Place> places;
    for (int r = 0; r < RouteCount(); ++r)
        for (float s = 0.0f; s < Route(r).length; s += 1.0f) places.push_back({r, s, PositionAt(r, s)});
    const float wallDistance = 2.0f * corridorHalfWidth + wallGap;
    auto where = [&](const Place& x) {
        return (x.route == 0 ? std::string("the main route") : "branch " + std::to_string(x.route - 1)) +
               " at " + Metres(x.arc) + At(x.p);
    };
    // Overlapping roads first: they are the worse fault and the one to fix first.
    for (const bool roads : {true, false}) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            for (std::size_t j = i + 1; j < places.size(); ++j) {
                const Place &a = places[i], &b = places[j];
                const float d = Vector2::Distance(a.p, b.p);
                // The first pass measures against the road's width alone, the second against the
                // full corridor on both sides, so a pair that passes the first can still fail the
                // second.
                if (d >= (roads ? roadWidth + wallGap : wallDistance)) continue;
                const float driven = NetworkDistance(a.route, a.arc, b.route, b.arc);
                // Pairs whose driving distance is explained by a bend or a fork are skipped. With
                // a corridor half width of 9.5, places 5 m apart are compared further only if more
                // than 34 m of road lies between them.
                if (driven <= d * 3.0f + 2.0f * corridorHalfWidth) continue;
                if (roads) {
                    *error = "the road overlaps itself: " + where(a) + " and " + where(b) + " are only " +
                             Metres(d) + " apart; roads need " + Metres(roadWidth + wallGap) +
                             " between centre lines";
                    return false;
                }
                // A dirt cut is a shortcut laid on purpose: across it there is no wall to make room for.
                bool cut = false;
                // Both places must lie within the same cut on the main route; a pair involving a
                // branch gets no exemption.
                for (const LaidCut& c : cuts)
                    cut = cut || (a.route == 0 && b.route == 0 && a.arc >= c.fromArc && a.arc <= c.toArc &&
                                  b.arc >= c.fromArc && b.arc <= c.toArc);
                // The difference is what a driver would save by crossing over; up to maxShortcut
                // the closeness is accepted.
                if (!cut && driven - d > maxShortcut) {
                    *error = "two stretches of road run too close for a wall between them: " + where(a) +
                             " and " + where(b) + " are " + Metres(d) + " apart (a wall needs " +
                             Metres(wallDistance) + "), and cutting across would save " + Metres(driven - d) +
                             " of driving";
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace trackgen
