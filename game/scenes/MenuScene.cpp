#include "game/scenes/MenuScene.hpp"

#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/GameData.hpp"
#include "game/templates/CampaignMap.hpp"
#include "game/templates/MenuArt.hpp"
#include "game/templates/MenuScreens.hpp"
#include "game/templates/ResultScreens.hpp"
#include "game/templates/ServicesHub.hpp"
#include "game/ui/ConsentPanel.hpp"
#include "game/ui/UICampain.hpp"
#include "game/ui/UIComingSoon.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIQuitGame.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/UISetting.hpp"
#include "game/ui/UIStartGame.hpp"

namespace velmora {

void BuildMenuScene(Scene& scene) {
    const bool firstSceneOfTheRun = !GameData::instance;  // the splash shows when the game opens
    BuildServicesHub(scene);
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::FromBytes(49, 77, 121);

    GameObject& canvas = UIFactory::CreateCanvas(scene, "UIRootGame").gameObject();
    auto& root = canvas.AddComponent<UIRootGame>();

    // The six screens. A screen still to come holds its slot with a "coming soon" screen;
    // its own builder replaces that line once it exists.
    UIStartGame& start = BuildStartScreen(canvas);
    GameObject& startScreen = start.gameObject();
    root.star_game = &startScreen;
    root.campain = &BuildCampaignMap(canvas, startScreen).gameObject();
    root.mission = &BuildComingSoonScreen(canvas, "DAILY MISSIONS", menu_art::Calendar(), startScreen).gameObject();
    root.achivement = &BuildComingSoonScreen(canvas, "ACHIEVEMENTS", menu_art::Trophy(), startScreen).gameObject();
    root.shop = &BuildComingSoonScreen(canvas, "SHOP", menu_art::Shirt(), startScreen).gameObject();
    root.setting = &BuildSettingsPanel(canvas).gameObject();
    root.ui_popup = &BuildToast(canvas);

    start.campain = root.campain;
    start.daily = root.mission;
    start.achivement = root.achivement;
    start.shop = root.shop;
    start.setting = root.setting;
    start.quit = &BuildQuitCard(canvas).gameObject();

    // The first-start question about ads, on the start screen: asked before any level opens.
    BuildAdConsentPanel(startScreen);

    if (firstSceneOfTheRun) {
        BuildSplash(canvas, startScreen);  // it shows the start screen when it goes
    } else {
        startScreen.SetActive(true);
    }
    BuildFade(scene);
}

}  // namespace velmora
