#pragma once
// The liquid particle template, registered as "LiquidPhysics/DynamicParticleNew": a small
// round body with its collider, the particle component and its three effects (the glow of
// lava, the burst where lava meets water, the look of water) on child objects.
#include <memory>

#include "engine/core/Prefab.hpp"

namespace velmora {

// World size of a particle: the template's scale times the collider's radius of 0.1, so a
// lava or water particle is 0.6 units across its radius and a pool of 50 sits well beside a
// 10-unit hero.
inline constexpr float kLiquidParticleScale = 6;

std::shared_ptr<const Prefab> MakeDynamicParticlePrefab();
// Registers the template with Resources (again: the newest registration wins).
void RegisterLiquidTemplates();

}  // namespace velmora
