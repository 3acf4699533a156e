/*
 * Holds the table of showcase names and their scene builders, and builds the hero line-up itself.
 * FindShowcase and ShowcaseNames both read that one table, so a new entry can be found and is
 * listed without further changes. For the heroes, BuildHeroShowcase prepares the camera, the
 * backdrop, the Game component and a director with a list of entries. The director spawns them
 * through Game in its Start and then aims each one again on every Update.
 */
#include "game/showcases/Showcases.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/RigShowcase.hpp"
#include "engine/platform/EngineShowcase.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/TextRenderer.hpp"
#include "game/characters/Stickman.hpp"
#include "game/core/GameData.hpp"
#include "game/level/Game.hpp"
#include "game/templates/HeroTemplates.hpp"
#include "game/showcases/LiquidShowcase.hpp"
#include "game/showcases/ShootingShowcase.hpp"
#include "game/showcases/ShopShowcase.hpp"
#include "game/ui/UIShop.hpp"
#include "game/templates/ShootingTemplates.hpp"

namespace velmora {

namespace {

constexpr float kGround = -8;

// Filled by position in BuildHeroShowcase, so the order of the fields matters.
struct ShowcaseHero {
    int outfit;
    float x;
    float degrees;  // of the aim above the horizontal, towards +x (or -x when `left`)
    float force;
    bool left = false;
};

// Spawns the heroes once the scene is awake and keeps them aiming, as a finger held still
// on the screen would.
class HeroShowcaseDirector : public Component {
public:
    std::vector<ShowcaseHero> heroes;
    Ref<Game> game;

    void Start() override {
        const HeroTemplates* templates = HeroTemplates::Shared();
        GameData* hub = GameData::instance.get();
        // All three are needed: the game spawns, the templates hold the catalogue, and the hub
        // must exist before a hero is spawned.
        if (!game || !templates || !hub) return;
        for (const ShowcaseHero& entry : heroes) {
            const OutfitData* outfit = templates->catalogue().FindOutfit(entry.outfit);
            // An unknown outfit is left out and the rest still appear. An unknown weapon only
            // costs its label here, as the hero is spawned either way.
            if (!outfit) continue;
            const WeaponData* weapon = templates->catalogue().FindWeapon(outfit->weapon);
            Stickman* hero = game->SpawnStickman("Player", {entry.x, kGround + 5.3f, 0}, Player_Side::Left, outfit->id,
                                                 outfit->weapon, true);
            if (!hero) continue;
            // The entry is stored next to its hero because skipped entries would make the indexes
            // of the two lists differ.
            spawned_.push_back({Ref<Stickman>(hero), entry});
            Label(outfit->name, {entry.x, kGround - 2.6f}, 1.5f, Color::FromBytes(255, 244, 214));
            if (weapon) Label(weapon->name, {entry.x, kGround - 4.4f}, 1.1f, Color::FromBytes(200, 218, 240));
        }
    }

    void Update() override {
        for (const auto& [hero, entry] : spawned_) {
            // A hero may be destroyed while the scene runs; its Ref then turns false and it is
            // passed over.
            if (!hero) continue;
            const float r = entry.degrees * Mathf::Deg2Rad;
            // The direction is a unit vector, and facing left only flips x. For 40 degrees to the
            // left it is about (-0.77, 0.64).
            hero->Aim({(entry.left ? -1.0f : 1.0f) * std::cos(r), std::sin(r), 0}, entry.force);
        }
    }

private:
    void Label(const std::string& text, Vector2 at, float size, Color color) {
        GameObject& object = gameObject().scene().CreateObject("Label " + text);
        object.transform().SetPosition({at.x, at.y, 0});
        auto& label = object.AddComponent<TextRenderer>();
        label.text = text;
        label.fontSize = size;
        label.color = color;
        label.sortingLayerName = "Foreground";
    }

