#include "game/scenes/MenuScene.hpp"

#include <utility>

#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/services/QNFB.hpp"
#include "game/screens/CampaignMap.hpp"
#include "game/screens/MenuScreens.hpp"
#include "game/screens/ResultScreens.hpp"
#include "game/screens/RewardScreens.hpp"
#include "game/scenes/ServicesHub.hpp"
#include "game/screens/ShopScreen.hpp"
#include "game/ui/ConsentPanel.hpp"
#include "game/ui/UIAchivement.hpp"
#include "game/ui/UIAdConsent.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "game/ui/UICampain.hpp"
#include "game/ui/UIMissionGame.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIQuitGame.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/UISetting.hpp"
#include "game/ui/UIShop.hpp"
#include "game/ui/UIStartGame.hpp"

namespace velmora {

namespace {

// Esc on a screen does what its back button does.
template <typename T>
void AddBackKey(T& screen, void (T::*back)()) {
    // The type of `screen` depends on T, so `template` is needed for the compiler to read `<` as
    // the start of a type argument.
    screen.gameObject().template AddComponent<UIBackKey>().onBack.Subscribe(&screen, back);
}

}  // namespace

void BuildMenuScene(Scene& scene) {
    const bool firstSceneOfTheRun = !GameData::instance;  // the splash shows when the game opens
    BuildServicesHub(scene);
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::FromBytes(49, 77, 121);

    GameObject& canvas = UIFactory::CreateCanvas(scene, "UIRootGame").gameObject();
    auto& root = canvas.AddComponent<UIRootGame>();

    // The six screens; each one's back key does what its back button does.
    UIStartGame& start = BuildStartScreen(canvas);
    GameObject& startScreen = start.gameObject();
    root.star_game = &startScreen;
    root.campain = &BuildCampaignMap(canvas, startScreen).gameObject();
    root.ui_popup = &BuildToast(canvas);
    UIMissionGame& missions = BuildMissionScreen(canvas, &startScreen, root.ui_popup.get());
    AddBackKey(missions, &UIMissionGame::BackToStartGame);
    root.mission = &missions.gameObject();
    UIAchivement& achievements = BuildAchievementScreen(canvas, &startScreen, root.ui_popup);
    AddBackKey(achievements, &UIAchivement::OnClickBack);
    root.achivement = &achievements.gameObject();
    UIShop& shop = BuildShopScreen(canvas, &startScreen, root.ui_popup);
    AddBackKey(shop, &UIShop::BackToStartGame);
    root.shop = &shop.gameObject();
    root.uiShop = &shop;
    root.setting = &BuildSettingsPanel(canvas).gameObject();

    start.campain = root.campain;
    start.daily = root.mission;
    start.achivement = root.achivement;
    start.shop = root.shop;
    start.setting = root.setting;
    start.quit = &BuildQuitCard(canvas).gameObject();

    // The first-start question about ads, on the start screen once it has come in: asked
    // before any level opens.
    if (UIAdConsent* consent = BuildAdConsentPanel(startScreen)) {
        consent->gameObject().SetActive(false);
        start.consent = &consent->gameObject();
    }

    if (firstSceneOfTheRun) {
        BuildSplash(canvas, startScreen);  // it shows the start screen when it goes
    } else if (std::exchange(PlayerData::open_shop_on_menu, false)) {
        root.openShopCoinsAtStart = true;  // from a level, short of coins: the shop's coin page
    } else if (std::exchange(PlayerData::open_campain_on_menu, false)) {
        root.campain->SetActive(true);  // back from a level: its mode's map, at its page
    } else {
        startScreen.SetActive(true);
    }
    scene.CreateObject("QNFB").AddComponent<QNFB>();
    BuildFade(scene);
}

}  // namespace velmora
