#include "game/scenes/MenuScene.hpp"

#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/templates/ResultScreens.hpp"
#include "game/templates/ServicesHub.hpp"
#include "game/ui/ConsentPanel.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/LoadSceneAsync.hpp"

namespace velmora {

namespace {

// The start scene until the menus exist: a title and a Play button that opens the save-people
// level the player has reached.
class MenuPlayButton : public Component {
public:
    void Play() {
        const std::string_view scene = LevelFlow::GameplaySceneOf(PlayerData::MODE_GAME::SAVE_PEOPLE);
        if (!Engine::Instance().scenes().HasScene(scene)) {
            Log::Warning("Play: the scene \"", scene, "\" is not there yet");
            return;
        }
        PlayerData::mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
        PlayerData::level_select_save_people = PlayerData::level_current_save_people;
        StartSequence(LoadSceneAsync(std::string(scene)));
    }
};

}  // namespace

void BuildMenuScene(Scene& scene) {
    BuildServicesHub(scene);
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::FromBytes(49, 77, 121);

    GameObject& root = UIFactory::CreateCanvas(scene, "UIRootGame").gameObject();
    Image& sky = UIFactory::CreateScreenPanel(root, "Backdrop", Color::FromBytes(64, 140, 220));
    sky.bottomColor = Color::FromBytes(28, 52, 110);
    sky.raycastTarget = false;

    Text& title = UIFactory::CreateText(root, "Title", "VELMORA", 190, {1400, 240}, {0, 210});
    title.outlineColor = Color::FromBytes(20, 40, 90);
    title.outlineWidth = 7;
    title.shadowColor = Color{0, 0, 0, 0.35f};
    title.shadowOffset = {0, -10};
    Text& tagline = UIFactory::CreateText(root, "Tagline", "Pull back, aim, let go: save them all!", 52, {1400, 80},
                                          {0, 70}, Color::FromBytes(255, 236, 170));
    tagline.shadowColor = Color{0, 0, 0, 0.4f};

    Button& play = UIFactory::CreateButton(root, "Play", "Play", {440, 160}, {0, -160}, Color::FromBytes(255, 190, 60));
    Image& face = *play.GetComponent<Image>();
    face.bottomColor = Color::FromBytes(240, 120, 24);
    face.outlineWidth = 5;
    face.outlineColor = Color::FromBytes(170, 80, 16);
    face.shadowColor = Color{0, 0, 0, 0.35f};
    face.shadowOffset = {0, -10};
    auto& starter = play.gameObject().AddComponent<MenuPlayButton>();
    play.onClick.Subscribe(&starter, &MenuPlayButton::Play);

    const int level = PlayerData::level_current_save_people;
    UIFactory::CreateText(root, "Level", "Level " + std::to_string(level), 44, {600, 60}, {0, -290},
                          Color{1, 1, 1, 0.85f});

    BuildAdConsentPanel(root);  // at the first start only
    BuildFade(scene);
}

}  // namespace velmora
