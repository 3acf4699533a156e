/*
 * Both `Start` methods follow one path: find a tween on the same object, give it a random lap
 * through `Wobble`, set end points around the resting pose, then restart it. A missing tween is
 * passed over, so an object may carry the scale tween, the position tween, both or neither. The
 * resting pose has to be read before `PlayFromStart`, because from then on the tween moves the
 * object.
 */
#include "game/ui/WingAnimation.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tween.hpp"

namespace velmora {

namespace {

constexpr float kShortestLap = 1.2f, kLongestLap = 2.5f;  // seconds
constexpr float kLeastBreath = 0.95f, kMostBreath = 0.98f;  // of the resting size
constexpr float kLeastDrift = 0.1f, kMostDrift = 0.25f;     // of a position unit

void Wobble(Tweener& tween) {
    tween.duration = Random::Range(kShortestLap, kLongestLap);
    tween.style = TweenStyle::PingPong;
    tween.curve = AnimationCurve::EaseInOut();
    tween.decorative = true;
}

void PlayFromStart(Tweener& tween) {
    tween.ResetToBeginning();
    tween.PlayForward();
}

// A drift of 0.1 to 0.25 either way; a sign drawn as 0 counts as positive.
float Drift() {
    const float amount = Random::Range(kLeastDrift, kMostDrift);
    return Random::Range(-1.0f, 1.0f) >= 0 ? amount : -amount;
}

}  // namespace

void WingAnimation::Start() {
    if (auto* scale = gameObject().GetComponent<TweenScale>()) {
        Wobble(*scale);
        const float a = Random::Range(kLeastBreath, kMostBreath);
        const float b = Random::Range(kLeastBreath, kMostBreath);
        // x and y are drawn separately, so the shape squashes slightly as it shrinks; `from` keeps
        // whatever the component already holds.
        scale->to = {a, b, 1};
        PlayFromStart(*scale);
    }
    if (auto* position = gameObject().GetComponent<TweenPosition>()) {
        Wobble(*position);
        const Vector3 at = transform().localPosition();
        const float dx = Drift();
        const float dy = Drift();
        position->to = at + Vector3{dx, dy, 0};
        PlayFromStart(*position);
    }
}

void WingAnimation2::Start() {
    auto* rotation = gameObject().GetComponent<TweenRotation>();
    if (!rotation) return;
    Wobble(*rotation);
    const float z = transform().localEulerAngles().z;
    const int back = Random::Range(2, 5);  // 2, 3 or 4 degrees
    const int forth = Random::Range(1, 4);  // 1, 2 or 3 degrees
    // Resting at 10 degrees with `back` 3 and `forth` 2, it rocks between 7 and 12.
    rotation->from = {0, 0, z - static_cast<float>(back)};
    rotation->to = {0, 0, z + static_cast<float>(forth)};
    PlayFromStart(*rotation);
}

}  // namespace velmora
