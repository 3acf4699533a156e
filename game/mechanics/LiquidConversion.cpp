#include "game/mechanics/LiquidConversion.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/mechanics/DynamicParticle.hpp"
#include "game/ui/UIPopupComplete.hpp"

namespace velmora {

namespace {

// The particles of the pool `member` belongs to: every particle under its container (a
// particle with no container is a pool of its own).
std::vector<DynamicParticle*> PoolOf(Transform& member) {
    // Gathered into a list of its own, so that destroying particles afterwards does not disturb a
    // walk over the container's children.
    std::vector<DynamicParticle*> pool;
    Transform* container = member.parent();
    if (!container) {
        if (auto* particle = member.gameObject().GetComponent<DynamicParticle>()) pool.push_back(particle);
        return pool;
    }
    for (Transform* child : container->children()) {
        // Children that are not particles are passed over and so survive the conversion.
        if (auto* particle = child->gameObject().GetComponent<DynamicParticle>()) pool.push_back(particle);
    }
    return pool;
}

bool AnyLavaLeft() {
    const auto particles = Scene::FindObjectsOfType<DynamicParticle>();
    return std::any_of(particles.begin(), particles.end(),
                       [](const DynamicParticle* p) { return p->currentState == DynamicParticle::STATES::LAVA; });
}

}  // namespace

void LiquidConversion::LavaChangeToRock(Transform& childLiquid, Transform& childWater,
                                        const LiquidConversionContext& context) {
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayLavaToWater();

    PlayerData::number_lava_to_water_in_life = PlayerData::number_lava_to_water_in_life + 1;
    const int target = PlayerData::lava_to_water_in_life;
    if (PlayerData::number_lava_to_water_in_life == target && context.popup) {
        context.owner.StartSequence(context.popup->Popup("Make lava contact water " + std::to_string(target) + " times"));
    }

    for (DynamicParticle* particle : PoolOf(childLiquid)) particle->SetState(DynamicParticle::STATES::SMOKE);
    for (DynamicParticle* particle : PoolOf(childWater)) Destroy(&particle->gameObject());
    // The lava loop goes quiet with the last lava: another pool may still be glowing.
    if (context.sourceLava && !AnyLavaLeft()) context.sourceLava->Stop();
}

}  // namespace velmora
