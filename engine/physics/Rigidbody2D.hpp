#pragma once
// A 2D rigid body: makes its object, and every collider under it that has no nearer body,
// move as one under the physics. Dynamic bodies are moved by forces and contacts and write
// their pose to the transform after each step; kinematic and static ones follow their
// transform (a kinematic one moved by its transform sweeps there during the step, so it
// pushes what it meets; one given a velocity of its own moves by it and writes back too).
// Every setting may be changed at any time, also before the physics system exists.
// Angles in degrees, angular velocities in degrees per second; mass in kilograms, spread
// over the body's solid colliders by area.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

namespace detail {
struct BodyState;
class PhysicsWorld;
}  // namespace detail

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D {
    Force,    // a push spread over the next physics step
    Impulse,  // an instant change of momentum
};

class Rigidbody2D final : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    // true makes the body kinematic, false dynamic.
    void SetKinematic(bool kinematic);

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }  // linear drag
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // Dynamic bodies only. A Force acts during the next step (forces added in FixedUpdate
    // act in this step's); an Impulse changes the velocity at once.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    // World position and angle of the body (its transform's, until it has been simulated).
    Vector2 position() const;
    float rotation() const;
    // Teleports the body and its transform.
    void SetPosition(Vector2 position);
    // Moves the body to `position` during the next step, through the things in the way.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    bool IsSleeping() const;
    void WakeUp();
    // Units per second. A body slower than this (and turning under 10 degrees per second)
    // counts as still, and a group of touching bodies that have all been still for half a
    // second sleeps together. 0, the default, leaves the body to the physics engine's own,
    // far stricter, rule; a group with such a dynamic body in it is left to that rule too.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float unitsPerSecond);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    float sleepThreshold_ = 0;
    // Kept here while no simulated body exists, and carried over when it is made or removed.
    Vector2 velocity_{};
    float angularVelocity_ = 0;
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace velmora
