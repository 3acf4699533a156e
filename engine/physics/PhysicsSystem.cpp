/*
 * Ties the physics world to the engine's fixed step: PhysicsStep advances the world, and
 * AfterPhysicsStep then hands out the contacts. The system owns the world, so components must not
 * use it once the system is gone.
 */
#include "engine/physics/PhysicsSystem.hpp"

#include "engine/physics/detail/PhysicsWorld.hpp"

namespace velmora {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<detail::PhysicsWorld>()) {}

// Defined here because the header only declares PhysicsWorld, and unique_ptr needs the complete
// type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::PhysicsStep(float dt) { world_->Step(dt); }

void PhysicsSystem::AfterPhysicsStep() { world_->DispatchContacts(); }

bool PhysicsSystem::isStepping() const { return world_->stepping(); }

int PhysicsSystem::bodyCount() const {
    world_->Prepare();
    return world_->bodyCount();
}

int PhysicsSystem::colliderCount() const {
    world_->Prepare();
    return world_->colliderCount();
}

}  // namespace velmora
