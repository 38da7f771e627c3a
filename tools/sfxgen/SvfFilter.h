// State-variable filter (trapezoidal, "zero-delay feedback" form): low, band and high pass at once,
// stable while its cutoff is swept every sample, which most of our sounds do.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {

class SvfFilter {
public:
    struct Out {
        float low;
        float band; // unity gain at the centre frequency
        float high;
    };

    void Set(float cutoffHz, float q, float rate) {
        const float f = std::clamp(cutoffHz, 5.0f, 0.49f * rate);
        g = std::tan(std::numbers::pi_v<float> * f / rate);
        k = 1.0f / std::max(q, 0.05f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    Out Process(float v0) {
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return {v2, k * v1, v0 - k * v1 - v2};
    }

    float Low(float v) { return Process(v).low; }
    float Band(float v) { return Process(v).band; }
    float High(float v) { return Process(v).high; }

private:
    float g = 0.0f, k = 1.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
};

} // namespace sfxgen
