#include "game/templates/CharacterTemplates.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/characters/Gold.hpp"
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
SkeletonAnimation& AddFlames(GameObject& root, Vector3 at, Vector3 scale) {
    GameObject& fire = root.CreateChild("Fire");
    fire.transform().SetLocalPosition(at);
    fire.transform().SetLocalScale(scale);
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
    princess.fireAnimation = &AddFlames(root, {0, 0, 0}, {kRigScale, kRigScale, 1});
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
    gold.fireAnimation = &AddFlames(root, {0, kChestSize.y * 0.2f, 0}, {0.7f, 0.6f, 1}).gameObject();
}

}  // namespace

std::shared_ptr<const Prefab> MakeGoldPrefab() { return std::make_shared<Prefab>("GoldG", BuildGold); }

std::shared_ptr<const Prefab> MakePrincessPrefab() { return std::make_shared<Prefab>("Princess", BuildPrincess); }

}  // namespace velmora
