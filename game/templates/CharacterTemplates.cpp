#include "game/templates/CharacterTemplates.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/physics/Physics.hpp"
#include "game/characters/StickmanPrincess.hpp"

namespace velmora {

namespace {

// The level controller scales her by 3; her rig is drawn at full size at that scale.
constexpr float kPrincessScale = 3;
constexpr float kRigScale = 1 / kPrincessScale;
// Her figure in rig units: feet at about -4.8, crown at about +5.
constexpr Vector2 kBodySize{3.2f, 9.6f};
constexpr Vector2 kBodyCentre{0, 0};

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

    GameObject& fire = root.CreateChild("Fire");
    fire.transform().SetLocalScale({kRigScale, kRigScale, 1});
    auto& flames = fire.AddComponent<SkeletonAnimation>();
    flames.skeletonFile = "fire";
    flames.initialAnimation = "fire";
    flames.sortingLayerName = "Characters";
    flames.sortingOrder = 5;
    fire.SetActive(false);

    auto& princess = root.AddComponent<StickmanPrincess>();
    princess.fireAnimation = &flames;
    // Her rig's own charred look, whatever its other skins are called.
    princess.burntSkin = "burnt";
}

}  // namespace

std::shared_ptr<const Prefab> MakePrincessPrefab() { return std::make_shared<Prefab>("Princess", BuildPrincess); }

}  // namespace velmora
