// The designer values of a camera's look-ahead and zoom (tuning.json, "camera" section). The rule
// they serve: at any speed the road the car will cover in aheadSeconds, beyond its nose and a margin,
// is on screen, whichever way the car heads and whatever the shape of the view.
#pragma once

namespace game {

struct CameraLookAheadDef {
    float aheadSeconds = 1.5f;            // seconds of travel that must be on screen ahead of the car
    float carHalfLength = 1.1f;           // metres from the car's centre to its nose (and to its tail)
    float aheadMargin = 1.5f;             // metres of road beyond that point, so it is not on the very edge
    float behindMargin = 1.5f;            // metres of road kept on screen behind the car's tail
    float followAllowance = 1.5f;         // metres the rig may stray from where the offset expects the car
    float minHalfExtent = 9.0f;           // the closest zoom: half the shorter side of the view, metres
    float offsetSmoothTime = 0.45f;       // seconds, smoothing of the look-ahead offset
    float zoomSmoothTime = 0.8f;          // seconds, smoothing of the zoom
    float headingMinSpeed = 1.0f;         // metres per second; slower, the car's facing gives the heading
    float deathHoldTime = 0.7f;           // seconds the camera stays over a wreck
    float deathGlideTime = 0.6f;          // seconds it then takes to glide to where the car comes back
    float referenceAspect = 16.0f / 9.0f; // width / height of the landscape window views are held to
    // A view's longer side is at least this share of the longer side of a referenceAspect view at
    // the same speed: a split screen's squarish half is zoomed out until the road ahead along its
    // long side reaches as far as along a landscape window's (its shorter side alone, as wide as a
    // landscape window is tall, loses the road round the corner after every bend). Landscape and
    // portrait windows of the reference shape already match, so they keep their zoom. 0 lets the
    // shorter side alone set the zoom.
    float longSideShare = 1.0f;
    // The followed car is kept out from under its player's screen pieces (controls, HUD boxes):
    // clearMargin metres of map beyond the car's outline stay clear of them, and the view may zoom
    // out by up to maxClearZoom times so that the road ahead stays on screen with the car moved aside.
    float clearMargin = 0.5f;
    float maxClearZoom = 1.6f;
};

} // namespace game
