/*
 * Drives the shop from the player's profile: an opening redraws balances, tabs, buttons and marks
 * from PlayerData, and later taps redraw the part they affect. Rewards and purchases change the
 * profile first, and the balance labels are then set from it. Tabs and detail cards work alike,
 * one shown and the rest hidden, with the choice kept in a member so that a later opening or tap
 * can build on it. Videos and purchases go through QNBridge, and what follows them runs in a
 * callback rather than in the tap itself.
 */
#include "game/ui/UIShop.hpp"

#include <string>

#include "engine/core/Core.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/Wardrobe.hpp"
#include "game/services/ProductRewards.hpp"
#include "game/services/QNBridge.hpp"
#include "game/ui/ButtonShop.hpp"
#include "game/ui/ButtonUse.hpp"
#include "game/ui/ButtonUseMission.hpp"
#include "game/ui/NumberText.hpp"
#include "game/ui/UICoinBurst.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Takes the effect as a member pointer so that the check for a missing audio player sits in one
// place.
void PlaySound(void (SoundAndMusic::*effect)()) {
    if (SoundAndMusic* sound = SoundAndMusic::instance.get()) (sound->*effect)();
}

}  // namespace

// ---- opening ------------------------------------------------------------------------------

void UIShop::OnEnable() {
    // Puts the card strip back at its rest position, so an earlier visit's scrolling does not
    // carry over.
    if (rect_list_card_stick_man) rect_list_card_stick_man->SetAnchoredPosition({kStripRestX, 0});
    SetGold(PlayerData::gold);
    SetDiamond(PlayerData::diamond);
    // ShowTab returns at once when asked for the current tab. Zero is no tab, so this forces a
    // full pass even if the shop was last left on the outfit tab.
    tab_ = 0;
    ShowTab(kTabOutfits);

    const int worn = PlayerData::stick_man_select;
    for (int n = Wardrobe::kFirstShopOutfit; n <= Wardrobe::kLastShopOutfit; ++n) {
        // The button lists start at outfit 1, so outfit 3 is item 2. Each list is checked for
        // length and for an empty reference on its own, since they need not be equally long.
        const auto i = static_cast<std::size_t>(n - 1);
        const bool owned = Wardrobe::IsOwned(n);
        if (i < list_button_shop.size() && list_button_shop[i]) list_button_shop[i]->gameObject().SetActive(!owned);
        if (i < list_button_use.size() && list_button_use[i]) {
            list_button_use[i]->SetCanUse(owned);
            // The outfit worn is marked instead of offering to be worn again.
            list_button_use[i]->gameObject().SetActive(owned && n != worn);
        }
    }
    // The starter outfit is never sold, so it needs no ownership test; its button hides only while
    // it is worn.
    if (starterUse) {
        starterUse->SetCanUse(true);
        starterUse->gameObject().SetActive(worn != Wardrobe::kStarterOutfit);
    }
    for (const Ref<ButtonUseMission>& mission : list_button_use_mission)
        if (mission) mission->SetFlagCanUse();
    RefreshEquippedMarks();

    // The cards chosen earlier in this visit of the menu stay chosen.
    ShowCard(list_card_stick_man.get(), id_select, id_select);
    // Passing the stored id as both arguments shows the remembered card again without changing the
    // choice.
    ShowCard(list_card_coin.get(), id_select_coin, id_select_coin);
    ShowCard(list_card_diamond.get(), id_select_diamond, id_select_diamond);
}

// ---- tabs ---------------------------------------------------------------------------------

void UIShop::SelectEquip(int i) {
    ui_sounds::Click();
    ShowTab(i);
}

void UIShop::ShowTab(int tab) {
    // Outside 1 to 3 nothing changes, so one tab's contents are always left showing.
    if (tab == tab_ || tab < kTabOutfits || tab > kTabDiamonds) return;
    tab_ = tab;
    // The dimmed looks do not follow their names: bowNonActive belongs to the coin tab and
    // coinNonActive to the diamond tab.
    SetShown(skinNonActive, tab != kTabOutfits);
    SetShown(bowNonActive, tab != kTabCoins);
    SetShown(coinNonActive, tab != kTabDiamonds);
    SetShown(shop_skin, tab == kTabOutfits);
    SetShown(list_card_stick_man, tab == kTabOutfits);
    SetShown(shop_coin, tab == kTabCoins);
    SetShown(list_card_coin, tab == kTabCoins);
    SetShown(shop_diamond, tab == kTabDiamonds);
    SetShown(list_card_diamond, tab == kTabDiamonds);
}

