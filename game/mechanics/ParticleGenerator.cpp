#include "game/mechanics/ParticleGenerator.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/Physics.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LiquidReceiver.hpp"
#include "game/mechanics/LiquidRenderer.hpp"

namespace velmora {

namespace {

// The spawn patch: rows of 5 and 4 spots in turn, a hexagonal packing, from two rows below
// the pool's position upwards. A new particle takes the lowest free spot, so it appears above
// the ones spawned just before, which are falling away from it; a pile that has come up under
// the position pushes the spawns up with it.
constexpr int kPatchColumns = 5;
constexpr int kPatchRowsBelow = 2;

}  // namespace

Vector2 ParticleGenerator::SpawnOffset(int spot, float spacing) {
    spot %= kSpawnSpots;
    const int pairOfRows = 2 * kPatchColumns - 1;
    const int row = 2 * (spot / pairOfRows) + (spot % pairOfRows >= kPatchColumns ? 1 : 0);
    const int column = spot % pairOfRows - (row % 2 ? kPatchColumns : 0);
    const int columns = row % 2 ? kPatchColumns - 1 : kPatchColumns;
    const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * spacing;
    const float y = static_cast<float>(row - kPatchRowsBelow) * spacing * std::sqrt(3.0f) / 2;
    return {x, y};
}

Rect ParticleGenerator::PourPatch() {
    const float spacing = 2.1f * kParticleRadius;
    Vector2 lo = SpawnOffset(0, spacing), hi = lo;
    for (int spot = 1; spot < kSpawnSpots; ++spot) {
        const Vector2 at = SpawnOffset(spot, spacing);
        lo = {std::min(lo.x, at.x), std::min(lo.y, at.y)};
        hi = {std::max(hi.x, at.x), std::max(hi.y, at.y)};
    }
    const Vector2 r{kParticleRadius, kParticleRadius};
    return Rect::FromMinMax(lo - r, hi + r);
}

Vector2 ParticleGenerator::FindSpawnPoint(const Transform& pool, float radius, const Collider2D& self) {
    const Vector2 centre = pool.position().xy();
    const float spacing = 2.1f * radius;
    // Only what a drop would bump into takes room (not, say, a pin's outline that only arrows
    // strike).
    int bumpsInto = 0;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (!Physics2D::GetIgnoreLayerCollision(self.gameObject().layer(), layer)) bumpsInto |= static_cast<int>(LayerBit(layer));
    }
    const float apart = 2 * 0.98f * radius;
    bool synced = false;
    for (int spot = 0; spot < kSpawnSpots; ++spot) {
        const Vector2 at = centre + SpawnOffset(spot, spacing);
        // The pool's own particles first, which is cheap; then whatever else the world holds
        // there (a wall, a pin, another pool).
        const bool crowded = std::any_of(pool.children().begin(), pool.children().end(), [&](const Transform* other) {
            return (other->position().xy() - at).sqrMagnitude() < apart * apart;
        });
        if (crowded) continue;
        if (!synced) {
            Physics2D::SyncTransforms();  // the particles placed since the last physics step
            synced = true;
        }
        const auto touching = Physics2D::OverlapCircleAll(at, 0.98f * radius, bumpsInto);
        if (touching.empty() || (touching.size() == 1 && touching.front() == &self)) return at;
    }
    return centre + SpawnOffset(kSpawnSpots - 1, spacing);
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
        particle->SetGenerator(*this);
        body->SetBodyType(RigidbodyType2D::Dynamic);
        body->AddForce({particleForce.x, particleForce.y});

        const Vector2 spot = FindSpawnPoint(*pool, collider->worldRadius(), *collider);
        object->transform().SetPosition({spot.x, spot.y, pool->position().z});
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
