/*
 * Builds a still scene of shafts, pins and a basin, then lets a small controller component pour
 * the liquids in. BuildLiquidShowcase drops empty marker objects where pools belong and lists them
 * on the controller; the controller's Start later turns each marker into lava or water through the
 * ParticleGenerator. The lists and the generator must therefore be set before Start runs. When
 * lava meets water the controller, as the LiquidReceiver, passes the pair on to LiquidConversion.
 */
#include "game/showcases/LiquidShowcase.hpp"

#include <vector>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LiquidReceiver.hpp"
#include "game/mechanics/LiquidConversion.hpp"
#include "game/mechanics/ParticleGenerator.hpp"
#include "game/templates/CharacterTemplates.hpp"
#include "game/templates/LiquidTemplates.hpp"

namespace velmora {

namespace {

constexpr float kGroundTop = -24;
constexpr float kWallThickness = 1.6f;
const Color kStone = Color::FromBytes(112, 96, 82);
const Color kStoneEdge = Color::FromBytes(72, 60, 52);
const Color kPinBar = Color::FromBytes(196, 200, 208);
const Color kPinEdge = Color::FromBytes(96, 100, 112);
const Color kPinHandle = Color::FromBytes(232, 184, 64);

// Stands in for a level controller: fills the pools at start and puts the lava out.
class ShowcaseLiquidController : public Component, public LiquidReceiver {
public:
    Ref<ParticleGenerator> liquidGenerator;
    std::vector<Ref<Transform>> lavaPositions;
    std::vector<Ref<Transform>> waterPositions;

