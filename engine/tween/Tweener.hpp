#pragma once
// Base of the tweens: moves a value from `from` to `to` over `duration` seconds, read
// through `curve`, once, in loops or back and forth. The tween advances only while the
// component is enabled and its object active; the tween system moves every such tween
// once per frame, after Update and the sequence resumes.
//
// Play state is a factor along from -> to and a play direction:
//   - enabling never resets; a tween picks up where it stopped;
//   - ResetToBeginning puts the factor at the start of the current direction (from when
//     playing forward), restarts the delay and writes that value at once;
//   - PlayForward / PlayReverse set the direction and enable the tween; they never reset,
//     so "play forward and reset to the beginning" (either order) runs from `from`;
//   - Once stops at the end of its direction: it stays enabled, holds `to` (or `from` in
//     reverse), stops writing and raises onFinished once; Loop starts over at `from`
//     after each lap (the lap's last frame shows `to`); PingPong runs from -> to -> from
//     as a triangle wave without changing the play direction. Loop and PingPong never finish.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/tween/AnimationCurve.hpp"

namespace velmora {

enum class TweenStyle { Once, Loop, PingPong };

class Tweener : public Component {
public:
    float duration = 1;     // seconds for one lap from -> to
    float delay = 0;        // seconds to wait after a reset (or the first start) before moving
    TweenStyle style = TweenStyle::Once;
    AnimationCurve curve = AnimationCurve::Linear();
    bool ignoreTimeScale = false;  // true: real seconds, so it also runs at time scale 0
    // A flourish only (a pop, a bounce, a wobble, a camera swing), never something the play
    // depends on: while `reduceDecoration` is set, a Once tween goes straight to its end and a
    // looping one holds still at `from`.
    bool decorative = false;
    // The player's "less motion" choice, for every decorative tween of the process.
    static inline bool reduceDecoration = false;
    Event<> onFinished;            // a Once tween reached the end of its direction

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Flips the direction and plays (a toggle that opens and closes a panel).
    void Toggle() { Play(direction_ < 0); }
    void ResetToBeginning();
    // Writes the value at a linear factor (0 = from, 1 = to), read through the curve.
    // The play state does not change.
    void Sample(float factor);

    // Moves the tween on by `seconds` of its own time base, as the tween system does each
    // frame; does nothing while disabled, inactive or finished.
    void Advance(float seconds);

    float tweenFactor() const;  // linear factor of the current position, 0..1
    bool playingForward() const { return direction_ > 0; }
    bool finished() const;
    bool delaying() const { return delayLeft_ > 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Writes the tweened value for the curved factor (0 = from, 1 = to; may leave 0..1
    // when the curve overshoots).
    virtual void OnUpdate(float curvedFactor) = 0;

private:
    // Position along the tween in laps: 0..1 for Once and Loop, 0..2 for PingPong.
    double phase_ = 0;
    int direction_ = 1;
    float delayLeft_ = 0;
    bool delayArmed_ = false;
};

}  // namespace velmora
