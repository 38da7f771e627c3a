// For every pixel of a track's picture: how far it is from the nearest centre line of any route,
// on which side, and where along that route. The ground painter colours pixels by it and the wall
// tracer follows its contour, so the walls stand exactly on the painted tyre barrier, also where
// two routes of a fork run together.
#pragma once

#include <cstdint>
#include <vector>

#include "TrackLayout.h"
#include "platform/core/Vector2.h"

namespace trackgen {

class CorridorField {
public:
    // The picture's top-left world corner, its size in pixels and its resolution; pixels further
    // than reach metres from every centre line are left far (distance 1e9). With the road's and
    // the corridor's half widths given, the layout's dirt cuts count as corridor too (CutDistance).
    CorridorField(const TrackLayout& layout, platform::Vector2 origin, int width, int height,
                  float pixelsPerUnit, float reach, float roadHalfWidth = 0.0f,
                  float corridorHalfWidth = 0.0f);

    // A point on a dirt cut, as a distance from a centre line: its middle reads as dirt just off the
    // road's edge and its sides as the corridor's edge, so the cut is painted as the run-off is and
    // its edge is where the wall stands. Outside every cut, 1e9.
    float CutDistance(platform::Vector2 p) const;

    int Width() const { return width; }
    int Height() const { return height; }
    // The world position of pixel (px, py)'s centre; rows run down the picture.
    platform::Vector2 PixelCentre(int px, int py) const;

    std::size_t Index(int px, int py) const {
        return static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px);
    }
    float Distance(std::size_t i) const { return distance[i]; }
    float Lateral(std::size_t i) const { return lateral[i]; } // left of the driving direction positive
    float Arc(std::size_t i) const { return arc[i]; }
    int RouteOf(std::size_t i) const { return route[i]; }

private:
    platform::Vector2 origin;
    int width;
    int height;
    float pixelsPerUnit;
    std::vector<float> distance;
    std::vector<float> lateral;
    std::vector<float> arc;
    std::vector<std::uint8_t> route;
    std::vector<LaidCut> cuts;
    float roadHalf = 0.0f;
    float corridorHalf = 0.0f;
};

} // namespace trackgen
