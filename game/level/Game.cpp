#include "game/level/Game.hpp"

#include "game/characters/Stickman.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/Wardrobe.hpp"
#include "game/shooting/Bow.hpp"
#include "game/shooting/GuideLineDrawer.hpp"

namespace velmora {

namespace {
// Keeps the template's local pose under `parent`.
template <typename T> T* InstantiateUnder(const Prefab* prefab, Transform& parent) {
    GameObject* object = prefab ? Instantiate(prefab, &parent) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

Stickman* Game::SpawnHero(Vector3 position, Player_Side side) {
    return SpawnStickman("Player", position, side, Wardrobe::Equipped(), 0, true);
}

Stickman* Game::SpawnStickman(const std::string& name, Vector3 position, Player_Side side, int outfitid, int bowid,
                              bool isHaveFindPath) {
    GameData* hub = GameData::instance.get();
    if (!hub) {
        Log::Error("cannot spawn \"", name, "\": there is no game data hub");
        return nullptr;
    }
    const Prefab* stickmanTemplate = hub->GetStickmanPrefab(outfitid, true);
    if (!stickmanTemplate) {
        Log::Error("cannot spawn \"", name, "\": no stickman template has the id ", outfitid);
        return nullptr;
    }
    Stickman* stickman = Instantiate<Stickman>(stickmanTemplate, position);
    if (!stickman) {
        Log::Error("cannot spawn \"", name, "\": the template \"", stickmanTemplate->name(), "\" holds no stickman");
        return nullptr;
    }
    Transform& hero = stickman->transform();

    if (isHaveFindPath) {
        Bow* bow = InstantiateUnder<Bow>(hub->GetBowPrefab(bowid), hero);
        if (!bow) {
            Log::Error("\"", name, "\" is spawned without a weapon: no weapon template has the id ", bowid);
        } else {
            // The arrow catalogue is read by outfit: each outfit shoots its own arrow skin.
            bow->SetArrow(hub->GetArrowPrefab(outfitid));
            std::vector<Ref<GuideLineDrawer>> drawers;
            for (int i = 0; i < bow->numArrow; ++i) {
                GuideLineDrawer* drawer = InstantiateUnder<GuideLineDrawer>(lineDrawerPrefab, hero);
                if (!drawer) {
                    Log::Error("\"", name, "\" has no guide line for arrow ", i, ": the level's guide-line template is missing");
                }
                drawers.emplace_back(drawer);
            }
            bow->drawer = std::move(drawers);
            stickman->EquipPlayer(*bow);
        }
    }

    stickman->gameObject().SetName(name);
    stickman->SetSide(side);

    listDrawers.clear();
    for (GuideLineDrawer* drawer : stickman->gameObject().GetComponentsInChildren<GuideLineDrawer>()) {
        listDrawers.emplace_back(drawer);
    }
    return stickman;
}

void Game::StickmanFire() {
    PlayerData::fire_20_arows = PlayerData::fire_20_arows + 1;
    PlayerData::fire_60_arows = PlayerData::fire_60_arows + 1;
}

void Game::CompleteLevel() {
    PlayerData::complete_5_game = PlayerData::complete_5_game + 1;
    PlayerData::complete_15_level = PlayerData::complete_15_level + 1;
}

}  // namespace velmora
