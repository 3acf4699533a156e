/*
 * Evaluates colour and number curves by finding the two keys around t and blending between them;
 * outside the keys the nearest end key holds.
 */
#include "engine/render/Gradient.hpp"

namespace velmora {

Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            // With keys at 0 and 0.5, t = 0.25 gives 0.25 / 0.5, halfway. Keys closer than 1e-6
            // act as a step to the later one, which avoids dividing by almost nothing.
            return Color::Lerp(a.color, b.color, span > 1e-6f ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

float FloatCurve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            return Mathf::Lerp(a.value, b.value, span > 1e-6f ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().value;
}

}  // namespace velmora
