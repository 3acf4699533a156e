/*
 * Equips a mission outfit once it is owned; SetFlagCanUse sets the visibility, ownership flag and
 * dimming, and the click obeys that flag.
 */
#include "game/ui/ButtonUseMission.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/Wardrobe.hpp"
#include "game/ui/UISounds.hpp"
#include "game/ui/UIShop.hpp"

namespace velmora {

void ButtonUseMission::SetFlagCanUse() {
    gameObject().SetActive(PlayerData::stick_man_select != id);
    // Visibility is already settled above; an id outside the mission range keeps its flag and
    // tint.
    if (id < Wardrobe::kFirstMissionOutfit || id > Wardrobe::kLastMissionOutfit) return;
    isCanUse = Wardrobe::IsOwned(id);
    if (image) image->color = Color{1, 1, 1, isCanUse ? kOwnedAlpha : kLockedAlpha};
}

void ButtonUseMission::OnClickUseButton() {
    if (!isCanUse) return;  // not won yet: not even the click
    ui_sounds::Click();
    PlayerData::stick_man_select = id;
    gameObject().SetActive(false);
    if (uiShop) uiShop->ActiveListButtonUse(id);
}

}  // namespace velmora
