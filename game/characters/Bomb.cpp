#include "game/characters/Bomb.hpp"

#include <algorithm>
#include <string_view>

#include "engine/physics/Physics.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/core/SoundAndMusic.hpp"

namespace velmora {

namespace {

constexpr float kBoomSeconds = 0.6f;

bool SetsItOff(const GameObject& other) {
    const std::string_view name = other.name();
    return name.find("Player") != std::string_view::npos || name.find("Enemy") != std::string_view::npos;
}

// The longest a particle of the effect can live after its last emission.
float EffectSeconds(const ParticleSystem& effect) { return effect.duration + effect.startLifetime.max; }

}  // namespace

void Bomb::Start() { rigidbody_ = GetComponent<Rigidbody2D>(); }

void Bomb::SetDynamicBody() {
    if (!rigidbody_) rigidbody_ = GetComponent<Rigidbody2D>();
    if (rigidbody_) rigidbody_->SetBodyType(RigidbodyType2D::Dynamic);
}

void Bomb::OnCollisionEnter(const Collision& hit) {
    // Once: every further touch while it goes off would start another blast.
    if (exploded_ || !hit.gameObject || !SetsItOff(*hit.gameObject)) return;
    Explode();
}

void Bomb::Explode() {
    exploded_ = true;
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayNoBom();
    if (GameObject* effect = explore ? Instantiate(explore, transform().position(), Vector3{}) : nullptr) {
        float lasts = 0;
        for (ParticleSystem* particles : effect->GetComponentsInChildren<ParticleSystem>()) {
            particles->Play();
            lasts = std::max(lasts, EffectSeconds(*particles));
        }
        Destroy(effect, lasts);  // gone once it has played
    }
    StartSequence(BombBoom());
}

Sequence Bomb::BombBoom() {
    if (blastAnimation) blastAnimation->SetActive(true);
    co_await Wait(kBoomSeconds);
    Destroy(&gameObject());
}

}  // namespace velmora
