#include "game/scenes/GameScenes.hpp"

#include <algorithm>

#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/scenes/ConsentPanel.hpp"
#include "game/scenes/ReplayRunner.hpp"
#include "game/scenes/ResultScreens.hpp"
#include "game/scenes/SavePeopleScene.hpp"
#include "game/scenes/ServicesHub.hpp"
#include "game/scenes/Showcases.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/LoadSceneAsync.hpp"

namespace velmora {

namespace {
int exitCode = 0;
bool replayRunning = false;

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

void BuildMenu(Scene& scene) {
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

// The gameplay scene the launch asks for, with its level selected; nothing after a clear
// line when the mode or the level does not exist. Until the menus exist, a launch without a
// mode plays the save-people level the player has reached.
std::optional<std::string> GameplayLaunch(const GameLaunch& launch) {
    const std::string modeName = launch.mode.empty() ? "save_people" : launch.mode;
    const auto mode = LevelLoader::ModeFromName(modeName);
    if (!mode) {
        Log::Error("--mode: no mode called \"", modeName, "\" (save_people, get_gold or kill_enemy)");
        return std::nullopt;
    }
    if (*mode != PlayerData::MODE_GAME::SAVE_PEOPLE) {
        Log::Error("--mode ", modeName, ": this mode cannot be played yet; try save_people");
        return std::nullopt;
    }
    const int count = LevelCount(*mode);
    int level = launch.level > 0 ? launch.level : static_cast<int>(PlayerData::level_current_save_people);
    if (launch.level > count) {
        Log::Error("--level ", launch.level, ": save_people has ", count, " levels");
        return std::nullopt;
    }
    level = std::clamp(level, 1, std::max(count, 1));
    PlayerData::mode = *mode;
    PlayerData::level_select_save_people = level;
    return std::string(kSavePeopleScene);
}

std::optional<std::string> ReplayLaunch(const GameLaunch& launch) {
    std::string error;
    const std::optional<ReplayFile> replay = ReplayFile::Load(launch.replayFile, error);
    if (!replay) {
        Log::Error("--replay: ", error);
        return std::nullopt;
    }
    replayRunning = true;
    return ReplayRunner::Prepare(Engine::Instance(), *replay);
}

}  // namespace

std::optional<std::string> RegisterGameScenes(SceneManager& scenes, const GameLaunch& launch) {
    scenes.Register("menu", 0, BuildMenu);
    scenes.Register(kSavePeopleScene, kSavePeopleSceneIndex, BuildSavePeopleScene);
    if (!launch.showcase.empty()) {
        SceneManager::Builder showcase = FindShowcase(launch.showcase);
        if (!showcase) {
            Log::Error("--showcase: no test scene named \"", launch.showcase, "\" (there are: ", ShowcaseNames(), ")");
            return std::nullopt;
        }
        const std::string name = "showcase_" + launch.showcase;
        scenes.Register(name, 100, std::move(showcase));
        return name;
    }
    if (!launch.replayFile.empty()) return ReplayLaunch(launch);
    return GameplayLaunch(launch);
}

int ExitCodeOfRun() { return replayRunning ? ReplayRunner::exitCode() : exitCode; }

}  // namespace velmora
