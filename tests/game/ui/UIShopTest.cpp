/*
 * Runs the shop inside the menu scene and compares what is stored with what is shown. A test seeds
 * the static PlayerData, opens the shop through OpenShop, presses buttons found by tile and button
 * name, then checks PlayerData against the tiles and labels. The store and the ads are installed
 * before the shop opens. When a test changes ownership while the shop is up, it hides and shows
 * the panel before looking at the tiles again.
 */
#include "game/ui/UIShop.hpp"

#include "engine/ui/UI.hpp"
#include "game/characters/Stickman.hpp"
#include "game/core/PlayerData.hpp"
#include "game/services/QNBridge.hpp"
#include "game/ui/ButtonShop.hpp"
#include "game/ui/ButtonUseMission.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/MenuFixture.hpp"

namespace velmora {
namespace {

class UIShopTest : public testing_ui::MenuFixture {
protected:
    // The menu opened and the shop shown from the start screen's shop button.
    UIShop& OpenShop() {
        // Swaps the panels directly, with no tap, and runs one frame before a test looks at the
        // tiles.
        OpenMenu();
        Root().star_game->SetActive(false);
        Root().shop->SetActive(true);
        engine->Step();
        return *Root().uiShop;
    }

    GameObject* Tile(int outfit) { return Find("Tile " + std::to_string(outfit)); }
    // A button of an outfit's card, shown or not.
    GameObject* On(int outfit, std::string_view button) {
        // A missing tile and a missing button both give nullptr. A hidden button is still found,
        // which the outfit 16 test relies on to reach its Buy button.
        GameObject* tile = Tile(outfit);
        Transform* found = tile ? tile->transform().Find(button) : nullptr;
        return found ? &found->gameObject() : nullptr;
    }
    bool Shows(int outfit, std::string_view button) {
        GameObject* found = On(outfit, button);
        return found && found->activeInHierarchy();
    }
    // A failed assertion returns from this helper only, so the calling test carries on. The single
    // frame after the click is far shorter than the 0.2 s the Use button takes to appear.
    void Press(int outfit, std::string_view button) {
        GameObject* found = On(outfit, button);
        ASSERT_NE(found, nullptr) << button << " of outfit " << outfit;
        found->GetComponent<Button>()->Click();
        engine->Step();
    }
};

// Each price is tried exactly met and one short: 1000 coins leave 0, 999 stay 999. In the last
// case 5000 coins do not make up for the one missing diamond.
TEST_F(UIShopTest, PricesInCoinsAndDiamondsAreChargedOnlyWhenTheBalanceCoversThem) {
    struct Case {
        int outfit;
        int gold, diamond;
        bool bought;
        int goldAfter, diamondAfter;
    };
    // Red Cap costs 1,000 coins, the Wizard 60 diamonds.
    const Case cases[] = {
        {1, 1000, 0, true, 0, 0},
        {1, 999, 0, false, 999, 0},
        {5, 0, 60, true, 0, 0},
        {5, 5000, 59, false, 5000, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("outfit " + std::to_string(c.outfit) + ", " + std::to_string(c.gold) + " coins, " +
                     std::to_string(c.diamond) + " diamonds");
        // The second case needs outfit 1 unowned again after the first has bought it, so each case
        // opens its own in-memory prefs.
        Prefs::OpenInMemory();
        PlayerData::gold = c.gold;
        PlayerData::diamond = c.diamond;
        UIShop& shop = OpenShop();
        Tap("Buy", Tile(c.outfit));
        EXPECT_EQ(PlayerData::gold, c.goldAfter);
        EXPECT_EQ(PlayerData::diamond, c.diamondAfter);
        EXPECT_EQ(PlayerData::stick_man(c.outfit) == 1, c.bought);
        EXPECT_EQ(shop.gold->text, std::to_string(c.goldAfter));
        StepSeconds(0.3f);
        EXPECT_EQ(Shows(c.outfit, "Use"), c.bought) << "the use button comes 0.2 s after the purchase";
        EXPECT_EQ(Shows(c.outfit, "Buy"), !c.bought);
        EXPECT_EQ(PlayerData::stick_man_select, 0) << "buying does not equip";
    }
}

// The second press comes one frame after the first, before Use has replaced Buy. One purchase
// leaves 5000 - 1000 = 4000; a second charge would leave 3000.
TEST_F(UIShopTest, TwoPressesWithinAFifthOfASecondBuyOnce) {
    PlayerData::gold = 5000;
    OpenShop();
    Press(1, "Buy");
    Press(1, "Buy");
    EXPECT_EQ(PlayerData::gold, 4000);
}

TEST_F(UIShopTest, OutfitSixteenWonThroughTheMissionsIsNotSoldAgain) {
    PlayerData::gold = 10000;
    PlayerData::stick_man17 = 1;  // the missions' flag of outfit 16
    OpenShop();
    EXPECT_FALSE(Shows(16, "Buy"));
    EXPECT_TRUE(Shows(16, "Use"));
    ASSERT_NE(On(16, "Buy"), nullptr);
    // Calls the purchase directly because the button is hidden: the handler itself has to refuse
    // an outfit already owned.
    On(16, "Buy")->GetComponent<ButtonShop>()->BuyStickmanGold();
    EXPECT_EQ(PlayerData::gold, 10000);
}

TEST_F(UIShopTest, ABuyButtonForAnOutfitTheShopDoesNotSellChargesNothing) {
    PlayerData::gold = 100;
    OpenShop();
    auto& stray = CreateObject("Stray").AddComponent<ButtonShop>();
    stray.idStickman = 17;
    // A price of 10 is well within the 100 coins, so the refusal can't come from the balance.
    stray.gold = 10;
    stray.BuyStickmanGold();
    EXPECT_EQ(PlayerData::gold, 100);
    EXPECT_EQ(PlayerData::stick_man17, 0);
}

TEST_F(UIShopTest, EquippingMarksTheOutfitAndEveryOtherOwnedOneOffersItsUseButton) {
    // Outfit 0 gets no flag here and still counts as owned: worn at first, it offers Use once
    // outfit 3 replaces it.
    PlayerData::stick_man1 = 1;
    PlayerData::stick_man3 = 1;
    OpenShop();
    EXPECT_TRUE(Shows(0, "Equipped"));
    EXPECT_FALSE(Shows(0, "Use"));
    Tap("Use", Tile(3));
    EXPECT_EQ(PlayerData::stick_man_select, 3);
    EXPECT_TRUE(Shows(3, "Equipped"));
    EXPECT_FALSE(Shows(3, "Use"));
    EXPECT_TRUE(Shows(1, "Use"));
    EXPECT_TRUE(Shows(0, "Use")) << "the starter outfit can be worn again";
    EXPECT_FALSE(Shows(0, "Equipped"));

    Root().shop->SetActive(false);
    Root().shop->SetActive(true);
    engine->Step();
    EXPECT_TRUE(Shows(3, "Equipped")) << "reopened, the shop still marks the outfit worn";
    Tap("Use", Tile(0));
    EXPECT_EQ(PlayerData::stick_man_select, 0);
}

TEST_F(UIShopTest, AMissionOutfitIsDimmedAndDeafUntilWon) {
    OpenShop();
    ButtonUseMission* mission = On(18, "Use")->GetComponent<ButtonUseMission>();
    EXPECT_FLOAT_EQ(mission->image->color.a, ButtonUseMission::kLockedAlpha);
    Press(18, "Use");
    EXPECT_EQ(PlayerData::stick_man_select, 0);

    // The mission flags are numbered one above their outfit: stick_man19 belongs to outfit 18, as
    // stick_man17 does to outfit 16. They change while the shop is open, hence the reopening
    // before the tile is checked.
    PlayerData::stick_man19 = 1;  // outfit 18 won
    PlayerData::stick_man2 = 1;
    PlayerData::stick_man_select = 2;
    Root().shop->SetActive(false);
    Root().shop->SetActive(true);
    engine->Step();
    EXPECT_FLOAT_EQ(mission->image->color.a, ButtonUseMission::kOwnedAlpha);
    Press(18, "Use");
    EXPECT_EQ(PlayerData::stick_man_select, 18);
    EXPECT_TRUE(Shows(2, "Use")) << "the outfit worn before can be worn again";
}

TEST_F(UIShopTest, TheBalanceButtonsOpenTheShopOnTheirPage) {
    OpenMenu();
    Root().ToShopGame(1);
    EXPECT_EQ(Root().uiShop->currentTab(), UIShop::kTabDiamonds);
    Root().uiShop->BackToStartGame();
    Root().ToShopGame(0);
    EXPECT_EQ(Root().uiShop->currentTab(), UIShop::kTabCoins);
    EXPECT_TRUE(Showing(Root().uiShop->shop_coin));
    EXPECT_FALSE(Showing(Root().uiShop->shop_skin));
}

TEST_F(UIShopTest, ACoinPackBoughtOnTheStoreSheetIsCreditedOnceAndShown) {
    InstallStore();
    UIShop& shop = OpenShop();
    SettleStore();
    Tap("Tab Coins");
    Tap("Buy", Find("Offer 1"));
    ASSERT_NE(sheets->showing(), nullptr);
    EXPECT_EQ(sheets->showing()->price(), "$0.99");
    sheets->Buy();
    SettleStore();
    EXPECT_EQ(PlayerData::gold, 5000);
    EXPECT_EQ(shop.gold->text, "5000");
}

TEST_F(UIShopTest, TheFreeVideoPaysFiveHundredCoinsWhenWatchedToTheEnd) {
    InstallAds();  // ads that fill
    UIShop& shop = OpenShop();
    SettleAds();
    Tap("Tab Coins");
    Tap("Watch", Find("Offer 0"));
    ASSERT_NE(presenter->showing(), nullptr);
    presenter->Watch();
    SettleAds();
    EXPECT_EQ(PlayerData::gold, UIShop::kVideoCoins);
    EXPECT_EQ(shop.gold->text, "500");
    EXPECT_EQ(PlayerData::number_watch_video_in_life, 1);
}

TEST_F(UIShopTest, TheNextLevelSpawnsTheHeroInTheEquippedOutfit) {
    PlayerData::stick_man4 = 1;
    OpenShop();
    Tap("Use", Tile(4));
    engine->scenes().LoadSceneNow("gameplay_savepeople");
    StepSeconds(0.2f);
    // Loading the level replaces the menu, so the choice has to outlive the shop screen. The
    // search goes by name because the level may hold other Stickman objects besides the hero.
    GameObject* hero = nullptr;
    for (Stickman* stickman : Scene::FindObjectsOfType<Stickman>())
        if (stickman->gameObject().name() == "Player") hero = &stickman->gameObject();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetComponent<Stickman>()->ID, 4);
}

}  // namespace
}  // namespace velmora
