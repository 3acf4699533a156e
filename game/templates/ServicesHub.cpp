/*
 * Builds the one object that carries the game data, sound and service components, and does nothing
 * while a GameData instance exists.
 */
#include "game/templates/ServicesHub.hpp"

#include "engine/core/Core.hpp"
#include "game/core/GameData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/templates/HeroTemplates.hpp"
#include "game/services/QNAD.hpp"
#include "game/services/QNBridge.hpp"
#include "game/services/QNFA.hpp"
#include "game/services/QNIAP.hpp"
#include "game/services/QNSO.hpp"

namespace velmora {

void BuildServicesHub(Scene& scene) {
    if (GameData::instance) return;  // the hub of an earlier scene is still there
    GameObject& hub = scene.CreateObject("ServicesHub");
    auto& data = hub.AddComponent<GameData>();
    // Without shared hero templates the catalogues are left unfilled, but the rest of the hub is
    // still built.
    if (const HeroTemplates* templates = HeroTemplates::Shared()) templates->FillCatalogues(data);
    SoundAndMusic::AddTo(hub);
    hub.AddComponent<QNBridge>();
    hub.AddComponent<QNAD>();
    hub.AddComponent<QNFA>();
    hub.AddComponent<QNIAP>();
    hub.AddComponent<QNSO>();
}

}  // namespace velmora
