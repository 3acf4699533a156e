#pragma once
// A curve through keys (time, value) that tweens read their progress through: straight
// lines between sampled points, or smooth segments where a key carries tangents.
// Outside the first and last key it holds their values.
#include <utility>
#include <vector>

namespace velmora {

class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;   // slope arriving at the key
        float outTangent = 0;  // slope leaving the key
    };

    AnimationCurve() = default;
    // Keys with their own tangents, sorted by time.
    explicit AnimationCurve(std::vector<Key> keys);

    // Sampled points joined by straight lines.
    static AnimationCurve Sampled(const std::vector<std::pair<float, float>>& points);
    static AnimationCurve Linear(float time0 = 0, float value0 = 0, float time1 = 1, float value1 = 1);
    // Starts and ends with zero slope: slow, fast, slow (3s² − 2s³ between the two keys).
    static AnimationCurve EaseInOut(float time0 = 0, float value0 = 0, float time1 = 1, float value1 = 1);
    // 0 to 1, slightly past 1 and back: the pop of a panel or a button.
    static AnimationCurve BackOut();

    // An empty curve reads as the identity, so a tween without a curve runs linearly.
    float Evaluate(float time) const;

    const std::vector<Key>& keys() const { return keys_; }
    void AddKey(Key key);

private:
    std::vector<Key> keys_;
};

}  // namespace velmora
