#include "game/templates/CharacterTemplates.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/characters/Gold.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/characters/Bomb.hpp"
#include "game/characters/Enemy.hpp"
#include "game/characters/StickmanPrincess.hpp"

namespace velmora {

namespace {

// The level controller scales her by 3; her rig is drawn at full size at that scale.
constexpr float kPrincessScale = 3;
constexpr float kRigScale = 1 / kPrincessScale;
// Her figure in rig units: feet at about -4.8, crown at about +5.
constexpr Vector2 kBodySize{3.2f, 9.6f};
constexpr Vector2 kBodyCentre{0, 0};

// The flames over a burning character, inactive until it burns.
SkeletonAnimation& AddFlames(GameObject& root, float scale, Vector2 at) {
    GameObject& fire = root.CreateChild("Fire");
    fire.transform().SetLocalScale({scale, scale, 1});
    fire.transform().SetLocalPosition({at.x, at.y, 0});
    auto& flames = fire.AddComponent<SkeletonAnimation>();
    flames.skeletonFile = "fire";
    flames.initialAnimation = "fire";
    flames.sortingLayerName = "Characters";
    flames.sortingOrder = 5;
    fire.SetActive(false);
    return flames;
}

void BuildPrincess(GameObject& root) {
    root.transform().SetLocalScale({kPrincessScale, kPrincessScale, kPrincessScale});

    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetFreezeRotation(true);
    // Ten times the hero's weight: he runs into her arms, not her into the next wall.
    body.SetMass(20);
    auto& box = root.AddComponent<BoxCollider2D>();
    box.SetSize(kBodySize * kRigScale);
    box.SetOffset(kBodyCentre * kRigScale);

    GameObject& rig = root.CreateChild("Skeleton");
    rig.transform().SetLocalScale({kRigScale, kRigScale, 1});
    auto& figure = rig.AddComponent<SkeletonAnimation>();
    figure.skeletonFile = "princess";
    figure.initialAnimation = "idle";
    figure.sortingLayerName = "Characters";

    auto& princess = root.AddComponent<StickmanPrincess>();
    princess.fireAnimation = &AddFlames(root, kRigScale, {0, 0});
    // Her rig's own charred look, whatever its other skins are called.
    princess.burntSkin = "burnt";
}

// The chest rig is 5 wide and 4 tall around its centre; drawn a little larger, so that it
// reads at the size of the hero's chest.
constexpr float kChestScale = 1.3f;
constexpr Vector2 kChestSize{5 * kChestScale, 4 * kChestScale};
constexpr float kChestMass = 10;  // five times the hero: he walks into it, not it off the ledge

SkeletonAnimation& AddChestRig(GameObject& root, const char* name, const char* skin, int order) {
    GameObject& rig = root.CreateChild(name);
    rig.transform().SetLocalScale({kChestScale, kChestScale, 1});
    auto& chest = rig.AddComponent<SkeletonAnimation>();
    chest.skeletonFile = "chest";
    chest.initialSkin = skin;
    chest.initialAnimation = "hom cho";
    chest.sortingLayerName = "Characters";
    chest.sortingOrder = order;
    return chest;
}

// Gold coins thrown up out of the open chest, falling back over it.
ParticleSystem& AddCoinBurst(GameObject& root) {
    GameObject& object = root.CreateChild("Coins");
    object.transform().SetLocalPosition({0, kChestSize.y * 0.3f, 0});
    auto& coins = object.AddComponent<ParticleSystem>();
    coins.sortingLayerName = "Foreground";
    coins.loop = false;
    coins.playOnAwake = false;
    coins.duration = 1.2f;
    coins.rateOverTime = 0;
    coins.bursts = {{0, 26}, {0.25f, 14}};
    coins.startLifetime = {0.9f, 1.5f};
    coins.startSpeed = {9, 17};
    coins.startSize = {0.7f, 1.2f};
    coins.spreadAngle = 70;
    coins.shapeRadius = 1.2f;
    coins.gravityModifier = 2.5f;
    coins.look = ParticleSystem::Look::Circle;
    coins.startColor = Color::FromBytes(255, 214, 64);
    coins.startColor2 = Color::FromBytes(255, 176, 30);
    coins.colorOverLifetime = ColorGradient(Color::White(), Color::White().WithAlpha(0));
    coins.sizeOverLifetime = FloatCurve(1, 0.6f);
    return coins;
}

void BuildGold(GameObject& root) {
    root.SetLayer(LayerMask::NameToLayer("Stickman"));
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetFreezeRotation(true);
    body.SetMass(kChestMass);
    auto& box = root.AddComponent<BoxCollider2D>();
    box.SetSize(kChestSize);

    AddChestRig(root, "Skeleton", "bo 0", 0);
    GameObject& burnt = AddChestRig(root, "Burnt", "burnt", 1).gameObject();
    burnt.SetActive(false);

    auto& gold = root.AddComponent<Gold>();
    gold.particleGold = &AddCoinBurst(root);
    gold.burntAnimation = &burnt;
    // The flames rig is drawn for a 10-unit figure: squeezed to the chest.
    gold.fireAnimation = &AddFlames(root, 0.65f, {0, kChestSize.y * 0.2f}).gameObject();
}

// ---- the monster ----------------------------------------------------------------------

// Its figure in rig units (the rig is drawn at the monster's own scale): feet at -1, horns at
// about +1.25, the round body 1.2 across.
constexpr Vector2 kMonsterBodySize{1.1f, 2.2f};
constexpr Vector2 kMonsterBodyCentre{0, 0.1f};
// The flames rig spans 10 units around its centre; the monster's scale of 5 makes 0.22 of it
// cover its 11 units.
constexpr float kMonsterFireScale = 0.22f;

void BuildEnemy(GameObject& root) {
    root.SetLayer(LayerMask::NameToLayer("Enemy"));
    root.transform().SetLocalScale({Enemy::kScale, Enemy::kScale, Enemy::kScale});

    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetFreezeRotation(true);
    body.SetMass(4);
    auto& box = root.AddComponent<BoxCollider2D>();
    box.SetSize(kMonsterBodySize);
    box.SetOffset(kMonsterBodyCentre);

    GameObject& rig = root.CreateChild("Skeleton");
    auto& figure = rig.AddComponent<SkeletonAnimation>();
    figure.skeletonFile = "monster";
    figure.initialAnimation = "walk2";
    figure.sortingLayerName = "Characters";

    auto& monster = root.AddComponent<Enemy>();
    monster.fireAnimation = &AddFlames(root, kMonsterFireScale, kMonsterBodyCentre);
    monster.burntSkin = "burnt";
}

// ---- the bomb -------------------------------------------------------------------------

constexpr Vector2 kCrateSize{4, 4};
constexpr float kBlastScale = 1.4f;  // the blast rig's flash reaches 10 out: 14 around a 4-unit crate

// A wooden crate with iron corners, a black bomb with a lit fuse painted on its face.
void AddCrateLook(GameObject& root) {
    auto& look = root.AddComponent<ShapeRenderer>();
    look.sortingLayerName = "Characters";
    const float w = kCrateSize.x, h = kCrateSize.y;
    const Rect body{-w / 2, -h / 2, w, h};
    const Color wood = Color::FromBytes(196, 128, 64), woodDark = Color::FromBytes(128, 76, 34);
    const Color iron = Color::FromBytes(70, 70, 80);
    look.Add(Shape::MakeRoundedRect(body, 0.25f, woodDark));
    look.Add(Shape::MakeRectGradient({body.x + 0.25f, body.y + 0.25f, w - 0.5f, h - 0.5f}, Color::FromBytes(222, 160, 92), wood));
    for (const float y : {-0.7f, 0.7f}) look.Add(Shape::MakeLine({body.x + 0.3f, y}, {-body.x - 0.3f, y}, 0.08f, woodDark));
    look.Add(Shape::MakeLine({body.x + 0.35f, body.y + 0.35f}, {-body.x - 0.35f, -body.y - 0.35f}, 0.3f, woodDark));
    for (const float x : {body.x + 0.35f, -body.x - 0.35f}) {
        for (const float y : {body.y + 0.35f, -body.y - 0.35f}) look.Add(Shape::MakeRoundedRect({x - 0.35f, y - 0.35f, 0.7f, 0.7f}, 0.12f, iron));
    }
    look.Add(Shape::MakePolyline({{body.x, body.y}, {-body.x, body.y}, {-body.x, -body.y}, {body.x, -body.y}}, 0.16f,
                                 Color::FromBytes(80, 46, 20), true));
    // The bomb on its face.
    look.Add(Shape::MakeCircle({0, -0.2f}, 1.05f, Color::FromBytes(240, 210, 120)));
    look.Add(Shape::MakeCircle({0, -0.2f}, 0.9f, Color::FromBytes(30, 30, 36)));
    look.Add(Shape::MakeCircle({-0.3f, 0.1f}, 0.22f, Color::FromBytes(120, 120, 136)));
    look.Add(Shape::MakeRect({-0.25f, 0.6f, 0.5f, 0.3f}, Color::FromBytes(60, 60, 70)));
    look.Add(Shape::MakePolyline({{0, 0.9f}, {0.25f, 1.25f}, {0.6f, 1.3f}}, 0.12f, Color::FromBytes(150, 110, 70)));
    look.Add(Shape::MakeCircle({0.65f, 1.32f}, 0.2f, Color::FromBytes(255, 200, 60)));
    look.Add(Shape::MakeCircle({0.65f, 1.32f}, 0.1f, Color::FromBytes(255, 250, 220)));
}

// Fire thrown out over a cloud of dark smoke that rises and thins; it plays once, when the bomb
// plays it, and is gone once its last particle has faded.
void BuildExplosion(GameObject& root) {
    auto& fire = root.AddComponent<ParticleSystem>();
    fire.sortingLayerName = "Foreground";
    fire.sortingOrder = 2;
    fire.loop = false;
    fire.playOnAwake = false;
    fire.duration = 0.2f;
    fire.rateOverTime = 0;
    fire.bursts = {{0, 70}};
    fire.startLifetime = {0.4f, 0.9f};
    fire.startSpeed = {14, 46};
    fire.startSize = {2.5f, 5.5f};
    fire.spreadAngle = 360;
    fire.shapeRadius = 1;
    fire.drag = 3;
    fire.look = ParticleSystem::Look::Circle;
    fire.startColor = Color::FromBytes(255, 244, 170);
    fire.startColor2 = Color::FromBytes(255, 170, 40);
    fire.colorOverLifetime.keys = {{0, Color::White()},
                                   {0.35f, Color::FromBytes(255, 140, 40)},
                                   {0.75f, Color::FromBytes(200, 50, 20, 200)},
                                   {1, Color::FromBytes(90, 30, 20, 0)}};
    fire.sizeOverLifetime = FloatCurve(1, 0.2f);

    GameObject& smokeObject = root.CreateChild("Smoke");
    auto& smoke = smokeObject.AddComponent<ParticleSystem>();
    smoke.sortingLayerName = "Foreground";
    smoke.sortingOrder = 1;
    smoke.loop = false;
    smoke.playOnAwake = false;
    smoke.duration = 0.3f;
    smoke.rateOverTime = 0;
    smoke.bursts = {{0, 30}};
    smoke.startLifetime = {0.9f, 1.5f};
    smoke.startSpeed = {4, 12};
    smoke.startSize = {4, 8};
    smoke.spreadAngle = 360;
    smoke.shapeRadius = 2;
    smoke.gravityModifier = -0.3f;
    smoke.drag = 2;
    smoke.look = ParticleSystem::Look::Circle;
    smoke.startColor = Color::FromBytes(70, 64, 62, 230);
    smoke.startColor2 = Color::FromBytes(120, 112, 106, 210);
    smoke.colorOverLifetime.keys = {{0, Color::White()}, {0.6f, Color{1, 1, 1, 0.8f}}, {1, Color{1, 1, 1, 0}}};
    smoke.sizeOverLifetime = FloatCurve(0.5f, 1.3f);
}

const Prefab* ExplosionTemplate() {
    static const std::shared_ptr<const Prefab> prefab = std::make_shared<Prefab>("Explosion", BuildExplosion);
    return prefab.get();
}

void BuildBomb(GameObject& root) {
    root.SetTag("Bomb");
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetMass(2);
    root.AddComponent<BoxCollider2D>().SetSize(kCrateSize);
    AddCrateLook(root);

    GameObject& blast = root.CreateChild("Blast");
    blast.transform().SetLocalScale({kBlastScale, kBlastScale, 1});
    auto& flash = blast.AddComponent<SkeletonAnimation>();
    flash.skeletonFile = "blast";
    flash.initialAnimation = "blast";
    flash.loop = false;
    flash.sortingLayerName = "Foreground";
    flash.sortingOrder = 10;
    blast.SetActive(false);

    auto& bomb = root.AddComponent<Bomb>();
    bomb.explore = ExplosionTemplate();
    bomb.blastAnimation = &blast;
}

}  // namespace

std::shared_ptr<const Prefab> MakeGoldPrefab() { return std::make_shared<Prefab>("GoldG", BuildGold); }

std::shared_ptr<const Prefab> MakePrincessPrefab() { return std::make_shared<Prefab>("Princess", BuildPrincess); }
std::shared_ptr<const Prefab> MakeEnemyPrefab() { return std::make_shared<Prefab>("Enemy", BuildEnemy); }
std::shared_ptr<const Prefab> MakeBombPrefab() { return std::make_shared<Prefab>("Bomb", BuildBomb); }

}  // namespace velmora
