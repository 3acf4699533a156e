#pragma once
// The shop on its own (`velmora --showcase shop`, `shop-coins`, `shop-diamonds`), opened on
// one of its tabs over the services, `shop-missions` (the strip at its far end) and `store-sheet`: the coin tab under the desktop store's
// purchase sheet for the middle pack. They show the profile as it is and change nothing.
namespace velmora {

class Scene;

void BuildShopShowcase(Scene& scene, int tab);
void BuildStoreSheetShowcase(Scene& scene);
// The outfit tab with its strip at the far end, where the mission outfits are.
void BuildShopMissionsShowcase(Scene& scene);

}  // namespace velmora
