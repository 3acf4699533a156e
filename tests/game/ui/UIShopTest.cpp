/*
 * Runs the shop inside the real menu scene: buying outfits with coins or diamonds, the toast that
 * names a shortfall, equipping, and coins from the store or a watched video. A test typically
 * writes balances and ownership flags into PlayerData, opens the shop through the fixture, and
 * presses buttons it finds by object name. It then reads the outcome back from PlayerData and from
 * what the cards and the toast show. The store and the ads are installed before the shop opens and
 * settled before their offers are used, and settled again after the sheet or video is answered,
 * before the credit is read.
 */
#include "game/ui/UIShop.hpp"

#include <cmath>
#include <string>

#include "engine/prefs/Prefs.hpp"
#include "engine/ui/UI.hpp"
#include "game/characters/Stickman.hpp"
#include "game/core/PlayerData.hpp"
#include "game/templates/HeroTemplates.hpp"
#include "game/services/QNBridge.hpp"
#include "game/ui/ButtonShop.hpp"
#include "game/ui/ButtonUseMission.hpp"
#include "game/ui/UIOutfitLook.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/MenuFixture.hpp"

namespace velmora {
namespace {

class UIShopTest : public testing_ui::MenuFixture {
protected:
    // The menu opened and the shop shown from the start screen's shop button.
    UIShop& OpenShop() {
        OpenMenu();
        // The two screens are switched by hand, without a tap; the step that follows gives the
        // shop a frame before a test reads it.
        Root().star_game->SetActive(false);
        Root().shop->SetActive(true);
        engine->Step();
        return *Root().uiShop;
    }

