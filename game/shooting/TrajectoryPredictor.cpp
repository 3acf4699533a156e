/*
 * Evaluates the closed-form path p + v*t + g*t*t/2, so a point at any time is found directly,
 * without stepping.
 */
#include "game/shooting/TrajectoryPredictor.hpp"

#include "engine/physics/Physics2D.hpp"

namespace velmora {

Vector2 TrajectoryPredictor::CalculatePosition(float elapsedTime, Vector2 launchVelocity, Vector2 initalPosition) {
    const Vector2 gravity = Physics2D::gravity() * kArrowGravityScale;
    return initalPosition + launchVelocity * elapsedTime + gravity * (0.5f * elapsedTime * elapsedTime);
}

}  // namespace velmora
