/*
 * Builds the shop on its own over the services and brings it to the state to be looked at.
 * OpenShop assembles the scene and leaves the wanted tab, card and strip position with a
 * TabOpener, which applies them in its Start. The builders at the end differ only in what they ask
 * of OpenShop, and the store sheet adds a second opener.
 */
#include "game/showcases/ShopShowcase.hpp"

#include <memory>

#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UI.hpp"
#include "game/services/PurchaseSheetScreen.hpp"
#include "game/screens/ResultScreens.hpp"
#include "game/scenes/ServicesHub.hpp"
#include "game/screens/ShopScreen.hpp"
#include "game/ui/UIShop.hpp"

namespace velmora {

namespace {

// Switches the tab once the shop has opened, as the start screen's balance buttons do.
class TabOpener : public Component {
public:
    Ref<UIShop> shop;
    int tab = UIShop::kTabOutfits;
    // Index of the coin card to press, or -1 for none.
    int card = -1;
    bool stripAtEnd = false;

    void Start() override {
        if (!shop) return;
        if (stripAtEnd && shop->rect_list_card_stick_man) {
            if (auto* strip = shop->rect_list_card_stick_man->transform().parent()->gameObject().GetComponent<ScrollStrip>())
                strip->SetContentX(strip->minContentX);
        }
        if (tab == UIShop::kTabCoins) shop->ToShopCoin();
        if (tab == UIShop::kTabDiamonds) shop->ToShopDiamond();
        // Pressed after the tab switch above, so the coin tab is already showing.
        if (card >= 0) shop->OnClickCardCoin(card);
    }
};

UIShop& OpenShop(Scene& scene, int tab, int card = -1, bool stripAtEnd = false) {
    BuildServicesHub(scene);
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>().backgroundColor = Color::FromBytes(30, 40, 96);
    GameObject& root = UIFactory::CreateCanvas(scene, "UIRootGame").gameObject();
    UIPopupComplete& toast = BuildToast(root);
    UIShop& shop = BuildShopScreen(root, nullptr, &toast);
    shop.gameObject().SetActive(true);
    auto& opener = scene.CreateObject("TabOpener").AddComponent<TabOpener>();
    // The opener is filled in after it is added, which relies on Start running later; with `shop`
    // still unset, Start would return at once.
    opener.shop = &shop;
    opener.tab = tab;
    opener.card = card;
    opener.stripAtEnd = stripAtEnd;
    return shop;
}

// Opens the sheet once the store has had time to start, as a player's press would.
class SheetOpener : public Component {
public:
    void Start() override {
        // Name and price are fixed text, not read from the shop's card, and the empty answer
        // callback means the player's choice grants nothing here.
        auto sheet = std::make_shared<PurchaseSheet>("Chest of 27,000 Coins", "$4.99", [](PurchaseSheetAnswer) {});
        PurchaseSheetScreen().Present(std::move(sheet));
    }
};

}  // namespace

void BuildShopShowcase(Scene& scene, int tab) { OpenShop(scene, tab); }

void BuildShopMissionsShowcase(Scene& scene) { OpenShop(scene, UIShop::kTabOutfits, -1, true); }

void BuildStoreSheetShowcase(Scene& scene) {
    // Card 2 is the pack whose sheet SheetOpener then lays over the coin tab.
    OpenShop(scene, UIShop::kTabCoins, 2);
    scene.CreateObject("Store").AddComponent<SheetOpener>();
}

}  // namespace velmora
