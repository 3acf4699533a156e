#pragma once
// One particle of a lava or water pool. Its state sets its tag (what characters, chests and
// arrows react to), mass, collider, gravity and effect; a lava particle that touches water
// bursts and, the first time after a pool spawn, starts the conversion of the two pools.
#include <cstdint>

#include "engine/core/Core.hpp"

namespace velmora {

class CircleCollider2D;
class ParticleGenerator;
class ParticleSystem;
class Rigidbody2D;

class DynamicParticle : public Component {
public:
    enum class STATES : int32_t { WATER = 0, GAS = 1, LAVA = 2, ROCK = 3, SMOKE = 4, NONE = 5 };

    STATES currentState = STATES::NONE;
    // Set in the template, each on a child object of the particle.
    Ref<ParticleSystem> particleLava;         // the glow of lava
    Ref<ParticleSystem> particleWaterToLava;  // the burst where lava meets water (and when it turns to smoke)
    Ref<ParticleSystem> particleWater;        // the look of water
    bool isPlayLava = false;  // its glow gives way to the burst when it turns to rock

    void Awake() override;
    void OnCollisionEnter(const Collision& hit) override;

    // Settings that belong to the state are applied on every call; the ones that start
    // something (gravity, effects, layer) only when the state changes.
    void SetState(STATES newState);
    void SetLavaParticle(bool isSet) { isPlayLava = isSet; }
    // The generator that spawned the particle, told by it (no scene search per particle).
    void SetGenerator(ParticleGenerator& generator);

    // Scaled seconds since the state last changed, and where the particle was then: a smoke
    // puff fades and rises from where the lava went out.
    float timeInState() const;
    Vector2 positionAtStateChange() const { return positionAtStateChange_; }

private:
    void ApplyEveryCall(STATES state);
    void ApplyOnChange(STATES state);

    Ref<Rigidbody2D> rigidbody_;
    Ref<CircleCollider2D> collider_;
    Ref<ParticleGenerator> generator_;
    float stateChangedAt_ = 0;
    Vector2 positionAtStateChange_{};
};

}  // namespace velmora
