/*
 * Fills a scene with two rows of captioned figures, so that rigs, skins and animations can be
 * compared side by side. BuildRigShowcase places a camera and two ground strips, then calls Figure
 * and Label with matching x positions. Figure returns the component it set up, which lets the
 * caller change looping or drawing order, or attach ShowcaseAim. That component bends one hero
 * toward a fixed angle by moving bones after the animation has posed them.
 */
#include "engine/anim/RigShowcase.hpp"

#include <cmath>
#include <string>

#include "engine/anim/BoneDriver.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/TextRenderer.hpp"

namespace velmora {
namespace {

// Heights of the two ground surfaces; figures and captions are placed relative to them, so
// changing one moves its whole row.
constexpr float kTopGround = 3;
constexpr float kBottomGround = -25;

// Holds the hero in the draw pose toward a fixed direction, as the game's aiming does:
// "Aim" and "Aim 2" placed after every animation step, and "Spine" and "Chest" objects
// turned by half the angle each, which turn their bones by half of that again (the arms
// bring the rest of the way).
class ShowcaseAim : public Component {
public:
    // Start reads this once for the joint objects, while PlaceAimBones reads it at each step. A
    // change after Start therefore moves the aim bones but not the spine and chest.
    float degrees = 25;

    void Start() override {
        auto* figure = GetComponent<SkeletonAnimation>();
        if (!figure) return;
        figure->state().SetAnimation(0, "fire", true);
        figure->UpdateLocal.Subscribe(this, &ShowcaseAim::PlaceAimBones);
        // Each name serves both as the child object's name and as the bone to drive. The two
        // objects are siblings, so the chest object's angle doesn't include the spine's.
        for (const char* name : {"spine", "chest"}) {
            GameObject& joint = gameObject().CreateChild(name);
            // At 25 degrees each object is turned by 12.5, and the weight of 0.5 below adds 6.25
            // to its bone.
            joint.transform().SetLocalEulerAngles({0, 0, degrees * 0.5f});
            auto& driver = joint.AddComponent<BoneDriver>();
            driver.skeletonAnimation = figure;
            driver.boneName = name;
            driver.weight = 0.5f;
        }
    }

private:
    // Has to run after each animation step, since posing the skeleton resets the bones and would
    // undo a position set only once.
    void PlaceAimBones(Skeleton& skeleton) {
        const float r = degrees * Mathf::Deg2Rad;
        // A point 30 units from the origin of the bones' parent space: 25 degrees gives about
        // (27.2, 12.7). Both bones get the same point, and one that the skeleton lacks is skipped.
        const Vector2 target{30 * std::cos(r), 30 * std::sin(r)};
        for (const char* name : {"Aim", "Aim 2"}) {
            if (Bone* bone = skeleton.TryFindBone(name)) {
                bone->x = target.x;
                bone->y = target.y;
            }
        }
    }
};

SkeletonAnimation& Figure(Scene& scene, const char* file, const char* animation, Vector2 at, float scale = 1,
                          const char* skin = "") {
    GameObject& object = scene.CreateObject(std::string(file) + " " + animation);
    object.transform().SetPosition({at.x, at.y, 0});
    // A negative scale mirrors left to right only: -5 becomes (-5, 5), which keeps the figure
    // upright.
    object.transform().SetLocalScale({scale, std::fabs(scale), 1});
    auto& figure = object.AddComponent<SkeletonAnimation>();
    figure.skeletonFile = file;
    figure.initialAnimation = animation;
    figure.initialSkin = skin;
    // Leaves room above for effects at 11 and 12, and for captions at 20.
    figure.sortingOrder = 10;
    return figure;
}

void Label(Scene& scene, const std::string& text, Vector2 at) {
    GameObject& object = scene.CreateObject("label " + text);
    object.transform().SetPosition({at.x, at.y, 0});
    auto& label = object.AddComponent<TextRenderer>();
    label.text = text;
    label.fontSize = 1.7f;
    label.color = Color::FromBytes(230, 236, 245);
    label.sortingOrder = 20;
}

// `y` is the top edge of both rectangles. For -25 the body spans -28 to -25 and the lighter band
// -25.4 to -25.
void Ground(Scene& scene, float y) {
    GameObject& object = scene.CreateObject("ground");
    auto& shapes = object.AddComponent<ShapeRenderer>();
    shapes.Add(Shape::MakeRect(Rect(-56, y - 3, 112, 3), Color::FromBytes(92, 128, 76)));
    shapes.Add(Shape::MakeRect(Rect(-56, y - 0.4f, 112, 0.4f), Color::FromBytes(124, 168, 96)));
}

}  // namespace

void BuildRigShowcase(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 31;
    camera.backgroundColor = Color::FromBytes(58, 92, 140);

    // Captions sit 1.8 below a surface, which is inside the strip's depth of 3.
    Ground(scene, kTopGround);
    Ground(scene, kBottomGround);

    // Top row: the hero. Its origin is the body centre, 5 units above the feet.
    const float hero = kTopGround + 5;
    // `hero` comes to 3 + 5 = 8 here, which puts the feet on the top surface at 3.
    Figure(scene, "stickman", "idle", {-47, hero});
    Label(scene, "idle", {-47, kTopGround - 1.8f});
    SkeletonAnimation& aiming = Figure(scene, "stickman", "fire", {-33, hero}, 1, "outfit 0");
    aiming.gameObject().AddComponent<ShowcaseAim>();
    Label(scene, "aiming", {-33, kTopGround - 1.8f});
    Figure(scene, "stickman", "run up", {-19, hero}, 1, "outfit 1");
    Label(scene, "run up", {-19, kTopGround - 1.8f});
    // Raised 2 units so that the jump is seen off the ground, and flipped by the negative scale.
    Figure(scene, "stickman", "jump", {-5, hero + 2}, -1, "outfit 5");
    Label(scene, "jump (mirrored)", {-5, kTopGround - 1.8f});
    Figure(scene, "stickman", "win", {9, hero}, 1, "outfit 15");
    Label(scene, "win", {9, kTopGround - 1.8f});
    Figure(scene, "stickman", "lose", {21, hero}, 1, "outfit 7");
    Label(scene, "lose", {21, kTopGround - 1.8f});
    Figure(scene, "stickman", "nhat bau vat", {33, hero}, 1, "outfit 4");
    Label(scene, "nhat bau vat", {33, kTopGround - 1.8f});
    SkeletonAnimation& dead = Figure(scene, "stickman", "die", {47, hero}, 1, "outfit 8");
    // Without looping the track time is held at the animation's length, so the figure stays in its
    // final pose instead of dying again and again.
    dead.loop = false;
    // Placed 3 units to the left of the body's origin and one order higher, so the stars draw over
    // the figure.
    Figure(scene, "stars", "stars", {44, kTopGround + 3.2f}, 0.8f).sortingOrder = 11;
    Label(scene, "die", {47, kTopGround - 1.8f});

    // Bottom row: the others.
    Figure(scene, "princess", "idle", {-46, kBottomGround + 5});
    Label(scene, "princess", {-46, kBottomGround - 1.8f});
    Figure(scene, "princess", "win", {-36, kBottomGround + 5});
    Label(scene, "win", {-36, kBottomGround - 1.8f});
    Figure(scene, "monster", "walk2", {-22, kBottomGround + 5}, 5);
    Label(scene, "monster walk2", {-22, kBottomGround - 1.8f});
    // The same size as the walking monster, but mirrored by the minus sign.
    Figure(scene, "monster", "run", {-8, kBottomGround + 5}, -5);
    Label(scene, "run", {-8, kBottomGround - 1.8f});
    Figure(scene, "chest", "hom mo2", {6, kBottomGround + 2});
    Label(scene, "chest open", {6, kBottomGround - 1.8f});
    Figure(scene, "chest", "hom cho", {19, kBottomGround + 2}, 1, "burnt");
    Label(scene, "burnt", {19, kBottomGround - 1.8f});
    Figure(scene, "princess", "idle", {32, kBottomGround + 5}, 1, "bo 0");
    // Shares the princess's position; order 12 against her 10 puts the flames in front of her.
    Figure(scene, "fire", "fire", {32, kBottomGround + 5}).sortingOrder = 12;
    Label(scene, "in lava", {32, kBottomGround - 1.8f});
    Figure(scene, "blast", "blast", {46, kBottomGround + 6}).sortingOrder = 12;
    Label(scene, "blast", {46, kBottomGround - 1.8f});
}

}  // namespace velmora
