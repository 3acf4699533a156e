/*
 * Keeps a hinge's settings and carries them into the physics world. A new connected body, anchor
 * or collision flag goes through Rebuild, while limits are written straight into the live Box2D
 * joint. A hinge can be in a world and still have no joint, so state_->world and state_->joint are
 * tested separately.
 */
#include "engine/physics/HingeJoint2D.hpp"

#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

namespace velmora {

namespace {
// Box2D does not solve sleeping bodies, so a changed limit would have no effect on them until
// something else woke them.
void WakeBodies(b2Joint& joint) {
    joint.GetBodyA()->SetAwake(true);
    joint.GetBodyB()->SetAwake(true);
}
}  // namespace

HingeJoint2D::HingeJoint2D() : state_(std::make_unique<detail::JointState>(*this)) {}

HingeJoint2D::~HingeJoint2D() {
    if (state_->world) state_->world->Remove(*state_);
}

void HingeJoint2D::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->world().Add(*state_);
}

void HingeJoint2D::OnDisable() {
    if (state_->world) state_->world->Remove(*state_);
}

void HingeJoint2D::Rebuild() {
    if (state_->world) state_->world->JointChanged(*state_);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    hasConnectedBody_ = body != nullptr;
    Rebuild();
}

void HingeJoint2D::SetAnchor(Vector2 localAnchor) {
    anchor_ = localAnchor;
    Rebuild();
}

void HingeJoint2D::SetEnableCollision(bool collide) {
    enableCollision_ = collide;
    Rebuild();
}

void HingeJoint2D::SetUseLimits(bool use) {
    useLimits_ = use;
    if (b2RevoluteJoint* joint = state_->joint) {
        joint->EnableLimit(use);
        WakeBodies(*joint);
    }
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    // Box2D requires the lower limit not to exceed the upper one, so the pair is put in order
    // before it is stored or passed on: 30 and -10 become -10 to 30.
    if (limits.min > limits.max) {
        Log::Warning("HingeJoint2D on \"", gameObject().name(), "\": limits min ", limits.min, " above max ", limits.max,
                     "; swapped");
        std::swap(limits.min, limits.max);
    }
    limits_ = limits;
    if (b2RevoluteJoint* joint = state_->joint) {
        // Limits are kept in degrees here, but the joint takes radians.
        joint->SetLimits(limits.min * Mathf::Deg2Rad, limits.max * Mathf::Deg2Rad);
        WakeBodies(*joint);
    }
}

bool HingeJoint2D::isSimulated() const {
    if (state_->world) state_->world->Prepare();
    return state_->joint != nullptr;
}

float HingeJoint2D::jointAngle() const {
    // isSimulated also runs Prepare, so the joint is read only after that call, and only when it
    // is not null.
    if (!isSimulated()) return 0;
    return state_->joint->GetJointAngle() * Mathf::Rad2Deg;
}

}  // namespace velmora
