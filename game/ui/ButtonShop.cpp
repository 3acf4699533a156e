/*
 * Sells one outfit for gold or diamonds. Both click handlers feed one path that checks the
 * balance, the outfit number and ownership in that order, and charges only when all three pass. A
 * sale then hands the shop the new balance and marks the use button usable, and a short sequence
 * swaps this button for that one.
 */
#include "game/ui/ButtonShop.hpp"

#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/tween/TweenScale.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/Wardrobe.hpp"
#include "game/ui/ButtonUse.hpp"
#include "game/ui/UISounds.hpp"
#include "game/ui/UIShop.hpp"

namespace velmora {

void ButtonShop::BuyStickmanGold() { Buy(Currency::Gold); }
void ButtonShop::BuyStickmanDiamond() { Buy(Currency::Diamond); }

void ButtonShop::Buy(Currency currency) {
    ui_sounds::Click();
    // A reference, so the assignment in the commit below changes the player's balance itself and
    // not a copy.
    IntPref& balance = currency == Currency::Gold ? PlayerData::gold : PlayerData::diamond;
    const int price = currency == Currency::Gold ? gold : diamond;
    // A balance equal to the price is enough: 200 against 200 leaves 0, while 120 against 200
    // reports 80 missing.
    if (balance < price) {
        FallShort(currency, price - balance);
        return;
    }
    // Checked before anything is charged: a button set up with another number sells nothing.
    if (idStickman < Wardrobe::kFirstShopOutfit || idStickman > Wardrobe::kLastShopOutfit) {
        Log::Error("ButtonShop \"", gameObject().name(), "\": outfit ", idStickman, " is not sold in the shop; nothing bought");
        return;
    }
    // With enough balance left, a second click in the 0.2 seconds before this button hides ends
    // here, so the outfit is not charged twice.
    if (Wardrobe::IsOwned(idStickman)) {
        isBuyStickman = false;
        return;
    }
    // The outfit and its price are one commit: a crash never charges without giving it.
    Prefs::Instance().WriteTogether([&] {
        Wardrobe::SetBought(idStickman);
        balance = balance - price;
    });
    isBuyStickman = true;

    if (uiShop) {
        if (currency == Currency::Gold) {
            uiShop->PlayCoinParticle();
            uiShop->SetGold(PlayerData::gold);
        } else {
            uiShop->PlayDiamondParticle();
            uiShop->SetDiamond(PlayerData::diamond);
        }
    }
    if (buttonUse) {
        if (auto* use = buttonUse->GetComponent<ButtonUse>()) use->SetCanUse(true);
    }
    StartSequence(ShowUseButton());
}

void ButtonShop::FallShort(Currency currency, int missing) {
    if (priceShake) {
        priceShake->SetEnabled(true);
        // Rewound first, so each failed click plays the shake from its start.
        priceShake->ResetToBeginning();
        priceShake->PlayForward();
    }
    if (uiShop) uiShop->ShowShortfall(currency == Currency::Diamond, missing);
}

// Starts once the sale is committed, so nothing here changes what was bought or charged.
Sequence ButtonShop::ShowUseButton() {
    co_await Wait(kShowUseDelay);
    if (buttonUse) {
        buttonUse->SetActive(true);
        if (auto* use = buttonUse->GetComponent<ButtonUse>(); use && use->tween_scale) {
            use->tween_scale->SetEnabled(true);
            use->tween_scale->ResetToBeginning();
            use->tween_scale->PlayForward();
        }
    }
    gameObject().SetActive(false);
    if (uiShop) uiShop->RefreshEquippedMarks();
}

}  // namespace velmora
