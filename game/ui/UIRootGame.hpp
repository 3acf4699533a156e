#pragma once
// The root of the menu scene and its six screens: the start screen, the campaign map, the
// daily missions, the achievements, the shop and the settings panel. Screens change by showing
// one screen object and hiding another; the root also holds the menu's toast.
//
// A screen plugs into its slot by being built hidden on the menu's canvas and assigned to its
// field in BuildMenuScene; its way back shows `star_game` and hides itself.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class GameObject;
class UIPopupComplete;
class UIShop;

class UIRootGame : public Component {
public:
    static inline Ref<UIRootGame> instance;

    Ref<GameObject> campain;
    Ref<GameObject> achivement;
    Ref<GameObject> star_game;
    Ref<GameObject> mission;
    Ref<GameObject> shop;
    Ref<GameObject> setting;
    Ref<UIShop> uiShop;  // the shop screen's pages, once the shop is built
    Ref<UIPopupComplete> ui_popup;
    // The menu opens on the shop's coin page once its screens have started (a player short of
    // coins in a level asked for it).
    bool openShopCoinsAtStart = false;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // The shop over every other screen, on its diamond page when `i` is 1, else its coin page.
    void ToShopGame(int i);
    void Setting();
    Sequence CampainToInGame();
    // The toast with `t`; the play clock's pop-ups come here while the menu is loaded.
    void Popup(std::string t);
};

}  // namespace velmora