    // The mode is static state shared beyond this scene. It is written in Awake so that it is
    // already set when Start pours the pools.
    void Awake() override { PlayerData::mode = PlayerData::MODE_GAME::SAVE_PEOPLE; }
    void Start() override {
        // Without a generator the scene stays dry, and a marker that is gone is skipped. Each pool
        // gets a sequence of its own, so none waits for another to fill.
        if (!liquidGenerator) return;
        for (const auto& marker : lavaPositions) {
            if (marker) StartSequence(liquidGenerator->InstaneLiqui(*marker, DynamicParticle::STATES::LAVA));
        }
        for (const auto& marker : waterPositions) {
            if (marker) StartSequence(liquidGenerator->InstaneLiqui(*marker, DynamicParticle::STATES::WATER));
        }
    }
    void LavaChangeToRock(Transform& childLiquid, Transform& childWater) override {
        LiquidConversion::LavaChangeToRock(childLiquid, childWater, {*this, nullptr, nullptr});
    }
    PlayerData::MODE_GAME liquidMode() const override { return PlayerData::MODE_GAME::SAVE_PEOPLE; }
};

// Takes a world rectangle, but the shapes are in the object's own space, so they start at minus
// half the size around the centre. The stone fill is inset 0.3 on each side: a wall 1.6 wide shows
// 1.0 of fill, and a side of 0.6 or less would leave none.
void Block(Scene& scene, const char* name, Rect rect) {
    GameObject& object = scene.CreateObject(name);
    object.SetLayer(LayerMask::NameToLayer("Wall"));
    object.transform().SetPosition(Vector3(rect.center()));
    object.AddComponent<BoxCollider2D>().SetSize(rect.size());
    auto& shapes = object.AddComponent<ShapeRenderer>();
    const Vector2 half = rect.size() * 0.5f;
    shapes.Add(Shape::MakeRect(Rect(-half.x, -half.y, rect.width, rect.height), kStoneEdge));
    shapes.Add(Shape::MakeRect(Rect(-half.x + 0.3f, -half.y + 0.3f, rect.width - 0.6f, rect.height - 0.6f), kStone));
}

// A pin across a shaft: a steel bar with its gold handle sticking out on the right.
void Pin(Scene& scene, Vector2 centre, float length) {
    GameObject& object = scene.CreateObject("Nail");
    object.SetTag("Nail");
    object.SetLayer(LayerMask::NameToLayer("Map"));
    object.transform().SetPosition(Vector3(centre));
    object.AddComponent<BoxCollider2D>().SetSize({length, 0.9f});
    auto& shapes = object.AddComponent<ShapeRenderer>();
    shapes.sortingOrder = 2;
    const float half = length * 0.5f;
    shapes.Add(Shape::MakeRoundedRect(Rect(-half, -0.5f, length, 1.0f), 0.5f, kPinEdge));
    shapes.Add(Shape::MakeRoundedRect(Rect(-half + 0.15f, -0.33f, length - 0.3f, 0.66f), 0.33f, kPinBar));
    // The handle lies wholly beyond the bar's box collider. With a length of 15.2 the collider
    // ends at 7.6 and the ring is centred at 8.8, so the handle is only drawn and stops nothing.
    shapes.Add(Shape::MakeCircleOutline({half + 1.2f, 0}, 1.0f, 0.45f, kPinHandle));
}

// A shaft: two walls from `bottom` to `top` around an inner width, centred on `x`.
void Shaft(Scene& scene, float x, float innerWidth, float bottom, float top) {
    // The walls stand outside the inner width. For x = -30 and a width of 12 the left one covers
    // -37.6 to -36 and the right one -24 to -22.4, leaving -36 to -24 open.
    const float h = top - bottom;
    Block(scene, "wall", Rect(x - innerWidth / 2 - kWallThickness, bottom, kWallThickness, h));
    Block(scene, "wall", Rect(x + innerWidth / 2, bottom, kWallThickness, h));
}

// An empty object that only carries a position. The scene owns it, so the returned reference is
// good for as long as the object exists.
Transform& Marker(Scene& scene, const char* name, Vector2 at) {
    GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(Vector3(at));
    return object.transform();
}

}  // namespace

void BuildLiquidShowcase(Scene& scene, bool afterContact) {
    RegisterLiquidTemplates();

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 31;
    camera.backgroundColor = Color::FromBytes(44, 52, 66);

    GameObject& controllerObject = scene.CreateObject("SavePeopleMode");
    auto& generator = controllerObject.AddComponent<ParticleGenerator>();
    generator.particleForce = {0, -1000, 0};
    auto& controller = controllerObject.AddComponent<ShowcaseLiquidController>();
    controller.liquidGenerator = &generator;

    Block(scene, "ground", Rect(-56, kGroundTop - 7, 112, 7));

    // Left and right: a pool held on a pin in an open-bottomed shaft.
    constexpr float kInner = 12;
    Shaft(scene, -30, kInner, -6, 14);
    // The length adds both wall thicknesses, 12 + 3.2 = 15.2, so the pin runs through to the outer
    // faces of the walls and leaves no gap for liquid at its ends.
    Pin(scene, {-30, -3}, kInner + 2 * kWallThickness);
    controller.lavaPositions.emplace_back(&Marker(scene, "lava", {-30, 5}));
    Shaft(scene, 30, kInner, -6, 14);
    Pin(scene, {30, -3}, kInner + 2 * kWallThickness);
    controller.waterPositions.emplace_back(&Marker(scene, "water", {30, 5}));

    // Middle: lava above a water basin; the pin between them is gone after the contact.
    Shaft(scene, 0, kInner, -17, 20);
    // The basin's top is at -17, exactly where the shaft's walls begin, and it is as wide as the
    // inside, so it closes the shaft from below.
    Block(scene, "basin", Rect(-kInner / 2, -19, kInner, 2));
    // The pin at y = 7 separates the lava marker at 13 from the water marker at -11. Leaving it
    // out lets the lava fall as soon as it is poured.
    if (!afterContact) Pin(scene, {0, 7}, kInner + 2 * kWallThickness);
    controller.lavaPositions.emplace_back(&Marker(scene, "lava", {0, 13}));
    controller.waterPositions.emplace_back(&Marker(scene, "water", {0, -11}));

    // The hero and the princess, for scale.
    GameObject& hero = scene.CreateObject("Player");
    hero.transform().SetPosition({-47, kGroundTop + 5, 0});
    auto& heroRig = hero.AddComponent<SkeletonAnimation>();
    heroRig.skeletonFile = "stickman";
    heroRig.initialSkin = "outfit 0";
    heroRig.initialAnimation = "idle";
    heroRig.sortingLayerName = "Characters";

    // Facing the hero, as the controller turns her; her template starts her idle.
    if (GameObject* princess = Instantiate(MakePrincessPrefab().get(), {47, kGroundTop + 4.8f, 0})) {
        // The negative x scale mirrors her; the size is 3 on every axis.
        princess->transform().SetLocalScale({-3, 3, 3});
    }
}

}  // namespace velmora
