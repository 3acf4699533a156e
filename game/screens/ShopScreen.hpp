#pragma once
// The shop screen as the menu scene holds it: the three tabs (outfits, coins, diamonds), the
// twenty outfit cards on a strip with their buy, use and equipped marks, a detail card per
// outfit, the free-video offers, the store packs and the restore button, the balances and the
// coin and diamond bursts; every reference set. Hidden until opened.
namespace velmora {

class GameObject;
class UIPopupComplete;
class UIShop;

UIShop& BuildShopScreen(GameObject& canvasRoot, GameObject* startScreen, UIPopupComplete* toast);

}  // namespace velmora
