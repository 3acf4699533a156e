#pragma once
// Pins this object's Rigidbody2D to another body (or to a fixed point in the world when
// `connectedBody` is empty) at `anchor`, a point in this object's local space; the bodies
// turn freely about it, within `limits` when `useLimits` is set. The joint angle is this
// body's turn relative to the connected one since the joint was made, in degrees,
// counter-clockwise positive.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

namespace detail {
struct JointState;
class PhysicsWorld;
}  // namespace detail

class Rigidbody2D;

struct JointAngleLimits2D {
    float min = 0;  // degrees
    float max = 0;
};

class HingeJoint2D final : public Component {
public:
    HingeJoint2D();
    ~HingeJoint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody2D* body);
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 localAnchor);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointAngleLimits2D limits() const { return limits_; }
    // A pair given the wrong way round is swapped (and reported).
    void SetLimits(JointAngleLimits2D limits);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool collide);

    // The current joint angle; 0 while the joint is not simulated.
    float jointAngle() const;
    // Whether the joint exists in the physics world (both bodies are there).
    bool isSimulated() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    void Rebuild();

    Ref<Rigidbody2D> connectedBody_;
    bool hasConnectedBody_ = false;  // tells a destroyed connected body from none
    Vector2 anchor_{};
    bool useLimits_ = false;
    JointAngleLimits2D limits_{};
    bool enableCollision_ = false;
    std::unique_ptr<detail::JointState> state_;
};

}  // namespace velmora
