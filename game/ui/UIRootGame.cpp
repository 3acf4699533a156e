/*
 * Switches the menu between its screens and routes pop-up text to the toast. Awake claims the
 * shared instance and installs the GameData hook; OnDestroy takes both down, but only for the root
 * that claimed them, so a second root leaves the first one's hook alone.
 */
#include "game/ui/UIRootGame.hpp"

#include <utility>

#include "engine/core/GameObject.hpp"
#include "game/core/GameData.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIShop.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

namespace {

void Show(const Ref<GameObject>& screen, bool shown) {
    if (screen) screen->SetActive(shown);
}

}  // namespace

void UIRootGame::Awake() {
    if (instance) return;
    instance = this;
    GameData::menuPopup = [](const std::string& text) {
        // Looks the root up on each call instead of capturing it, so a call without a live root
        // does nothing.
        if (UIRootGame* root = instance.get()) root->Popup(text);
    };
}

void UIRootGame::OnDestroy() {
    if (instance.get() != this) return;
    instance.reset();
    GameData::menuPopup = nullptr;
}

void UIRootGame::Start() {
    // The exchange clears the request while reading it, so it is used once.
    if (std::exchange(openShopCoinsAtStart, false)) ToShopGame(0);
}

void UIRootGame::ToShopGame(int i) {
    ui_sounds::Click();
    Show(shop, true);
    for (const Ref<GameObject>* screen : {&achivement, &star_game, &mission, &campain}) Show(*screen, false);
    if (!uiShop) return;
    if (i == 1) {
        uiShop->ToShopDiamond();
    } else {
        uiShop->ToShopCoin();
    }
}

void UIRootGame::Setting() { Show(setting, true); }

Sequence UIRootGame::CampainToInGame() {
    Show(campain, false);
    co_await Wait(1.1f);
}

void UIRootGame::Popup(std::string t) {
    if (ui_popup) StartSequence(ui_popup->Popup(std::move(t)));
}

}  // namespace velmora
