#pragma once
// Which outfits the player owns and which one the hero wears. Outfits 1 to 16 are bought in the
// shop (flags "Stick_man1".."Stick_man16"); the mission outfits 16 to 19 are won through the daily
// missions and kept under the flag one above their number ("Stick_man17".."Stick_man20"). Outfit
// 16 is both the shop's last and the missions' first, so either of its two flags owns it. The
// starter outfit 0 is always owned.
namespace velmora::Wardrobe {

inline constexpr int kStarterOutfit = 0;
inline constexpr int kFirstShopOutfit = 1;
inline constexpr int kLastShopOutfit = 16;
inline constexpr int kFirstMissionOutfit = 16;
inline constexpr int kLastMissionOutfit = 19;

bool IsOwned(int outfit);
// Writes the shop's flag of an outfit it sells (1 to 16); nothing for another number.
void SetBought(int outfit);
// The outfit the hero wears: the persisted choice when it is an outfit the player owns, else the
// starter (a profile edited by hand or from a later version must not leave the hero unspawnable).
int Equipped();

}  // namespace velmora::Wardrobe
