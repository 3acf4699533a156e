#pragma once
// What a mode controller offers the liquid generator: the lava-to-rock conversion. Each of
// SavePeopleMode, GetGold and KillEnenmy implements it, naming the mode it runs, so the
// generator finds the controller of the mode being played (and none in mode NONE).
#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora {

class Transform;

class LiquidReceiver {
public:
    virtual ~LiquidReceiver() = default;

    // Puts out the lava pool of `childLiquid` and removes the water pool of `childWater`.
    virtual void LavaChangeToRock(Transform& childLiquid, Transform& childWater) = 0;
    // The mode this controller plays.
    virtual PlayerData::MODE_GAME liquidMode() const = 0;

    // The active controller of the loaded scenes that plays `mode`; null for NONE or when
    // there is none.
    static LiquidReceiver* FindForMode(PlayerData::MODE_GAME mode) {
        if (mode == PlayerData::MODE_GAME::NONE) return nullptr;
        for (Component* component : Scene::FindObjectsOfType<Component>()) {
            auto* receiver = dynamic_cast<LiquidReceiver*>(component);
            if (receiver && receiver->liquidMode() == mode) return receiver;
        }
        return nullptr;
    }
};

}  // namespace velmora
