#include "game/mechanics/ParticleGenerator.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/physics/Physics.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LiquidReceiver.hpp"
#include "game/mechanics/LiquidRenderer.hpp"

namespace velmora {

namespace {

// Rows of the spawn patch, bottom to top: a new particle appears above the ones spawned
// just before it, which are falling away from it.
constexpr std::array<int, 5> kPatchRows{3, 4, 5, 4, 3};

}  // namespace

Vector2 ParticleGenerator::SpawnOffset(int spot, float spacing) {
    spot %= kSpawnSpots;
    const float rowHeight = spacing * std::sqrt(3.0f) / 2;
    for (std::size_t row = 0; row < kPatchRows.size(); ++row) {
        const int count = kPatchRows[row];
        if (spot < count) {
            const float x = (static_cast<float>(spot) - static_cast<float>(count - 1) / 2) * spacing;
            const float y = (static_cast<float>(row) - 2) * rowHeight;
            return {x, y};
        }
        spot -= count;
    }
    return {};
}

Vector2 ParticleGenerator::FindSpawnPoint(Vector2 centre, float radius, int count, const Collider2D& self) {
    const float spacing = 2.1f * radius;
    Physics2D::SyncTransforms();  // the particles placed since the last physics step
    for (int spot = 0; spot < kSpawnSpots; ++spot) {
        const Vector2 at = centre + SpawnOffset(spot, spacing);
        const auto touching = Physics2D::OverlapCircleAll(at, 0.98f * radius);
        fprintf(stderr, "DBG count %d spot %d at (%g,%g) touching %zu\n", count, spot, at.x, at.y, touching.size());
        if (touching.empty() || (touching.size() == 1 && touching.front() == &self)) return at;
    }
    return centre + SpawnOffset(count, spacing);
}

Sequence ParticleGenerator::InstaneLiqui(Transform& parent, DynamicParticle::STATES state) {
    const Ref<ParticleGenerator> self(this);
    const Ref<Transform> pool(&parent);
    LiquidRenderer::EnsureOn(parent.gameObject());

    isSetStateChange = false;  // a new pool re-arms the conversion
    int markedLavaLeft = kMarkedLavaPerPool;
    co_await Wait(0);
    int count = 0;
    const Prefab* particleTemplate = Resources::Load(kParticleTemplate);
    if (!particleTemplate) {
        Log::Error("ParticleGenerator: no template registered as \"", kParticleTemplate, "\"; the pool at \"",
                   parent.gameObject().name(), "\" stays empty");
        co_return;
    }

    while (count < kParticlesPerPool) {
        co_await Wait(instaceTime);
        if (!self || !pool) co_return;  // the level went away while the pool was filling

        angle = Random::Range(0.0f, 50.0f);
        GameObject* object = Instantiate(particleTemplate);
        auto* particle = object ? object->GetComponent<DynamicParticle>() : nullptr;
        auto* body = object ? object->GetComponent<Rigidbody2D>() : nullptr;
        auto* collider = object ? object->GetComponent<CircleCollider2D>() : nullptr;
        if (!particle || !body || !collider) {
            Log::Error("ParticleGenerator: the template \"", kParticleTemplate,
                       "\" needs a DynamicParticle, a Rigidbody2D and a CircleCollider2D");
            if (object) Destroy(object);
            co_return;
        }
        body->SetBodyType(RigidbodyType2D::Dynamic);
        body->AddForce({particleForce.x, particleForce.y});

        const Vector3 origin = pool->position();
        const Vector2 spot = FindSpawnPoint(origin.xy(), collider->worldRadius(), count, *collider);
        object->transform().SetPosition({spot.x, spot.y, origin.z});
        object->transform().SetParent(pool.get());
        object->transform().SetLocalEulerAngles({0, 0, angle});

        switch (state) {
            case DynamicParticle::STATES::LAVA:
                j = Random::Range(0, 11);
                if (j <= 8 && markedLavaLeft > 0) {
                    particle->SetLavaParticle(true);
                    --markedLavaLeft;
                }
                break;
            case DynamicParticle::STATES::WATER:
                object->SetLayer(19);
                break;
            default:
                break;
        }
        particle->SetState(state);
        ++count;
    }
}

Sequence ParticleGenerator::SetStateParticleChange(Transform& childLiquid, Transform& childWater) {
    const Ref<Transform> liquid(&childLiquid);
    const Ref<Transform> water(&childWater);
    isSetStateChange = true;
    co_await Wait(kConversionDelay);
    if (!liquid || !water) co_return;  // a pool was removed in the meantime
    if (LiquidReceiver* controller = LiquidReceiver::FindForMode(PlayerData::mode)) {
        controller->LavaChangeToRock(*liquid, *water);
    }
}

}  // namespace velmora
