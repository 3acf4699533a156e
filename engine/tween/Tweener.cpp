/*
 * Runs a tween's clock and turns its position into a written value. Advance spends the delay,
 * moves phase_ by the share of a lap that passed, then samples the curve and passes the result to
 * OnUpdate. Enabling and disabling only sign the tween in and out of the tween system, so phase,
 * direction and remaining delay survive.
 */
#include "engine/tween/Tweener.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace velmora {

void Tweener::Play(bool forward) {
    direction_ = forward ? 1 : -1;
    SetEnabled(true);
}

void Tweener::ResetToBeginning() {
    // Uses the direction set at the time of the call, 1 being the start in reverse.
    phase_ = direction_ > 0 ? 0.0 : 1.0;
    delayLeft_ = delay;
    delayArmed_ = true;
    Sample(static_cast<float>(phase_));
}

void Tweener::Sample(float factor) { OnUpdate(curve.Evaluate(factor)); }

float Tweener::tweenFactor() const {
    // Folds the second lap back: phase 1.75 reads as 0.25.
    if (style == TweenStyle::PingPong) return static_cast<float>(phase_ <= 1 ? phase_ : 2 - phase_);
    return static_cast<float>(phase_);
}

bool Tweener::finished() const {
    if (style != TweenStyle::Once) return false;
    return direction_ > 0 ? phase_ >= 1 : phase_ <= 0;
}

void Tweener::Advance(float seconds) {
    // Leaving once finished is what keeps onFinished from being raised every frame.
    if (!isActiveAndEnabled() || finished()) return;
    if (!delayArmed_) {
        delayLeft_ = delay;
        delayArmed_ = true;
    }
    if (delayLeft_ > 0) {
        if (seconds <= delayLeft_) {
            delayLeft_ -= seconds;
            return;
        }
        // Time beyond the delay still moves the tween: 0.25 s against 0.1 s left moves it by 0.15
        // s.
        seconds -= delayLeft_;
        delayLeft_ = 0;
    }

    if (decorative && reduceDecoration) {
        phase_ = style == TweenStyle::Once ? (direction_ > 0 ? 1.0 : 0.0) : 0.0;
        Sample(tweenFactor());
        if (finished()) onFinished.Raise();
        return;
    }

    const double step = duration > 0 ? static_cast<double>(seconds) / duration : 1.0;
    switch (style) {
        case TweenStyle::Once:
            phase_ = std::clamp(phase_ + direction_ * step, 0.0, 1.0);
            break;
        case TweenStyle::Loop:
            if (duration <= 0) {
                phase_ = direction_ > 0 ? 1.0 : 0.0;
                break;
            }
            phase_ += direction_ * step;
            // A lap that ends exactly on its last frame shows that end before starting over.
            if (phase_ > 1) {
                // 1.25 wraps to 0.25, while 2.0 wraps to 0 and is shown as 1.
                phase_ -= std::floor(phase_);
                if (phase_ == 0) phase_ = 1;
            } else if (phase_ < 0) {
                // The floor of a negative phase is below it, so -0.25 becomes 0.75.
                phase_ -= std::floor(phase_);
            }
            break;
        case TweenStyle::PingPong:
            if (duration <= 0) {
                phase_ = 1.0;
                break;
            }
            phase_ = std::fmod(phase_ + direction_ * step, 2.0);
            // fmod keeps the sign: 0.1 less 0.3 gives -0.2, which becomes 1.8, the same factor 0.2
            // on the way back.
            if (phase_ < 0) phase_ += 2.0;
            break;
    }
    Sample(tweenFactor());
    if (finished()) onFinished.Raise();
}

void Tweener::OnEnable() {
    if (Engine* engine = Engine::Current()) {
        if (auto* system = engine->GetSystem<TweenSystem>()) system->Track(*this);
    }
}

void Tweener::OnDisable() {
    if (Engine* engine = Engine::Current()) {
        if (auto* system = engine->GetSystem<TweenSystem>()) system->Untrack(*this);
    }
}

}  // namespace velmora
