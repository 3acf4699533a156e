#pragma once
// The buy button of an outfit the shop sells, for coins or for diamonds (whichever of its two
// operations its click is bound to). Buying does not equip.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class GameObject;
class UIShop;

class ButtonShop : public Component {
public:
    static constexpr float kShowUseDelay = 0.2f;

    int gold = 0;     // price in coins
    int diamond = 0;  // price in diamonds
    int idStickman = 0;  // the outfit, 1 to 16
    Ref<UIShop> uiShop;
    Ref<GameObject> buttonUse;  // the outfit's use button
    bool isBuyStickman = false;  // the last purchase through this button succeeded

    void BuyStickmanGold();
    void BuyStickmanDiamond();

private:
    enum class Currency { Gold, Diamond };
    void Buy(Currency currency);
    Sequence ShowUseButton();
};

}  // namespace velmora
