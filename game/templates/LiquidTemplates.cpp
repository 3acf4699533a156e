#include "game/templates/LiquidTemplates.hpp"

#include "engine/physics/Physics.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/mechanics/DynamicParticle.hpp"
#include "game/mechanics/ParticleGenerator.hpp"

namespace velmora {

namespace {

ParticleSystem& Effect(GameObject& particle, const char* name, bool active) {
    GameObject& object = particle.CreateChild(name);
    object.SetActive(active);
    auto& effect = object.AddComponent<ParticleSystem>();
    effect.sortingLayerName = "Liquid";
    effect.simulateInWorldSpace = true;
    effect.look = ParticleSystem::Look::SoftCircle;
    return effect;
}

// Embers that rise off the lava. Drawn under the pool's surface, so only those that have
// left the lava show.
void SetUpLavaGlow(ParticleSystem& glow) {
    glow.sortingOrder = -1;
    glow.loop = true;
    glow.duration = 1;
    glow.rateOverTime = 0.35f;
    glow.startLifetime = {0.5f, 1.0f};
    glow.startSpeed = {1.5f, 3.2f};
    glow.startSize = {0.2f, 0.38f};
    glow.startColor = Color::FromBytes(255, 226, 110);
    glow.startColor2 = Color::FromBytes(255, 150, 40);
    glow.gravityModifier = -0.08f;
    glow.drag = 1;
    glow.spreadAngle = 40;
    glow.shapeRadius = 0.06f;
    glow.colorOverLifetime = ColorGradient(Color::White(), Color::FromBytes(255, 90, 30, 0));
    glow.sizeOverLifetime = FloatCurve(1, 0.3f);
    glow.maxParticles = 6;
}

// Steam puffing out where lava meets water, and the lava going up in smoke.
void SetUpWaterToLava(ParticleSystem& burst) {
    burst.sortingOrder = 3;
    burst.loop = false;
    burst.playOnAwake = false;
    burst.duration = 1.5f;
    burst.rateOverTime = 0;
    burst.bursts = {{0, 4}};
    burst.startLifetime = {0.8f, 1.5f};
    burst.startSpeed = {1.5f, 4.0f};
    burst.startSize = {0.9f, 1.7f};
    burst.startColor = Color::FromBytes(244, 244, 244, 210);
    burst.startColor2 = Color::FromBytes(186, 186, 192, 190);
    burst.gravityModifier = -0.12f;
    burst.drag = 2;
    burst.spreadAngle = 120;
    burst.shapeRadius = 0.05f;
    burst.colorOverLifetime = ColorGradient(Color::White(), Color::White().WithAlpha(0));
    burst.sizeOverLifetime = FloatCurve(0.5f, 2.2f);
    burst.maxParticles = 16;
}

// Small bubbles that wink in the water.
void SetUpWater(ParticleSystem& water) {
    water.sortingOrder = 1;
    water.loop = true;
    water.duration = 1;
    water.rateOverTime = 0.2f;
    water.startLifetime = {0.4f, 0.8f};
    water.startSpeed = {0.3f, 0.8f};
    water.startSize = {0.14f, 0.26f};
    water.startColor = Color::FromBytes(240, 250, 255, 150);
    water.startColor2 = Color::FromBytes(200, 235, 255, 120);
    water.spreadAngle = 50;
    water.shapeRadius = 0.08f;
    water.colorOverLifetime = ColorGradient(Color::White(), Color::White().WithAlpha(0));
    water.maxParticles = 3;
}

void BuildDynamicParticle(GameObject& root) {
    root.SetLayer(LayerMask::NameToLayer("Metaballs"));
    root.transform().SetLocalScale({kLiquidParticleScale, kLiquidParticleScale, 1});

    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetBodyType(RigidbodyType2D::Kinematic);  // the generator makes each spawned one dynamic
    // Some drag, so a pool comes to rest (and its bodies to sleep) a few seconds after it
    // lands; rock drops it and falls like a stone.
    body.SetDrag(4);
    // Drops that cannot roll: rolling drops kept a landed pool shuffling (and being
    // stepped) for seconds after it looked still.
    body.SetFreezeRotation(true);
    // A pool creeping slower than about two pixels a second has come to rest: it sleeps,
    // rather than waiting for the last drop of a heavy pile to stop quivering.
    body.SetSleepThreshold(0.1f);
    auto& collider = root.AddComponent<CircleCollider2D>();
    collider.SetRadius(ParticleGenerator::kParticleRadius / kLiquidParticleScale);
    // Little friction: the drops slide past each other and the pool levels out.
    collider.SetMaterial({0.12f, 0});

    auto& particle = root.AddComponent<DynamicParticle>();
    ParticleSystem& glow = Effect(root, "LavaGlow", false);
    SetUpLavaGlow(glow);
    ParticleSystem& burst = Effect(root, "WaterToLava", false);  // shown when it first bursts
    SetUpWaterToLava(burst);
    ParticleSystem& water = Effect(root, "Water", false);
    SetUpWater(water);
    particle.particleLava = &glow;
    particle.particleWaterToLava = &burst;
    particle.particleWater = &water;
}

}  // namespace

std::shared_ptr<const Prefab> MakeDynamicParticlePrefab() {
    return std::make_shared<Prefab>("DynamicParticleNew", BuildDynamicParticle);
}

void RegisterLiquidTemplates() { Resources::Register(ParticleGenerator::kParticleTemplate, MakeDynamicParticlePrefab()); }

}  // namespace velmora
