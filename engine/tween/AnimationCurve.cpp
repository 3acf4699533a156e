/*
 * Keeps keys sorted by time and interpolates between neighbours with cubic Hermite segments. Every
 * way of adding keys preserves that order, because Evaluate finds its segment by binary search.
 */
#include "engine/tween/AnimationCurve.hpp"

#include <algorithm>
#include <utility>

namespace velmora {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Sampled(const std::vector<std::pair<float, float>>& points) {
    std::vector<Key> keys;
    keys.reserve(points.size());
    for (const auto& [time, value] : points) keys.push_back({time, value, 0, 0});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    // Each key's tangents are the slopes of its neighbouring segments, which makes the
    // Hermite segments straight lines.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const float span = keys[i + 1].time - keys[i].time;
        // Two points at the same time get slope 0 instead of a division by zero. For points (0,
        // 0), (0.5, 1), (1, 1) the slopes are 2 and 0, so the middle key arrives with 2 and leaves
        // with 0.
        const float slope = span > 0 ? (keys[i + 1].value - keys[i].value) / span : 0;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    AnimationCurve curve;
    curve.keys_ = std::move(keys);
    return curve;
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    return Sampled({{time0, value0}, {time1, value1}});
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
    return AnimationCurve({{time0, value0, 0, 0}, {time1, value1, 0, 0}});
}

void AnimationCurve::AddKey(Key key) {
    // Lands after keys of equal time. Neighbouring tangents are not recomputed, so a key added to
    // a sampled curve can bend the lines beside it.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float time, const Key& k) { return time < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return time;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave a time strictly between the first and last key, so next has a key
    // before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    const Key& k1 = *next;
    const Key& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    if (span <= 0) return k1.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. With
    // EaseInOut's defaults, time 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

AnimationCurve AnimationCurve::BackOut() {
    std::vector<std::pair<float, float>> points;
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24, u = t - 1;
        // At t = 0, u is -1 and the terms cancel to 0; at t = 1, u is 0 and leaves 1. Between them
        // it overshoots, peaking at about 1.1 near t = 0.58.
        points.emplace_back(t, 1 + c3 * u * u * u + c1 * u * u);
    }
    return Sampled(points);
}

}  // namespace velmora