void UIShop::BackToStartGame() {
    ui_sounds::Click();
    SetShown(start_game, true);
    gameObject().SetActive(false);
}

// ---- free videos --------------------------------------------------------------------------

void UIShop::OnClickVideoCoin() {
    ui_sounds::Click();
    // The coins are paid in the callback, not on the tap; without a bridge the tap only clicks.
    if (QNBridge* bridge = QNBridge::instance) bridge->ShowRewarded(Action(*this, [this] { PayVideoReward(false); }));
}

void UIShop::OnClickVideoDiamond() {
    ui_sounds::Click();
    if (QNBridge* bridge = QNBridge::instance) bridge->ShowRewarded(Action(*this, [this] { PayVideoReward(true); }));
}

void UIShop::PayVideoReward(bool diamonds) {
    if (diamonds) {
        PlaySound(&SoundAndMusic::PlayCollectDiamond);
        PlayDiamondParticle();
        PlayerData::diamond = PlayerData::diamond + kVideoDiamonds;
        SetDiamond(PlayerData::diamond);
    } else {
        PlaySound(&SoundAndMusic::PlayBuyGold);
        PlayCoinParticle();
        PlayerData::gold = PlayerData::gold + kVideoCoins;
        SetGold(PlayerData::gold);
    }
    PlayerData::number_watch_video_in_life += 1;
    // Equality makes the toast appear once, on the video that reaches the goal: with a goal of 5,
    // the fifth shows it and the sixth does not.
    if (PlayerData::number_watch_video_in_life == PlayerData::watch_video_in_life && ui_popup)
        ui_popup->Show("Watch reward video " + std::to_string(static_cast<int>(PlayerData::watch_video_in_life)) + " times");
}

// ---- store packs ---------------------------------------------------------------------------

// The purchase service credits the pack from its product table; the callback only shows it.
void UIShop::InAppBuyCoin(int id) {
    const ProductReward* pack = CoinPack(id);
    Log::Info("strSku : -------------- : velmora_game_buy_coin");
    if (QNBridge* bridge = QNBridge::instance)
        bridge->PurchaseIAP(pack ? std::string(pack->productId) : std::string(), Action(*this, [this] {
                                PlaySound(&SoundAndMusic::PlayBuyGold);
                                PlayCoinParticle();
                                // The balance is read when the callback runs, not when the pack is
                                // tapped, so the label includes the credit. Adding the coins here
                                // too would pay for the pack twice.
                                SetGold(PlayerData::gold);
                            }));
}

void UIShop::InAppBuyDiamond(int id) {
    const ProductReward* pack = DiamondPack(id);
    Log::Info("strSku : -------------- : velmora_game_buy_diamond");
    if (QNBridge* bridge = QNBridge::instance)
        bridge->PurchaseIAP(pack ? std::string(pack->productId) : std::string(), Action(*this, [this] {
                                PlaySound(&SoundAndMusic::PlayCollectDiamond);
                                PlayDiamondParticle();
                                SetDiamond(PlayerData::diamond);
                            }));
}

void UIShop::RestorePurchases() {
    ui_sounds::Click();
    if (QNBridge* bridge = QNBridge::instance) bridge->RestorePurchase();
}

// ---- cards --------------------------------------------------------------------------------

void UIShop::ShowCard(GameObject* container, int& remembered, int id) {
    if (!container) return;
    Transform& cards = container->transform();
    // The range check comes before any change, so a bad id leaves both the visible card and the
    // remembered one alone. With 5 cards, ids 0 to 4 pass and 5 is refused; an empty container
    // refuses every id.
    if (id < 0 || id >= cards.childCount()) return;
    for (int i = 0; i < cards.childCount(); ++i) cards.GetChild(i)->gameObject().SetActive(i == id);
    remembered = id;
}

