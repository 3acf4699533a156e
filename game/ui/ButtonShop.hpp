#pragma once
// The buy button of an outfit the shop sells, for coins or for diamonds (whichever of its two
// operations its click is bound to). Buying does not equip. With too few coins or diamonds the
// price shakes and the shop says how many are missing.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class GameObject;
class TweenPosition;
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
    Ref<TweenPosition> priceShake;  // played when the balance falls short

    void BuyStickmanGold();
    void BuyStickmanDiamond();

private:
    enum class Currency { Gold, Diamond };
    void Buy(Currency currency);
    void FallShort(Currency currency, int missing);
    Sequence ShowUseButton();
};

}  // namespace velmora
