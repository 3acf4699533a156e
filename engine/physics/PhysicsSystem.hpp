#pragma once
// The engine system that runs the 2D physics world. Add it with engine.AddSystem<PhysicsSystem>();
// bodies and colliders made before it exists join it on its first use.
//
// Each fixed step: transforms moved by code (tweens, walking, parenting) are pushed into
// their bodies, the world advances, dynamic bodies write their pose back. The contacts that
// began during the step are handed out afterwards (AfterPhysicsStep), never inside it, in
// the order they began: once per pair of colliders that starts touching, to every component
// of both colliders' objects (and of the body's object when a collider sits on a child),
// disabled components included. OnCollisionEnter for solid pairs, OnTriggerEnter when either
// collider is a trigger. A pair whose object a handler has destroyed or deactivated gets no
// further calls; Destroy() itself only acts at the end of the frame.
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

namespace detail {
class PhysicsWorld;
}

class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The running engine's physics system, or null.
    static PhysicsSystem* Current();

    void PhysicsStep(float dt) override;
    void AfterPhysicsStep() override;

    // True only while the world is advancing; no game code runs then.
    bool isStepping() const;
    int bodyCount() const;     // simulated bodies, the colliders' own static ones included
    int colliderCount() const; // colliders in the world

    // For the physics components and queries.
    detail::PhysicsWorld& world() { return *world_; }

private:
    std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace velmora
