/*
 * Answers outfit questions from the profile's flags; Equipped passes the stored choice through
 * IsOwned before trusting it.
 */
#include "game/core/Wardrobe.hpp"

#include "engine/core/Log.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora::Wardrobe {

bool IsOwned(int outfit) {
    if (outfit == kStarterOutfit) return true;
    // Keeps both lookups below within flags 1 to 20: outfit 19 reads flag 20, the last one, and 20
    // is refused here.
    if (outfit < kFirstShopOutfit || outfit > kLastMissionOutfit) return false;
    const bool bought = outfit <= kLastShopOutfit && PlayerData::stick_man(outfit) != 0;
    const bool won = outfit >= kFirstMissionOutfit && PlayerData::stick_man(outfit + 1) != 0;
    return bought || won;
}

void SetBought(int outfit) {
    if (outfit >= kFirstShopOutfit && outfit <= kLastShopOutfit) PlayerData::stick_man(outfit) = 1;
}

int Equipped() {
    const int chosen = PlayerData::stick_man_select;
    if (IsOwned(chosen)) return chosen;
    Log::Warning("Stick_man_select: outfit ", chosen, " is not owned; the hero wears the starter outfit");
    return kStarterOutfit;
}

}  // namespace velmora::Wardrobe