    std::vector<std::pair<Ref<Stickman>, ShowcaseHero>> spawned_;
};

void BuildBackdrop(Scene& scene) {
    GameObject& sky = scene.CreateObject("Sky");
    auto& skyLook = sky.AddComponent<ShapeRenderer>();
    skyLook.sortingLayerName = "Background";
    skyLook.Add(Shape::MakeRectGradient({-40, -20, 80, 40}, Color::FromBytes(120, 186, 236), Color::FromBytes(222, 238, 248)));
    for (const auto& [x, y, r] : std::vector<std::tuple<float, float, float>>{{-24, 12, 2.5f}, {-20.5f, 12.6f, 3}, {14, 14, 2.8f}, {17.5f, 13.5f, 2.2f}}) {
        skyLook.Add(Shape::MakeCircle({x, y}, r, Color::FromBytes(255, 255, 255, 200)));
    }

    GameObject& ground = scene.CreateObject("Ground");
    auto& groundLook = ground.AddComponent<ShapeRenderer>();
    groundLook.sortingLayerName = "Background";
    groundLook.sortingOrder = 1;
    // The earth reaches from -20 up to the ground line at -8, so its height is -8 + 20 = 12. The
    // grass added after it covers the top 0.8.
    groundLook.Add(Shape::MakeRect({-40, -20, 80, kGround + 20}, Color::FromBytes(120, 84, 56)));
    groundLook.Add(Shape::MakeRect({-40, kGround - 0.8f, 80, 0.8f}, Color::FromBytes(96, 160, 72)));
}

}  // namespace

void BuildHeroShowcase(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color::FromBytes(120, 186, 236);
    camera.orthographicSize = 18;  // closer than a level's view, to see the outfits
    BuildBackdrop(scene);

    const HeroTemplates* templates = HeroTemplates::Shared();
    if (!templates) return;  // the catalogue's error is in the log
    // A hub that already exists is kept, and with it the data it holds. The director's Start gives
    // up without one.
    if (!GameData::instance) AddGameDataHub(scene);

    // Game is given a bare pointer, so something else must own the prefab. The static keeps it for
    // the rest of the program and lets the scene be built again without making a second one.
    static const std::shared_ptr<const Prefab> drawerTemplate = MakeGuideLineDrawerPrefab();
    GameObject& controller = scene.CreateObject("Game");
    auto& game = controller.AddComponent<Game>();
    game.lineDrawerPrefab = drawerTemplate.get();
    auto& director = controller.AddComponent<HeroShowcaseDirector>();
    director.game = &game;
    // Each entry gives the outfit id, x, the aim in degrees and the force. The heroes stand 12.5
    // apart, and the weapon follows from the outfit.
    director.heroes = {
        {10, -25, 28, 0.8f},        // Elf: three arrows per volley
        {7, -12.5f, 12, 0.6f},      // Cowboy: three volleys per shot
        {14, 0, 16, 0.8f},          // Robot: a long sight line
        {8, 12.5f, 38, 0.7f},       // Viking: a launcher on the shoulder
        {15, 25, 40, 0.9f, true},   // King: facing the other way
    };
}

namespace {
struct ShowcaseEntry {
    // A view, not a copy: the names must outlive the table, as string literals do.
    std::string_view name;
    SceneManager::Builder build;
};

// The table is made on the first call and kept, so the references handed out stay valid. Its order
// is the order in which ShowcaseNames lists the names.
const std::vector<ShowcaseEntry>& Showcases() {
    static const std::vector<ShowcaseEntry> table = {
        {"engine", BuildEngineShowcase},
        {"heroes", BuildHeroShowcase},
        {"aiming", BuildAimingShowcase},
        {"liquids", [](Scene& scene) { BuildLiquidShowcase(scene, false); }},
        {"liquids-contact", [](Scene& scene) { BuildLiquidShowcase(scene, true); }},
        {"rigs", BuildRigShowcase},
        {"shop", [](Scene& scene) { BuildShopShowcase(scene, UIShop::kTabOutfits); }},
        {"shop-coins", [](Scene& scene) { BuildShopShowcase(scene, UIShop::kTabCoins); }},
        {"shop-diamonds", [](Scene& scene) { BuildShopShowcase(scene, UIShop::kTabDiamonds); }},
        {"shop-missions", BuildShopMissionsShowcase},
        {"store-sheet", BuildStoreSheetShowcase},
    };
    return table;
}
}  // namespace

// The name must match exactly, including case. An unknown one gives an empty builder, which the
// caller has to test for before calling it.
SceneManager::Builder FindShowcase(std::string_view name) {
    for (const ShowcaseEntry& entry : Showcases()) {
        if (entry.name == name) return entry.build;
    }
    return {};
}

std::string ShowcaseNames() {
    std::string names;
    for (const ShowcaseEntry& entry : Showcases()) {
        // The separator goes in front of each name but the first, so the text starts "engine,
        // heroes, aiming" and has no comma at its end.
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}

}  // namespace velmora
