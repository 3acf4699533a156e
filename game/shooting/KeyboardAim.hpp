#pragma once
// Aims and shoots with the keys, for a player without a pointer: Left and Right turn the aim
// (1 degree a press, 5 with Shift), Up and Down set the force (5 % a press), Space lets go; a
// gamepad's left stick points the shot and sets its force, its A (or right trigger) lets go. It
// makes the drag a finger would make (a press in the middle of the screen, then the finger
// pulled back the opposite way to the shot), so the guide line, the string and the hero's pose
// follow as they do for a finger, and a replay records it as that drag.
#include "engine/core/Component.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

class KeyboardAim : public Component {
public:
    static constexpr Vector2 kPress{960, 540};  // canvas pixels, y up: the middle of the screen
    static constexpr float kFullPull = 218;     // canvas pixels of a full-force pull
    static constexpr float kTurnStep = 1, kShiftTurnStep = 5;  // degrees
    static constexpr float kForceStep = 0.05f;

    float angle = 0;       // degrees, the way the arrow goes: 0 towards +x, 90 straight up
    float force = 0.8f;    // 0..1 of a full pull

    void OnEnable() override;
    void OnDisable() override;

    void OnKey(Key key, bool shift);
    // A gamepad's stick pushed out: the shot goes the way it points, as hard as it is pushed.
    void OnStick(Vector2 tilt);
    bool aiming() const { return aiming_; }
    // Where the finger would be for the aim in force.
    Vector2 PullPoint() const;

private:
    void BeginAim();

    bool aiming_ = false;
    bool facingChosen_ = false;
};

}  // namespace velmora
