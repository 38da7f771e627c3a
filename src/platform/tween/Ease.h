// Easing curves for tweens: each maps the elapsed fraction t of a tween, in [0, 1], to the fraction of
// the change applied. All start at 0 and end at 1; t outside [0, 1] is clamped.
#pragma once

namespace platform {

class Ease {
public:
    enum class Type { Linear, InSine, OutSine, InOutSine, InCubic, OutCubic, InOutCubic };

    static float Evaluate(Type type, float t);

    static float Linear(float t);
    static float InSine(float t);
    static float OutSine(float t);
    // Slow at both ends, fastest in the middle.
    static float InOutSine(float t);
    static float InCubic(float t);
    // Fast start that settles softly.
    static float OutCubic(float t);
    static float InOutCubic(float t);
};

} // namespace platform
