/*
 * Builds what a gameplay scene needs around its level: cameras, themed sky, aim control, counters,
 * result screens, help, and an object for the controller with its particle generator, sound and
 * funnel. BuildGameplayStage calls the local helpers in order, since later parts take earlier
 * ones, and returns the pieces together as a GameplayStage. The controller itself is not made
 * here, so WireLevelController runs afterwards, once a Game exists, and copies the stage's pieces
 * into its fields. It also points the ghost and the funnel back at that controller. The theme,
 * title and solution all follow from the mode and level number given.
 */
#include "game/scenes/GameplayStage.hpp"

#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/ui/UI.hpp"
#include "game/level/Game.hpp"
#include "game/core/Wardrobe.hpp"
#include "game/level/LevelFunnel.hpp"
#include "game/screens/LeaveLevelCard.hpp"
#include "game/ui/ButtonBack.hpp"
#include "game/ui/UILeaveLevel.hpp"
#include "game/level/GameBounder.hpp"
#include "game/level/LevelTheme.hpp"
#include "game/mechanics/ParticleGenerator.hpp"
#include "game/templates/HeroTemplates.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/templates/LiquidTemplates.hpp"
#include "game/scenes/ServicesHub.hpp"
#include "game/shooting/GuideLineDrawer.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/ui/UIHint.hpp"
#include "game/ui/UIOutfitLook.hpp"
#include "game/templates/ShootingTemplates.hpp"
#include "game/ui/UILoseGame.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIWinGame.hpp"

