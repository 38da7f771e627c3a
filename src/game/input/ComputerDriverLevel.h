// ComputerDriverLevel: how well a computer driver plays, a designer asset read from the "drivers"
// section of tuning.json (one entry per level: "casual", "expert").
#pragma once

namespace game {

struct ComputerDriverLevel {
    float reactionDelay = 0.0f; // seconds: it acts on what its screen showed this long ago
    // Aim magnitudes it chooses from, per side, spread evenly from the smallest valid aim to the
    // slider's end; 0 means every aimStep metres instead.
    int aimLevels = 0;
    float aimStep = 0.25f;       // metres between aim values when aimLevels is 0
    float aimMargin = 0.25f;     // metres beyond the hook's minimum of the smallest aim
    int throwsPerCorner = 0;     // throws from the road closing ahead until it opens again; 0: any
    float timingError = 0.0f;    // seconds: the most a throw, release or flip comes late, drawn per action
    float anticipation = 1.0f;   // share of its reaction delay it allows for when it foresees the car
    float flipGain = 0.05f;      // a flip must raise the ground factor by this much
    float flipSettle = 0.3f;     // seconds on the same ground before a flip
    float planEvery = 0.0f;      // seconds between two plans of a throw (0: every frame)
    float aimCommitSlack = 0.0f; // a new aim must score this much above the one the marker is on its way to
    // A throw waits, the marker going over to the other aim meanwhile, while a throw to any aim
    // from further on (up to laterAimAhead seconds of driving straight on, while the road lets it)
    // would score laterAimSlack more; a slack of 0: it does not look.
    float laterAimSlack = 0.0f;
    float laterAimAhead = 0.4f;
    // Score a swing loses per radian it turns before the release (the planner's turnWeight): the
    // higher, the more it takes the smallest turn that does, over a wider turn to a longer road.
    float turnWeight = 1.0f;
    // Whether it prices dirt by the side it would cross it on: a level that does crosses dirt
    // straight on to road it sees beyond (the planner's CrossingRoad), flipped onto its best side
    // for dirt flipAhead seconds before the dirt, and flips back once on the road; one that does
    // not treats dirt as no road.
    bool flipCuts = false;
    float flipAhead = 0.0f;
    // Score a release loses per radian its heading is off the way the road's walls run before the
    // wall its road ends at (the planner's wallTurnWeight).
    float wallTurnWeight = 0.0f;
};

} // namespace game
