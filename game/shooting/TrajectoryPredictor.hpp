#pragma once
// Where an arrow launched with a velocity is after some seconds: 2.5 times the world's
// gravity and no drag, as the arrow's rigid body is set up.
#include "engine/math/Vector.hpp"

namespace velmora {

class TrajectoryPredictor {
public:
    // The arrows' rigid bodies fall at this many times the world's gravity.
    static constexpr float kArrowGravityScale = 2.5f;

    static Vector2 CalculatePosition(float elapsedTime, Vector2 launchVelocity, Vector2 initalPosition);
};

}  // namespace velmora
