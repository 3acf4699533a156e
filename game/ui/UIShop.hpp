#pragma once
// The shop: outfits for coins or diamonds and their use buttons (the outfit tab), free coins or
// diamonds for a rewarded video and packs from the store (the coin and diamond tabs). It rebuilds
// its buttons from the profile each time it opens, on the outfit tab. Store packs are credited by
// the purchase service; the shop only shows the new balance.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class ButtonShop;
class ButtonUse;
class ButtonUseMission;
class GameObject;
class RectTransform;
class Text;
class UICoinBurst;
class UIPopupComplete;

class UIShop : public Component {
public:
    static constexpr int kVideoCoins = 500;
    static constexpr int kVideoDiamonds = 10;
    static constexpr float kStripRestX = 786;

    enum Tab { kTabOutfits = 1, kTabCoins = 2, kTabDiamonds = 3 };

    Ref<GameObject> skinNonActive, bowNonActive, coinNonActive;  // the dimmed look of each tab
    Ref<GameObject> start_game;
    Ref<GameObject> shop_skin, shop_coin, shop_diamond;
    Ref<UICoinBurst> goldParticle, diamondParticle;
    Ref<Text> gold, diamond;
    std::vector<Ref<ButtonUse>> list_button_use;    // item i: outfit i + 1
    std::vector<Ref<ButtonShop>> list_button_shop;  // item i: outfit i + 1
    std::vector<Ref<ButtonUseMission>> list_button_use_mission;
    Ref<UIPopupComplete> ui_popup;
    Ref<GameObject> list_card_stick_man, list_card_coin, list_card_diamond;
    Ref<RectTransform> rect_list_card_stick_man;
    int id_select = 0;
    int id_select_coin = 0;
    int id_select_diamond = 0;

    // The starter outfit's use button, so it can be worn again (it is never sold).
    Ref<ButtonUse> starterUse;
    // One mark per outfit id, shown on the outfit worn.
    std::vector<Ref<GameObject>> equippedMarks;
    // The status line of each outfit's detail card: its price until it is owned.
    struct CardStatus {
        Ref<Text> label;
        std::string price;
    };
    std::vector<CardStatus> cardStatus;

    void OnEnable() override;

    void SelectEquip(int i);
    void ToShopCoin() { ShowTab(kTabCoins); }
    void ToShopDiamond() { ShowTab(kTabDiamonds); }
    void BackToStartGame();
    void OnClickVideoCoin();
    void OnClickVideoDiamond();
    void InAppBuyCoin(int id);
    void InAppBuyDiamond(int id);
    void OnClickCardStickman(int id);
    void OnClickCardCoin(int id);
    void OnClickCardDiamond(int id);
    void OnClickCardStickmanMission(int id);
    void RestorePurchases();

    void SetGold(int value);
    void SetDiamond(int value);
    void PlayCoinParticle();
    void PlayDiamondParticle();
    // Too few coins (or diamonds) for a price: the toast says how many are missing, and a tap on
    // it opens the coin (or diamond) tab.
    void ShowShortfall(bool diamonds, int missing);
    // Shows the use button of every owned outfit but `id` (the one just equipped).
    void ActiveListButtonUse(int id);
    void RefreshEquippedMarks();

    int currentTab() const { return tab_; }

private:
    void ShowTab(int tab);
    void PayVideoReward(bool diamonds);
    static void ShowCard(GameObject* container, int& remembered, int id);

    int tab_ = 0;
};

}  // namespace velmora
