/*
 * Keeps a particle's physics, tag, layer and effects in step with its state. SetState is the way
 * in: it applies the settings that are repeated on every call, then those that belong to a change,
 * and stores the new state last. Awake must have run first, as it fetches the body and the
 * collider that SetState refuses to work without. A lava particle that hits water shows a burst
 * and may ask the generator to convert both pools.
 */
#include "game/mechanics/DynamicParticle.hpp"

#include "engine/physics/Physics.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/mechanics/ParticleGenerator.hpp"

namespace velmora {

namespace {

void Hide(const Ref<ParticleSystem>& effect) {
    if (effect) effect->gameObject().SetActive(false);
}

void ShowAndPlay(const Ref<ParticleSystem>& effect) {
    if (!effect) return;
    effect->gameObject().SetActive(true);
    effect->Play();
}

// Bursts restart from the top each time, so every new contact shows its own puff.
void Burst(const Ref<ParticleSystem>& effect) {
    if (!effect) return;
    effect->gameObject().SetActive(true);
    effect->Stop();
    effect->Play();
}

}  // namespace

void DynamicParticle::Awake() {
    rigidbody_ = GetComponent<Rigidbody2D>();
    collider_ = GetComponent<CircleCollider2D>();
    // Starts the clock, so timeInState counts from here until the first change of state.
    stateChangedAt_ = Time::time();
}

void DynamicParticle::SetGenerator(ParticleGenerator& generator) { generator_ = &generator; }

float DynamicParticle::timeInState() const { return Time::time() - stateChangedAt_; }

void DynamicParticle::SetState(STATES newState) {
    // Leaves the state, the tag and the clock untouched, so the particle is never half converted.
    if (!rigidbody_ || !collider_) {
        Log::Error("DynamicParticle on \"", gameObject().name(), "\": the particle needs a Rigidbody2D and a CircleCollider2D");
        return;
    }
    ApplyEveryCall(newState);
    // Compares with the old state, which is why currentState is written last. A particle still at
    // the default NONE treats its first WATER or LAVA as a change, while SetState(NONE) on it is
    // no change and destroys nothing.
    if (newState != currentState) {
        stateChangedAt_ = Time::time();
        positionAtStateChange_ = transform().position().xy();
        ApplyOnChange(newState);
    }
    currentState = newState;
}

void DynamicParticle::ApplyEveryCall(STATES state) {
    switch (state) {
        case STATES::WATER:
            rigidbody_->SetMass(100);
            collider_->SetRadius(0.1f);
            gameObject().SetTag("DynamicParticleWater");
            break;
        case STATES::LAVA:
            rigidbody_->SetMass(100);
            collider_->SetRadius(0.1f);
            gameObject().SetTag("DynamicParticleLava");
            break;
        case STATES::ROCK:
            rigidbody_->SetMass(1000);
            collider_->SetOffset({-0.01f, -0.05f});
            collider_->SetRadius(0.22f);
            gameObject().SetTag("DynamicParticleRock");
            break;
        case STATES::SMOKE:
            // Switched off rather than removed: smoke no longer touches anything, yet
            // LiquidRenderer still needs the collider for the drop's centre and radius.
            collider_->SetEnabled(false);
            gameObject().SetTag("DynamicParticleSmoke");
            break;
        case STATES::GAS:
        case STATES::NONE:
            break;
    }
}

void DynamicParticle::ApplyOnChange(STATES state) {
    switch (state) {
        case STATES::WATER:
            rigidbody_->SetGravityScale(5);
            rigidbody_->SetAngularDrag(10);
            Hide(particleLava);
            ShowAndPlay(particleWater);
            break;
        case STATES::GAS:
            rigidbody_->SetGravityScale(0);
            gameObject().SetLayer(LayerMask::NameToLayer("Gas"));
            break;
        case STATES::LAVA:
            rigidbody_->SetGravityScale(5.2f);
            rigidbody_->SetAngularDrag(10);
            ShowAndPlay(particleLava);
            Hide(particleWater);
            break;
        case STATES::ROCK:
            rigidbody_->SetAngularDrag(10);
            rigidbody_->SetDrag(0);
            rigidbody_->SetGravityScale(10);
            // Particles without the flag turn to rock with no burst, and their glow is not stopped
            // here.
            if (isPlayLava) {
                if (particleLava) particleLava->Stop();
                Burst(particleWaterToLava);
            }
            gameObject().SetLayer(LayerMask::NameToLayer("Rock"));
            break;
        case STATES::SMOKE:
            // With its collider off nothing would hold the particle up, so gravity has to go as
            // well.
            rigidbody_->SetGravityScale(0);
            Hide(particleLava);
            Hide(particleWater);
            Burst(particleWaterToLava);
            break;
        case STATES::NONE:
            // SetState still writes currentState after this returns, so the object must outlive
            // the call.
            Destroy(&gameObject());
            break;
    }
}

void DynamicParticle::OnCollisionEnter(const Collision& hit) {
    // Only the lava side reacts, so a contact between lava and water is handled once even if both
    // particles are told of it.
    if (currentState != STATES::LAVA) return;
    // Water is known by the tag that ApplyEveryCall sets, so renaming the tag there breaks the
    // conversion here.
    if (!hit.gameObject || hit.gameObject->tag() != "DynamicParticleWater") return;
    Burst(particleWaterToLava);
    // A particle that no generator spawned looks for one once.
    if (!generator_) generator_ = Scene::FindObjectOfType<ParticleGenerator>();
    // Every contact with water bursts, but only one that finds the generator's flag down starts a
    // conversion; many drops can touch within moments. Lava is passed first and water second.
    if (generator_ && !generator_->GetFlagSetState()) {
        StartSequence(generator_->SetStateParticleChange(transform(), hit.gameObject->transform()));
    }
}

}  // namespace velmora
