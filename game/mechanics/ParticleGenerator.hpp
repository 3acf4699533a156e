#pragma once
// Fills a level's lava and water positions with pools of liquid particles, and, once lava
// has met water, hands the two pools to the current mode's controller to put the lava out.
// One per gameplay scene; the level controller holds it as its liquid generator.
#include "engine/core/Core.hpp"
#include "engine/render/Rect.hpp"
#include "game/mechanics/DynamicParticle.hpp"

namespace velmora {

class ParticleGenerator : public Component {
public:
    static constexpr const char* kParticleTemplate = "LiquidPhysics/DynamicParticleNew";
    static constexpr int kParticlesPerPool = 50;
    static constexpr int kMarkedLavaPerPool = 20;
    static constexpr float kConversionDelay = 0.7f;
    static constexpr float kParticleRadius = 0.6f;  // world units, of every particle the template spawns

    Vector3 particleForce{};  // set in the scene: x and y push every new particle
    float angle = 0;          // the random turn of the particle spawned last
    bool isSetStateChange = false;  // the conversion latch
    int j = 0;                // the last draw of the lava marking
    float instaceTime = 0.01f;  // seconds between two spawns

    // Spawns a pool of 50 particles of `state` under `parent`, one per `instaceTime` (at most
    // one a frame). A sequence the level controller runs, one per lava or water position.
    Sequence InstaneLiqui(Transform& parent, DynamicParticle::STATES state);
    // Sets the latch and, 0.7 s later, asks the controller of the current mode to convert
    // the pools of the two particles. Started by the lava particle that touched water.
    Sequence SetStateParticleChange(Transform& childLiquid, Transform& childWater);
    bool GetFlagSetState() const { return isSetStateChange; }

    // The spots a new particle may appear on, relative to the pool's position: a hexagonal
    // patch five wide, `spacing` apart, listed bottom row first (a pool's worth of them).
    static constexpr int kSpawnSpots = kParticlesPerPool;
    static Vector2 SpawnOffset(int spot, float spacing);
    // The patch a pool is poured over, relative to its position: every spawn spot of a particle
    // of the template's size, with the particle's own extent (about 6 wide and 12 tall).
    static Rect PourPatch();

private:
    // The lowest spot of the patch around the pool where a particle of `radius` touches
    // nothing (`self` aside): the particles spawned just before have not fallen clear yet,
    // and a pool may stand near a wall. With every spot taken, the top one.
    static Vector2 FindSpawnPoint(const Transform& pool, float radius, const Collider2D& self);
};

}  // namespace velmora