namespace velmora {

namespace {

// The size is half the view's height: 2 x 31 = 62 units, and on a 16:9 screen 62 x 16 / 9 is about
// 110 across.
constexpr float kPlayCameraSize = 31;   // shows the whole level: about 110 x 62 units
// 2 x 22 = 44 units high, so things look 31 / 22, about 1.4 times, larger than during play.
constexpr float kEndCameraSize = 22;    // the end of the level, closer on the hero
constexpr float kEndCameraSwing = 1.2f;  // seconds

// Templates the scene holds for the whole run.
const Prefab* GuideLineTemplate() {
    // Made on the first call and held until the process ends, so the plain pointer stays valid
    // from one scene to the next. The ghost guide and the controller's own guide line share this
    // one prefab.
    static const std::shared_ptr<const Prefab> prefab = MakeGuideLineDrawerPrefab();
    return prefab.get();
}

struct Cameras {
    Camera& play;
    Camera& end;
};

// Both cameras carry the MainCamera tag, but the end camera's object starts inactive, so only the
// play camera is active at first.
Cameras BuildCameras(Scene& scene) {
    GameObject& playObject = scene.CreateObject("Main Camera");
    playObject.SetTag("MainCamera");
    playObject.transform().SetPosition({0, 0, -10});
    auto& play = playObject.AddComponent<Camera>();
    play.orthographicSize = kPlayCameraSize;
    // Stands only until the level's theme is known: BuildBackground then gives this camera the
    // theme's sky colour, and BuildGameplayStage does the same for the end camera.
    play.backgroundColor = Color::FromBytes(118, 178, 230);

    GameObject& endObject = scene.CreateObject("Zoom Camera");
    endObject.SetTag("MainCamera");
    endObject.transform().SetPosition({0, 0, -30});
    auto& end = endObject.AddComponent<Camera>();
    end.orthographicSize = kEndCameraSize;
    end.backgroundColor = play.backgroundColor;
    auto& swing = endObject.AddComponent<TweenPosition>();
    swing.duration = kEndCameraSwing;
    swing.decorative = true;  // with less motion the end camera cuts to the hero
    swing.curve = AnimationCurve::EaseInOut();
    // Both ends are the camera's own position, so the swing would move nothing until it is given a
    // real target. It also stays disabled, so showing the camera does not start it.
    swing.from = swing.to = endObject.transform().position();
    swing.SetEnabled(false);
    endObject.SetActive(false);  // shown when the level ends
    return {play, end};
}

// The sky behind the level, in the level's setting: a gradient with a soft sun (or the moon
// and stars at night), far hills and a few clouds, on a canvas that fills the camera's view.
// One panel of shapes, so a setting costs no more than another.
Canvas& BuildBackground(Scene& scene, Camera& camera, const LevelTheme& theme) {
    Canvas& canvas = UIFactory::CreateCanvas(scene, "BackgroundCanvas");
    canvas.SetWorldCamera(&camera);
    canvas.sortingLayerName = "Background";
    canvas.sortingOrder = -1000;
    camera.backgroundColor = theme.skyTop;

    Image& sky = UIFactory::CreateScreenPanel(canvas.gameObject(), "Sky", theme.skyTop);
    sky.bottomColor = theme.skyBottom;
    // The panel fills the whole view, so as a raycast target it could take presses meant for the
    // aim.
    sky.raycastTarget = false;
    // Shapes in units of the panel: (0, 0) its centre, (+-0.5, +-0.5) its corners.
    const Vector2 sun{0.2f, 0.33f};
    // Shapes pushed later cover earlier ones, so the widest and faintest circle comes first. With
    // an opaque glow colour the layers add up: 0.24 under 0.47 gives 1 - 0.76 x 0.53, about 0.6,
    // in the middle ring, and the solid disc tops both.
    sky.shapes.push_back(UIShape::Circle(sun, 0.12f, theme.glow.WithAlpha(0.24f)));
    sky.shapes.push_back(UIShape::Circle(sun, 0.075f, theme.glow.WithAlpha(0.47f)));
    sky.shapes.push_back(UIShape::Circle(sun, 0.05f, theme.glow));
    // The dark disc has to follow the glow circles: it hides part of the bright one with the sky's
    // own colour, which leaves a crescent.
    if (theme.night) {
        // The moon's dark side, and a scatter of stars where the clouds would be.
        sky.shapes.push_back(UIShape::Circle(sun + Vector2{0.022f, 0.012f}, 0.042f, theme.skyTop));
        const Vector2 stars[] = {{-0.42f, 0.42f}, {-0.3f, 0.3f}, {-0.18f, 0.44f}, {-0.06f, 0.34f}, {0.2f, 0.46f},
                                 {0.36f, 0.42f}, {0.44f, 0.26f}, {-0.36f, 0.16f}, {0.0f, 0.2f}, {0.3f, 0.14f}};
        // A night theme draws no clouds, so its cloud colour is the colour of the stars.
        for (const Vector2 at : stars) sky.shapes.push_back(UIShape::Circle(at, 0.004f, theme.cloud));
    } else {
        // Each point is the leftmost of a cloud's three overlapping puffs. The cloud at x = -0.32
        // has its puffs at -0.32, -0.27 and -0.21.
        for (const Vector2 at : {Vector2{-0.32f, 0.36f}, Vector2{0.05f, 0.4f}, Vector2{-0.05f, 0.22f}}) {
            sky.shapes.push_back(UIShape::Circle(at, 0.045f, theme.cloud));
            sky.shapes.push_back(UIShape::Circle(at + Vector2{0.05f, 0.012f}, 0.06f, theme.cloud));
            sky.shapes.push_back(UIShape::Circle(at + Vector2{0.11f, 0}, 0.042f, theme.cloud));
        }
    }
    // Both hill outlines start and end at the panel's bottom corners, so they fill everything
    // below their ridge. The far hills come first: their ridge rises to 0.1 and the near one only
    // to -0.07, so the near hills cover their foot and leave the tops in view.
    sky.shapes.push_back(UIShape::Polygon({{-0.5f, -0.5f}, {-0.5f, -0.05f}, {-0.36f, 0.06f}, {-0.22f, -0.04f}, {-0.08f, 0.1f},
                                           {0.08f, -0.02f}, {0.24f, 0.08f}, {0.38f, -0.03f}, {0.5f, 0.04f}, {0.5f, -0.5f}},
                                          theme.farHills));
    sky.shapes.push_back(UIShape::Polygon({{-0.5f, -0.5f}, {-0.5f, -0.16f}, {-0.3f, -0.08f}, {-0.12f, -0.18f}, {0.06f, -0.07f},
                                           {0.26f, -0.17f}, {0.42f, -0.1f}, {0.5f, -0.14f}, {0.5f, -0.5f}},
                                          theme.nearHills));
    return canvas;
}

// The "0" shows until a real count is written. The box grows with the font: size 96 gets a height
// of 115.2, size 42 one of 50.4.
Text& CounterText(GameObject& parent, const char* name, float size, Vector2 at, Color color) {
    Text& text = UIFactory::CreateText(parent, name, "0", size, {200, size * 1.2f}, at, color);
    text.outlineColor = Color::FromBytes(30, 36, 60);
    text.outlineWidth = 4;
    return text;
}

// The outfit worn, small, beside its bonus arrows: the "+ N" says whose they are.
void OutfitBadge(GameObject& panel, Vector2 at) {
    // Without shared templates, or when the catalogue does not know the equipped outfit, the panel
    // simply goes without a badge.
    const HeroTemplates* templates = HeroTemplates::Shared();
    const OutfitData* outfit = templates ? templates->catalogue().FindOutfit(Wardrobe::Equipped()) : nullptr;
    if (!outfit) return;
    RectTransform& area = UIFactory::CreateElement(panel, "OutfitIcon", {56, 72}, at);
    area.gameObject().AddComponent<UIOutfitLook>().skin = outfit->skin;
}

// Top left, beside the reload button: an arrow icon with the shots left, and below it the level's
// arrows and the outfit's bonus, with the outfit beside it.
ArrowCounters BuildArrowCounters(GameObject& root) {
    // Positions count from the canvas centre. On the 1920 x 1080 canvas this panel spans x from
    // -785 to -455 and y from 345 to 515, which leaves 25 pixels to the top edge.
    Image& panel = UIFactory::CreateImage(root, "ArrowCounter", {330, 170}, {-620, 430}, Color::FromBytes(40, 52, 84, 200));
    panel.cornerRadius = 30;
    panel.outlineWidth = 4;
    panel.outlineColor = Color::FromBytes(255, 255, 255, 120);
    panel.shadowColor = Color{0, 0, 0, 0.3f};
    panel.raycastTarget = false;

    // The image colour tints its shapes: white keeps the arrow's own colours.
    Image& icon = UIFactory::CreateImage(panel.gameObject(), "ArrowIcon", {110, 110}, {-100, 18}, Color::White());
    icon.drawBackground = false;
    icon.raycastTarget = false;
    const Color shaft = Color::FromBytes(240, 214, 160);
    // The arrow lies along the image's diagonal and points to the upper right. The two red
    // feathers mirror each other across the shaft, so a change to one needs the swapped
    // coordinates in the other.
    icon.shapes.push_back(UIShape::Line({{-0.38f, -0.38f}, {0.3f, 0.3f}}, 0.09f, shaft));
    icon.shapes.push_back(UIShape::Polygon({{0.42f, 0.42f}, {0.16f, 0.33f}, {0.33f, 0.16f}}, Color::FromBytes(210, 220, 235)));
    icon.shapes.push_back(UIShape::Polygon({{-0.38f, -0.38f}, {-0.46f, -0.16f}, {-0.3f, -0.3f}}, Color::FromBytes(230, 70, 70)));
    icon.shapes.push_back(UIShape::Polygon({{-0.38f, -0.38f}, {-0.16f, -0.46f}, {-0.3f, -0.3f}}, Color::FromBytes(230, 70, 70)));

    Text& total = CounterText(panel.gameObject(), "TotalArrows", 96, {40, 20}, Color::White());
    Text& granted = CounterText(panel.gameObject(), "LevelArrows", 42, {-30, -52}, Color::FromBytes(220, 230, 255));
    Text& bonus = CounterText(panel.gameObject(), "BonusArrows", 42, {62, -52}, Color::FromBytes(255, 210, 90));
    OutfitBadge(panel.gameObject(), {128, -50});
    // All three are Text references matched by position, so a swapped pair would still compile and
    // show the wrong numbers.
    return {total, granted, bonus};
}

// A level played from a file (one of the player's own) is titled by its name, shrunk to fit.
void BuildLevelTitle(GameObject& root, PlayerData::MODE_GAME mode, int levelNumber) {
    Text& title = UIFactory::CreateText(root, "LevelTitle", LevelTemplates::TitleOf(mode, levelNumber), 64,
                                        {800, 90}, {0, 470}, Color::White());
    title.shrinkToFit = true;
    title.outlineColor = Color::FromBytes(30, 36, 60);
    title.outlineWidth = 5;
    title.shadowColor = Color{0, 0, 0, 0.3f};
}

}  // namespace

// Call this before the controller is added, then pass the result to WireLevelController. Until
// then the funnel and the ghost have not been given their level.
GameplayStage BuildGameplayStage(Scene& scene, const std::string& controllerName, PlayerData::MODE_GAME mode,
                                 int levelNumber) {
    BuildServicesHub(scene);
    RegisterLiquidTemplates();

    const Cameras cameras = BuildCameras(scene);
    const LevelTheme& theme = LevelTemplates::ThemeOf(LevelTemplates::PlayedFileOf(mode, levelNumber));
    Canvas& background = BuildBackground(scene, cameras.play, theme);
    // The end camera gets the same clear colour as the play camera, so the cut between them does
    // not change the colour behind the scene.
    cameras.end.backgroundColor = theme.skyTop;
    scene.CreateObject("GameBounder").AddComponent<GameBounder>();

    PlayerController& aim = MakeAimControl(scene);

    GameObject& root = UIFactory::CreateCanvas(scene, "UIRootGame", 10).gameObject();
    BuildLevelTitle(root, mode, levelNumber);
    const ArrowCounters counters = BuildArrowCounters(root);
    const ResultScreens screens = BuildResultScreens(root);
    // An assignment evaluates its right side first, so the card is created before the button.
    // Splitting this into two statements in reading order would swap the order in which they are
    // made.
    BuildHomeButton(root).confirm = &BuildLeaveLevelCard(root).gameObject();
    // This guide line belongs to the help and is separate from those the controller makes from the
    // same prefab. If it cannot be instantiated, the help gets a null drawer.
    GameObject* ghostGuide = Instantiate(GuideLineTemplate());
    const LevelHelp help = BuildLevelHelp(root, mode, levelNumber,
                                          SolutionFileOf(LevelTemplates::PlayedFileOf(mode, levelNumber)), aim,
                                          ghostGuide ? ghostGuide->GetComponent<GuideLineDrawer>() : nullptr, &screens.toast);
    BuildFade(scene);

    GameObject& controllerObject = scene.CreateObject(controllerName);
    auto& generator = controllerObject.AddComponent<ParticleGenerator>();
    // Negative y is down, so the force pulls the particles towards the bottom of the level.
    generator.particleForce = {0, -1000, 0};
    auto& lavaSound = controllerObject.AddComponent<AudioSource>();
    lavaSound.volume = 0.5f;
    auto& funnel = controllerObject.AddComponent<LevelFunnel>();
    funnel.mode = mode;
    funnel.levelNumber = levelNumber;

    // The members are filled by position and the two cameras share a type, so their order here
    // must match the struct's.
    return GameplayStage{cameras.play, cameras.end, background, aim,       root, counters, screens,
                         controllerObject, generator, lavaSound, ClipLibrary::Shared().Get("lava_loop"), help};
}

// The order is that of LoadMode, and a null layout would keep its place, so indexes still match.
// The plain pointers keep nothing alive: they are valid only while something else holds the
// layouts.
std::vector<const Prefab*> LevelLayoutsOf(PlayerData::MODE_GAME mode) {
    std::vector<const Prefab*> layouts;
    for (const auto& layout : LevelTemplates::LoadMode(mode)) layouts.push_back(layout.get());
    return layouts;
}

void WireLevelController(Game& controller, const GameplayStage& stage) {
    // The ghost was built before any controller existed, so it learns its level only now. A level
    // without a ghost skips this.
    if (stage.help.ghost) stage.help.ghost->level = &controller;
    controller.lineDrawerPrefab = GuideLineTemplate();
    controller.win_game = &stage.screens.win.gameObject();
    controller.lose_game = &stage.screens.lose.gameObject();
    // Despite its name, finalCam receives the play camera's object; the camera for the ending goes
    // into zoomCamera.
    controller.finalCam = &stage.playCamera.gameObject();
    controller.zoomCamera = &stage.endCamera;
    controller.bgCanvas = &stage.background;
    controller.number_arrow_total_in_map = &stage.counters.total;
    controller.number_arrow_have_in_map = &stage.counters.granted;
    controller.number_arrow_bonus_in_map = &stage.counters.bonus;
    controller.controller = &stage.aim;
    controller.liquidGenerator = &stage.liquidGenerator;
    controller.dragScreen = stage.aim.dragger;
    controller.ui_popup = &stage.screens.toast;
    // The aim may have no line, and the controller then gets null rather than an object.
    controller.line = stage.aim.line ? &stage.aim.line->gameObject() : nullptr;
    controller.sourceLava = &stage.lavaSound;
    controller.lava = stage.lavaClip;
    // The funnel was added to the controller's object with its mode and number, and this supplies
    // the last piece, the running level.
    if (auto* funnel = stage.controllerObject.GetComponent<LevelFunnel>()) funnel->level = &controller;
}

}  // namespace velmora