    GameObject* Tile(int outfit) { return Find("Tile " + std::to_string(outfit)); }
    // A button of an outfit's card, shown or not.
    GameObject* On(int outfit, std::string_view button) {
        GameObject* tile = Tile(outfit);
        // The search starts at the tile's own transform because the tiles share button names such
        // as "Buy" and "Use". A missing tile gives null here, as a missing button does.
        Transform* found = tile ? tile->transform().Find(button) : nullptr;
        return found ? &found->gameObject() : nullptr;
    }
    // A missing button counts as not shown, just like a hidden one, so a false result alone does
    // not prove that the button exists.
    bool Shows(int outfit, std::string_view button) {
        GameObject* found = On(outfit, button);
        return found && found->activeInHierarchy();
    }
    // Clicks the Button component itself instead of going through Tap. The ASSERT leaves only this
    // helper when the button is missing; the calling test carries on.
    void Press(int outfit, std::string_view button) {
        GameObject* found = On(outfit, button);
        ASSERT_NE(found, nullptr) << button << " of outfit " << outfit;
        found->GetComponent<Button>()->Click();
        engine->Step();
    }
};

TEST_F(UIShopTest, PricesInCoinsAndDiamondsAreChargedOnlyWhenTheBalanceCoversThem) {
    // Each price is tried with exactly enough and with one too few. With 59 diamonds the Wizard
    // stays unsold although 5,000 coins are at hand: one currency never makes up for the other.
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
        // Every case needs a fresh profile: the first one buys outfit 1, and the second expects
        // that same outfit to be unowned.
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

TEST_F(UIShopTest, TooFewCoinsOrDiamondsShakeThePriceSayWhatIsMissingAndLeadToTheirTab) {
    struct Case {
        int outfit;
        int gold, diamond;
        const char* toast;
        int tab;
    };
    // Red Cap costs 1,000 coins, the Wizard 60 diamonds.
    const Case cases[] = {
        {1, 999, 0, "You need 1 more coin - tap to get coins", UIShop::kTabCoins},
        {1, 0, 500, "You need 1,000 more coins - tap to get coins", UIShop::kTabCoins},
        {5, 90000, 0, "You need 60 more diamonds - tap to get diamonds", UIShop::kTabDiamonds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        Prefs::OpenInMemory();
        PlayerData::gold = c.gold;
        PlayerData::diamond = c.diamond;
        UIShop& shop = OpenShop();
        GameObject& buy = *On(c.outfit, "Buy");
        // Taken before the tap, since the shake moves the button along x and both later checks
        // measure from here.
        const Vector3 rest = buy.transform().localPosition();
        UIPopupComplete& toast = *Root().ui_popup;
        EXPECT_FALSE(toast.gameObject().activeSelf());

        Tap("Buy", Tile(c.outfit));
        EXPECT_EQ(PlayerData::gold, c.gold) << "nothing charged";
        EXPECT_EQ(PlayerData::diamond, c.diamond);
        EXPECT_TRUE(toast.gameObject().activeSelf());
        EXPECT_EQ(toast.label->text, c.toast);
        // A tenth of a second lands in the middle of the shake; half a second more is enough for
        // it to end.
        StepSeconds(0.1f);
        EXPECT_GT(std::abs(buy.transform().localPosition().x - rest.x), 4) << "the price shakes";
        StepSeconds(0.5f);
        EXPECT_NEAR(buy.transform().localPosition().x, rest.x, 1e-3f) << "and settles where it was";

        Tap(toast.tapTarget->gameObject());
        EXPECT_EQ(shop.currentTab(), c.tab) << "the toast leads to the tab that sells them";
        EXPECT_TRUE(Showing(c.tab == UIShop::kTabCoins ? shop.shop_coin : shop.shop_diamond));
        EXPECT_FALSE(toast.gameObject().activeSelf()) << "and goes";
        Root().shop->SetActive(false);
    }
}

// The toast belongs to the menu's root, not to the shop, so closing the shop leaves it up with its
// tap action still working.
TEST_F(UIShopTest, TheShortfallToastOutlastsTheShopAndATapOpensItAgainOnItsTab) {
    PlayerData::diamond = 10;
    UIShop& shop = OpenShop();
    Tap("Buy", Tile(5));  // the Wizard: 60 diamonds
    shop.BackToStartGame();
    engine->Step();
    UIPopupComplete& toast = *Root().ui_popup;
    ASSERT_TRUE(toast.gameObject().activeInHierarchy()) << "still up over the start screen";
    Tap(toast.tapTarget->gameObject());
    EXPECT_TRUE(Showing(Root().shop));
    EXPECT_FALSE(Showing(Root().star_game));
    EXPECT_EQ(shop.currentTab(), UIShop::kTabDiamonds);
    // The toast's whole display time is run out after the tap, and it must be down by then.
    StepSeconds(UIPopupComplete::kShownSecondsWithAction);
    EXPECT_FALSE(toast.gameObject().activeInHierarchy());
}

TEST_F(UIShopTest, AToastThatLeadsNowhereLetsTapsThrough) {
    UIShop& shop = OpenShop();
    UIPopupComplete& toast = *Root().ui_popup;
    // Popup returns a sequence that has to be started on a component, here the shop. No action
    // goes with it, so the toast's image must not be a raycast target, or it would swallow taps
    // meant for the screen beneath.
    shop.StartSequence(toast.Popup("Watch reward video 3 times"));
    engine->Step();
    EXPECT_FALSE(toast.tapTarget->GetComponent<Image>()->raycastTarget);
    StepSeconds(UIPopupComplete::kShownSeconds);
    EXPECT_FALSE(toast.gameObject().activeSelf());
}

TEST_F(UIShopTest, AnOutfitsCardShowsItsLookItsArrowAndItsBonusAndNamesNoWeapon) {
    const HeroTemplates& templates = *HeroTemplates::Shared();
    const Catalogue& catalogue = templates.catalogue();
    // Indexed by the numeric value of the arrow's look, so the order here has to match the order
    // of that enum.
    const char* shoots[] = {"Shoots arrows", "Shoots bullets", "Shoots rockets", "Shoots bolts"};
    UIShop& shop = OpenShop();
    for (const OutfitData& outfit : catalogue.outfits) {
        SCOPED_TRACE(outfit.name);
        Transform* card = shop.list_card_stick_man->transform().Find("Card " + std::to_string(outfit.id));
        ASSERT_NE(card, nullptr);
        const UIOutfitLook* look = card->gameObject().GetComponentInChildren<UIOutfitLook>(true);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->skin, outfit.skin);
        EXPECT_FALSE(look->arrow.empty()) << "the arrow it shoots is drawn";
        std::string lines;
        // All the card's texts are joined, one per line, so the checks below do not depend on
        // which label carries which phrase.
        for (const Text* text : card->gameObject().GetComponentsInChildren<Text>(true)) lines += text->text + "\n";
        const ArrowSkinData* arrow = catalogue.FindArrow(outfit.id);
        ASSERT_NE(arrow, nullptr);
        EXPECT_NE(lines.find(shoots[static_cast<int>(arrow->look)]), std::string::npos) << lines;
        // The expected text stops at the singular, which also matches a plural: a bonus of 2 looks
        // for "+2 bonus arrow" and finds it in "+2 bonus arrows".
        const std::string bonus = outfit.number_arow_bonus == 0 ? "No bonus arrows"
                                  : "+" + std::to_string(outfit.number_arow_bonus) + " bonus arrow";
        EXPECT_NE(lines.find(bonus), std::string::npos) << lines;
        for (const WeaponData& weapon : catalogue.weapons) EXPECT_EQ(lines.find(weapon.name), std::string::npos) << weapon.name;
        EXPECT_EQ(lines.find("Weapon"), std::string::npos);
    }
}

TEST_F(UIShopTest, TwoPressesWithinAFifthOfASecondBuyOnce) {
    PlayerData::gold = 5000;
    OpenShop();
    // The presses are one step apart, before the use button has taken the buy button's place. Only
    // one may charge: 5,000 - 1,000 = 4,000, where a second charge would leave 3,000.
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
    // The handler is called directly, past the hidden button, so the purchase itself has to refuse
    // an owned outfit. The balance of 10,000 staying whole shows that it did.
    On(16, "Buy")->GetComponent<ButtonShop>()->BuyStickmanGold();
    EXPECT_EQ(PlayerData::gold, 10000);
}

TEST_F(UIShopTest, ABuyButtonForAnOutfitTheShopDoesNotSellChargesNothing) {
    PlayerData::gold = 100;
    OpenShop();
    auto& stray = CreateObject("Stray").AddComponent<ButtonShop>();
    // The price of 10 is covered by the 100 coins, so a low balance cannot be the reason for the
    // refusal. The flag stick_man17 is checked because it belongs to outfit 16 and must not be set
    // by a button carrying id 17.
    stray.idStickman = 17;
    stray.gold = 10;
    stray.BuyStickmanGold();
    EXPECT_EQ(PlayerData::gold, 100);
    EXPECT_EQ(PlayerData::stick_man17, 0);
}

TEST_F(UIShopTest, EquippingMarksTheOutfitAndEveryOtherOwnedOneOffersItsUseButton) {
    PlayerData::stick_man1 = 1;
    PlayerData::stick_man3 = 1;
    OpenShop();
    // Outfit 0 starts out worn without any flag being set for it, unlike outfits 1 and 3 above.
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
    // This pointer is used again after the shop is hidden and shown, which works because toggling
    // the screen keeps its objects; loading the menu again would not.
    ButtonUseMission* mission = On(18, "Use")->GetComponent<ButtonUseMission>();
    EXPECT_FLOAT_EQ(mission->image->color.a, ButtonUseMission::kLockedAlpha);
    Press(18, "Use");
    EXPECT_EQ(PlayerData::stick_man_select, 0);

    // The flag's number is one above the outfit's here, as with outfit 16 and stick_man17, while
    // outfit 2 uses stick_man2. Outfit 2 is made both owned and worn so that the last check has a
    // previous outfit to offer again.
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
    // The argument picks the page: 1 opens the diamonds, 0 the coins. Going back in between makes
    // the second call open the shop anew from the start screen.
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
    // Buying on the sheet only answers it; the coins are read after the store has settled. A pack
    // credited twice would show 10,000 instead of 5,000.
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
    // The literal pins the reward at 500, whereas the check against kVideoCoins would follow a
    // change of that constant.
    EXPECT_EQ(shop.gold->text, "500");
    EXPECT_EQ(PlayerData::number_watch_video_in_life, 1);
}

TEST_F(UIShopTest, TheNextLevelSpawnsTheHeroInTheEquippedOutfit) {
    PlayerData::stick_man4 = 1;
    OpenShop();
    Tap("Use", Tile(4));
    engine->scenes().LoadSceneNow("gameplay_savepeople");
    StepSeconds(0.2f);
    GameObject* hero = nullptr;
    // Stickman is not unique to the hero, so the object's name tells which one is the player. The
    // short wait above lets the level spawn it first.
    for (Stickman* stickman : Scene::FindObjectsOfType<Stickman>())
        if (stickman->gameObject().name() == "Player") hero = &stickman->gameObject();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetComponent<Stickman>()->ID, 4);
}

}  // namespace
}  // namespace velmora