void UIShop::OnClickCardStickman(int id) {
    ui_sounds::Click();
    ShowCard(list_card_stick_man.get(), id_select, id);
}

void UIShop::OnClickCardCoin(int id) {
    ui_sounds::Click();
    ShowCard(list_card_coin.get(), id_select_coin, id);
}

void UIShop::OnClickCardDiamond(int id) {
    ui_sounds::Click();
    ShowCard(list_card_diamond.get(), id_select_diamond, id);
}

void UIShop::OnClickCardStickmanMission(int id) {
    // Reusing the plain card tap gives the click and stores the choice in id_select; only the
    // mission button with this id is then refreshed.
    OnClickCardStickman(id);
    for (const Ref<ButtonUseMission>& mission : list_button_use_mission)
        if (mission && mission->GetId() == id) mission->SetFlagCanUse();
}

// ---- balances, bursts and use buttons -----------------------------------------------------

void UIShop::SetGold(int value) {
    // Changes the label only; the caller must already have updated the profile.
    if (gold) gold->SetText(std::to_string(value));
}

void UIShop::SetDiamond(int value) {
    if (diamond) diamond->SetText(std::to_string(value));
}

void UIShop::ShowShortfall(bool diamonds, int missing) {
    if (!ui_popup) return;
    const std::string what = diamonds ? "diamond" : "coin";
    // Only the first noun follows the count: 1 missing coin reads "You need 1 more coin - tap to
    // get coins".
    std::string line = "You need " + ThousandsText(missing) + " more " + what + (missing == 1 ? "" : "s") +
                       " - tap to get " + what + "s";
    // The toast outlasts the shop when the player leaves it: a tap then opens the shop again.
    Action open(*this, [this, diamonds] {
        UIRootGame* root = UIRootGame::instance.get();
        // OnEnable returns the shop to the outfit tab, so a tab chosen while it is closed would be
        // lost on opening. The root opens it instead, taking 0 for coins and 1 for diamonds, not
        // the Tab values.
        if (!gameObject().activeInHierarchy() && root) {
            root->ToShopGame(diamonds ? 1 : 0);
        } else if (diamonds) {
            ToShopDiamond();
        } else {
            ToShopCoin();
        }
    });
    ui_popup->Show(std::move(line), std::move(open));
}

void UIShop::PlayCoinParticle() {
    if (goldParticle) goldParticle->Play();
}

void UIShop::PlayDiamondParticle() {
    if (diamondParticle) diamondParticle->Play();
}

// Every owned outfit but the one just equipped offers its use button again, whichever list the
// equipped one came from, so the outfit worn before can always be worn again.
void UIShop::ActiveListButtonUse(int id) {
    // This only turns buttons on. Hiding the one just equipped is left to the caller, and an
    // outfit bought during this visit needs SetCanUse(true) first or it is passed over.
    for (const Ref<ButtonUse>& use : list_button_use)
        if (use && use->GetCanUse() && use->GetId() != id) use->gameObject().SetActive(true);
    if (starterUse && starterUse->GetId() != id) starterUse->gameObject().SetActive(true);
    for (const Ref<ButtonUseMission>& mission : list_button_use_mission)
        if (mission) mission->SetFlagCanUse();
    // The marks follow PlayerData::stick_man_select, so the new outfit must be stored there before
    // this method is called, or the old one stays marked.
    RefreshEquippedMarks();
}

void UIShop::RefreshEquippedMarks() {
    const int worn = PlayerData::stick_man_select;
    // Here the index is the outfit id itself, unlike the button lists: outfit 3 has mark 3. An id
    // beyond the list leaves every mark hidden.
    for (std::size_t i = 0; i < equippedMarks.size(); ++i) SetShown(equippedMarks[i], static_cast<int>(i) == worn);
    for (std::size_t i = 0; i < cardStatus.size(); ++i) {
        const int outfit = static_cast<int>(i);
        if (!cardStatus[i].label) continue;
        // Worn is tested before owned, because an outfit that is both must read "Equipped".
        cardStatus[i].label->SetText(outfit == worn ? "Equipped" : Wardrobe::IsOwned(outfit) ? "Owned" : cardStatus[i].price);
    }
}

}  // namespace velmora
