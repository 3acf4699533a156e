/*
 * Builds the stickmen, weapons and arrows of the game as prefabs, from the entries of a catalogue.
 * The constructor wraps one builder function per entry in a Prefab; a builder receives an empty
 * root object and hangs components and children on it, wiring the references between them as it
 * goes. Looks are computed from plain shape lists, and colliders are sized from those shapes or
 * from the skin's length, so art and collision change together. Shared() loads the catalogue once,
 * and AddGameDataHub hands its prefabs to a GameData object as plain pointers, so the set has to
 * outlive the hub.
 */
#include "game/templates/HeroTemplates.hpp"

#include <cmath>
#include <string>

#include "engine/anim/BoneDriver.hpp"
#include "engine/anim/BoneFollower.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/path/DestinationSetter.hpp"
#include "engine/path/PathFollower.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/characters/FollowTransform.hpp"
#include "game/characters/StateAnimator.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "game/templates/ShootingTemplates.hpp"
#include "game/characters/StickmanPart.hpp"
#include "game/core/GameData.hpp"
#include "game/shooting/Arrow.hpp"
#include "game/shooting/Bow.hpp"
#include "game/shooting/TrajectoryPredictor.hpp"

namespace velmora {

namespace {

constexpr int kStickmanLayer = 12;  // "Stickman" in the layer table
constexpr const char* kCharacters = "Characters";
// The weapon is drawn over the figure.
constexpr int kWeaponOrder = 5;

// ---- the hero -----------------------------------------------------------------------------

// A limb: an object kept on one bone of the skeleton, with the body and the (idle) collider
// that a ragdoll would use.
struct LimbDesc {
    const char* name;
    const char* bone;
    float length;  // along the bone
    float thickness;
};

// Besides the components this registers the part in hero.parts, so the order of the AddLimb calls
// is the order of that list, torso first. The skeleton is kept by pointer and has to belong to the
// same stickman.
StickmanPart& AddLimb(GameObject& object, const LimbDesc& desc, Stickman& hero, SkeletonAnimation& skeleton) {
    object.SetLayer(kStickmanLayer);
    auto& follower = object.AddComponent<BoneFollower>();
    follower.skeletonAnimation = &skeleton;
    follower.boneName = desc.bone;
    auto& body = object.AddComponent<Rigidbody2D>();
    // Kinematic, so that gravity and contacts do not pull the limb away from the bone that
    // BoneFollower keeps it on.
    body.SetBodyType(RigidbodyType2D::Kinematic);
    auto& box = object.AddComponent<BoxCollider2D>();
    box.SetSize({desc.length, desc.thickness});
    // The offset puts one end of the box on the bone's origin instead of its middle: a thigh of
    // length 2.3 gets its centre at 1.15 and spans x from 0 to 2.3.
    box.SetOffset({desc.length * 0.5f, 0});
    box.SetEnabled(false);
    auto& part = object.AddComponent<StickmanPart>();
    part.s = &hero;
    hero.parts.emplace_back(&part);
    return part;
}

// Both objects must already have been through AddLimb: the joint connects to the Rigidbody2D found
// on parentLimb, and that body is added there.
HingeJoint2D& AddJoint(GameObject& limb, GameObject& parentLimb, bool useLimits) {
    auto& joint = limb.AddComponent<HingeJoint2D>();
    joint.SetConnectedBody(parentLimb.GetComponent<Rigidbody2D>());
    joint.SetUseLimits(useLimits);
    return joint;
}

// Where a weapon sits in a hand: a point on the hand turned so that the weapon's local -y,
// its shooting direction, runs along the hand.
GameObject& AddHolder(GameObject& hand, const char* name, Vector2 at, float turn) {
    GameObject& holder = hand.CreateChild(name);
    holder.transform().SetLocalPosition({at.x, at.y, 0});
    // Turning local -y by 90 degrees gives +x, the direction the hand runs in; turn is added on
    // top. With 26.5 the holder stands at 116.5 degrees and the weapon points 26.5 degrees
    // counter-clockwise of the hand, with -9 it stands at 81 and points 9 degrees clockwise of it.
    holder.transform().SetLocalEulerAngles({0, 0, 90 + turn});
    return holder;
}

// The upper body bends toward the aim: each joint object turns by half the aim angle and its
// bone by half of that again, so spine and chest together lean half the aim and the arms
// bring the rest; at full weight a steep aim bent the hero over backwards.
constexpr float kBendWeight = 0.5f;

// The joint object itself is empty apart from its driver; its transform is the handle through
// which the bone is turned. That transform is stored in the caller's reference, so StickmanAnim
// can rotate Spine and Chest without knowing the bones.
void AddBend(GameObject& figure, const char* name, const char* bone, SkeletonAnimation& skeleton, Ref<Transform>& into) {
    GameObject& joint = figure.CreateChild(name);
    auto& driver = joint.AddComponent<BoneDriver>();
    driver.skeletonAnimation = &skeleton;
    driver.boneName = bone;
    driver.weight = kBendWeight;
    into = &joint.transform();
}

// How the right arm carries a weapon at rest, as turns of the upper arm and the forearm from
// the rig's setup pose: held up and forward, so a long barrel clears the ground.
struct CarryPose {
    WEAPON_TYPE type;
    float arm, forearm;
};
// The bow has no row here on purpose of the lookup below: a type that is not found keeps an empty
// idle pose and leaves the arm to the body animation. A new weapon type that should be carried
// needs a row.
constexpr CarryPose kCarryPoses[] = {
    {WEAPON_TYPE::GUN, 15, 100},
    {WEAPON_TYPE::SNIPER, 20, 85},
    {WEAPON_TYPE::LAUNCHER, 35, 75},
    {WEAPON_TYPE::VIP, 10, 110},
};

// The arms hold each weapon the way its states pose them. At rest a bow hangs from the hand
// as the body animation swings it, the other weapons are carried by the right arm.
void AddArmAnimator(GameObject& figure, SkeletonAnimation& skeleton, StickmanAnim& anim) {
    // Two StateAnimators sit on the same figure, one for the arms and one for the legs. Their bone
    // lists share no bone, so neither overrides what the other poses.
    auto& arms = figure.AddComponent<StateAnimator>();
    arms.skeletonAnimation = &skeleton;
    arms.bones = {"arm L", "forearm L", "hand L", "arm R", "forearm R", "hand R"};
    // Each type adds its idle state and then its aim state, ten in all. The names come from
    // StickmanAnim::IdleStateOf and AimStateOf, the same functions for every type, so states are
    // found by name and not by position. A type missing from this list would have no arm states.
    for (WEAPON_TYPE type : {WEAPON_TYPE::BOW, WEAPON_TYPE::GUN, WEAPON_TYPE::SNIPER, WEAPON_TYPE::LAUNCHER, WEAPON_TYPE::VIP}) {
        StateAnimator::State idle{StickmanAnim::IdleStateOf(type), "", 0, true, {}};
        for (const CarryPose& carry : kCarryPoses) {
            // The angles are offsets per bone: a sniper, for example, turns the upper arm by 20
            // and the forearm by 85 degrees.
            if (carry.type == type) idle.pose = {{"arm R", carry.arm}, {"forearm R", carry.forearm}};
        }
        arms.states.push_back(std::move(idle));
        // A bow is drawn as far as the player pulls and held there; the rest are simply aimed.
        if (type == WEAPON_TYPE::BOW) {
            arms.states.push_back({StickmanAnim::AimStateOf(type), "draw bow", 0, false, {}, 0});
        } else {
            arms.states.push_back({StickmanAnim::AimStateOf(type), "fire", 0, true, {}});
        }
    }
    anim.ArcherAnim = &arms;

    auto& legs = figure.AddComponent<StateAnimator>();
    legs.skeletonAnimation = &skeleton;
    legs.bones = {"thigh L", "shin L", "foot L", "thigh R", "shin R", "foot R"};
    anim.LegAnim = &legs;
}

// A one-shot burst around the body that waits to be played, as both loop and playOnAwake are off.
// The caller keeps the returned reference for the hero and for the animator.
ParticleSystem& AddSpawnEffect(GameObject& root) {
    GameObject& object = root.CreateChild("SpawnEffect");
    object.transform().SetLocalPosition({0, -3, 0});
    auto& effect = object.AddComponent<ParticleSystem>();
    effect.sortingLayerName = "Foreground";
    effect.loop = false;
    effect.playOnAwake = false;
    effect.duration = 0.6f;
    effect.rateOverTime = 0;
    // With the steady rate at zero the bursts supply all the particles: 36 at the start and 18
    // more after 0.12 seconds. The last of them can live 0.8 seconds, so the effect may stay
    // visible until about 0.92, longer than its duration of 0.6.
    effect.bursts = {{0, 36}, {0.12f, 18}};
    effect.startLifetime = {0.35f, 0.8f};
    effect.startSpeed = {5, 13};
    effect.startSize = {0.5f, 1.3f};
    effect.spreadAngle = 360;
    effect.shapeRadius = 2.2f;
    effect.drag = 2.5f;
    effect.startColor = Color::FromBytes(255, 255, 255, 230);
    effect.startColor2 = Color::FromBytes(140, 220, 255, 220);
    // White leaves the start colours as they are while the alpha runs to zero, so particles fade
    // out without changing hue; the size curve shrinks them to 0.3 of their start size meanwhile.
    effect.colorOverLifetime = ColorGradient(Color::White(), Color::White().WithAlpha(0));
    effect.sizeOverLifetime = FloatCurve(1, 0.3f);
    return effect;
}

// The rig name serves as file name and as animation name, so a rig used here needs an animation
// called the same as itself.
SkeletonAnimation& AddDeathEffect(GameObject& root, const char* name, const char* rig, Vector3 at, float scale) {
    GameObject& object = root.CreateChild(name);
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalScale({scale, scale, 1});
    auto& effect = object.AddComponent<SkeletonAnimation>();
    effect.skeletonFile = rig;
    effect.initialAnimation = rig;
    effect.sortingLayerName = kCharacters;
    // Above the weapon's own orders, which run from 4 for the string to 6 for the drawn arrow, so
    // the effect covers a figure and what it holds.
    effect.sortingOrder = 20;
    // Switched off only after everything is set; the effect shows when the object is activated.
    object.SetActive(false);
    return effect;
}

// ---- weapons ------------------------------------------------------------------------------

// Weapon shapes are drawn forward along the weapon's local -y (where it shoots) with `u` the
// side that is up while the hero aims level.
Vector2 P(float forward, float up) { return {up, -forward}; }

std::vector<Vector2> Points(std::initializer_list<std::pair<float, float>> forwardUp) {
    std::vector<Vector2> points;
    for (const auto& [f, u] : forwardUp) points.push_back(P(f, u));
    return points;
}

// The corners are listed going round the rectangle, f along the weapon and u across it; swapping
// two of them would cross the outline.
Shape Block(float f0, float f1, float u0, float u1, Color color) {
    return Shape::MakePolygon({P(f0, u0), P(f1, u0), P(f1, u1), P(f0, u1)}, color);
}

// Scales the three colour channels and keeps the alpha, so a translucent colour stays as
// translucent as it was. A channel of 0.5 becomes 0.3 at the default factor.
Color Darker(Color c, float by = 0.6f) { return {c.r * by, c.g * by, c.b * by, c.a}; }

// Everything a weapon type needs besides its colours: the look, where its muzzle and its
// string are, and what its drawn arrows look like.
struct WeaponShape {
    ShapeList look;
    float muzzle = 0;        // forward distance of the shoot points
    float muzzleUp = 0;      // and their side offset
    Vector2 stringStart, stringEnd;
    float stringWidth = 0;   // 0: no string to see
    ShapeList loaded;        // a drawn arrow, nose along -y, at its shoot point
    // Chooses the parent of the drawn arrows: the middle of the string when set, the weapon itself
    // otherwise.
    bool loadedOnString = false;
};

// The limb is one curve sampled from tip to tip, and its first and last samples also give the
// string ends and the knobs, so a change of the curve moves all of them together.
WeaponShape BowShape(const WeaponData& w) {
    WeaponShape s;
    const float tip = 2.9f;
    std::vector<Vector2> limb;
    for (int i = 0; i <= 16; ++i) {
        // Seventeen samples run evenly from -2.9 to 2.9, and k is the same position scaled to the
        // range -1 to 1.
        const float u = -tip + 2 * tip * static_cast<float>(i) / 16;
        const float k = u / tip;
        // The limbs curve back from the grip and flick forward at the tips (a recurve).
        const float f = 0.55f - 0.95f * k * k + 0.35f * std::pow(std::fabs(k), 6.0f);
        limb.push_back(P(f, u));
    }
    // The same curve is laid down twice, the wide dark stroke first and the narrower one over it,
    // which leaves a rim of 0.08 on each side.
    s.look.push_back(Shape::MakePolyline(limb, 0.46f, Darker(w.body)));
    s.look.push_back(Shape::MakePolyline(limb, 0.3f, w.body));
    s.look.push_back(Block(-0.05f, 0.75f, -0.42f, 0.42f, w.trim));
    s.look.push_back(Shape::MakeCircle(limb.front(), 0.2f, w.trim));
    s.look.push_back(Shape::MakeCircle(limb.back(), 0.2f, w.trim));
    s.stringStart = limb.front();
    s.stringEnd = limb.back();
    s.stringWidth = 0.09f;
    s.muzzle = 0.4f;
    // The nocked arrow: nock on the string, point past the grip.
    s.loaded.push_back(Shape::MakeLine(P(0, 0), P(2.9f, 0), 0.14f, Color::FromBytes(150, 104, 60)));
    s.loaded.push_back(Shape::MakePolygon(Points({{3.4f, 0}, {2.8f, 0.25f}, {2.9f, 0}, {2.8f, -0.25f}}), w.accent));
    s.loaded.push_back(Shape::MakePolygon(Points({{0.05f, 0.3f}, {0.6f, 0.3f}, {0.8f, 0.04f}, {0.2f, 0.04f}}), w.trim));
    s.loaded.push_back(Shape::MakePolygon(Points({{0.05f, -0.3f}, {0.6f, -0.3f}, {0.8f, -0.04f}, {0.2f, -0.04f}}), w.trim));
    s.loadedOnString = true;
    return s;
}

// Each dark edge shape comes before a slightly smaller one in the weapon's colour, so the order of
// the list makes the outline. The muzzle values follow the last block: its front is at 2.6 and its
// middle height is (0.16 + 0.46) / 2 = 0.31.
WeaponShape GunShape(const WeaponData& w) {
    WeaponShape s;
    const Color edge = Darker(w.body, 0.45f);
    s.look.push_back(Shape::MakePolygon(Points({{-0.1f, 0.1f}, {0.5f, 0.1f}, {0.35f, -1.2f}, {-0.35f, -1.1f}}), edge));
    s.look.push_back(Shape::MakePolygon(Points({{-0.02f, 0.05f}, {0.42f, 0.05f}, {0.28f, -1.05f}, {-0.25f, -0.98f}}), w.trim));
    s.look.push_back(Shape::MakeCircleOutline(P(0.75f, -0.35f), 0.3f, 0.1f, edge));
    s.look.push_back(Block(-0.45f, 2.5f, 0.0f, 0.62f, edge));
    s.look.push_back(Block(-0.38f, 2.42f, 0.07f, 0.55f, w.body));
    s.look.push_back(Block(0.1f, 2.2f, 0.44f, 0.52f, w.accent));
    s.look.push_back(Block(2.1f, 2.6f, 0.16f, 0.46f, edge));
    s.muzzle = 2.6f;
    s.muzzleUp = 0.31f;
    s.loaded.push_back(Shape::MakeCircle(P(0.05f, 0), 0.14f, w.accent));
    return s;
}

// The stock reaches behind the grip with negative forward values. Shots start at the front of the
// trim block on the barrel, 5.9 forward, at its middle height of 0.3; when that block is moved,
// the muzzle has to move with it.
WeaponShape SniperShape(const WeaponData& w) {
    WeaponShape s;
    const Color edge = Darker(w.body, 0.45f);
    s.look.push_back(Shape::MakePolygon(Points({{-2.2f, -0.45f}, {-0.2f, -0.05f}, {-0.2f, 0.55f}, {-2.3f, 0.5f}}), edge));
    s.look.push_back(Shape::MakePolygon(Points({{-2.1f, -0.36f}, {-0.25f, 0.02f}, {-0.25f, 0.46f}, {-2.2f, 0.42f}}), w.body));
    s.look.push_back(Shape::MakePolygon(Points({{-0.2f, 0.05f}, {0.25f, 0.05f}, {0.1f, -0.95f}, {-0.4f, -0.9f}}), edge));
    s.look.push_back(Block(-0.3f, 2.4f, 0.0f, 0.6f, edge));
    s.look.push_back(Block(-0.25f, 2.35f, 0.06f, 0.54f, w.body));
    s.look.push_back(Block(2.3f, 5.6f, 0.18f, 0.42f, edge));
    s.look.push_back(Block(5.4f, 5.9f, 0.12f, 0.48f, w.trim));
    // The scope.
    s.look.push_back(Block(0.5f, 0.7f, 0.55f, 0.8f, edge));
    s.look.push_back(Block(1.6f, 1.8f, 0.55f, 0.8f, edge));
    // The larger forward value belongs in the minimum corner, since P negates it: the corners
    // become (0.78, -2.2) and (1.22, -0.2). In the other order the rectangle would have a negative
    // height.
    s.look.push_back(Shape::MakeRoundedRect(Rect::FromMinMax(P(2.2f, 0.78f), P(0.2f, 1.22f)), 0.2f, edge));
    s.look.push_back(Shape::MakeRoundedRect(Rect::FromMinMax(P(2.1f, 0.84f), P(0.3f, 1.16f)), 0.15f, w.trim));
    s.look.push_back(Shape::MakeCircle(P(2.15f, 1.0f), 0.12f, w.accent));
    s.muzzle = 5.9f;
    s.muzzleUp = 0.3f;
    s.loaded.push_back(Shape::MakeCircle(P(0.05f, 0), 0.12f, w.accent));
    return s;
}

// The tube lies from -0.15 to 1.25 across the grip line, so muzzleUp is its axis, (-0.15 + 1.25) /
// 2 = 0.55. The rounded rectangles take the front end as their minimum corner because P negates
// forward.
WeaponShape LauncherShape(const WeaponData& w) {
    WeaponShape s;
    const Color edge = Darker(w.body, 0.45f);
    s.look.push_back(Shape::MakePolygon(Points({{0.1f, 0.1f}, {0.55f, 0.1f}, {0.45f, -1.0f}, {-0.05f, -0.95f}}), edge));
    s.look.push_back(Shape::MakeRoundedRect(Rect::FromMinMax(P(3.3f, -0.15f), P(-2.4f, 1.25f)), 0.35f, edge));
    s.look.push_back(Shape::MakeRoundedRect(Rect::FromMinMax(P(3.2f, -0.07f), P(-2.3f, 1.17f)), 0.3f, w.body));
    s.look.push_back(Block(-0.2f, 0.5f, -0.1f, 1.2f, w.trim));
    s.look.push_back(Block(2.7f, 3.4f, -0.22f, 1.32f, w.trim));
    s.look.push_back(Block(-2.6f, -2.2f, -0.05f, 1.15f, edge));
    s.look.push_back(Block(1.0f, 1.6f, 1.2f, 1.5f, edge));
    s.muzzle = 3.4f;
    s.muzzleUp = 0.55f;
    s.loaded.push_back(Shape::MakePolygon(Points({{0.3f, 0}, {-0.15f, 0.32f}, {-0.15f, -0.32f}}), w.accent));
    return s;
}

// The staff is symmetrical about the weapon's line, so muzzleUp keeps its default of 0, and the
// muzzle of 4.1 is the centre of the orb instead of the front edge of the look.
WeaponShape VipShape(const WeaponData& w) {
    WeaponShape s;
    const Color edge = Darker(w.body, 0.5f);
    s.look.push_back(Block(-1.6f, 3.3f, -0.16f, 0.16f, edge));
    s.look.push_back(Block(-1.55f, 3.25f, -0.1f, 0.1f, w.body));
    s.look.push_back(Shape::MakeCircle(P(-1.6f, 0), 0.3f, w.trim));
    for (float f : {0.0f, 1.0f, 2.0f}) s.look.push_back(Block(f, f + 0.25f, -0.22f, 0.22f, w.trim));
    // The head: a crescent cradling the orb.
    s.look.push_back(Shape::MakeArc(P(3.9f, 0), 0.55f, 0.8f, 0, 180, w.body));
    s.look.push_back(Shape::MakeRadialGradient(P(4.1f, 0), 1.1f, w.accent.WithAlpha(0.55f), w.accent.WithAlpha(0)));
    s.look.push_back(Shape::MakeCircle(P(4.1f, 0), 0.5f, w.trim));
    s.look.push_back(Shape::MakeCircle(P(4.2f, 0.15f), 0.18f, Color::White().WithAlpha(0.8f)));
    s.muzzle = 4.1f;
    s.loaded.push_back(Shape::MakeCircle(P(0, 0), 0.22f, Color::White().WithAlpha(0.9f)));
    return s;
}

WeaponShape ShapeOf(const WeaponData& weapon) {
    switch (weapon.type) {
        case WEAPON_TYPE::BOW: return BowShape(weapon);
        case WEAPON_TYPE::GUN: return GunShape(weapon);
        case WEAPON_TYPE::SNIPER: return SniperShape(weapon);
        case WEAPON_TYPE::LAUNCHER: return LauncherShape(weapon);
        case WEAPON_TYPE::VIP: return VipShape(weapon);
    }
    // Reached only by a type value outside the cases above, which then gets the look of a bow.
    return BowShape(weapon);
}

// Points are bare child objects that mark a place and a direction. The returned transform belongs
// to the new child, and callers reach its object through it to add more.
Transform& AddPoint(GameObject& parent, const std::string& name, Vector2 at, float degrees = 0) {
    GameObject& point = parent.CreateChild(name);
    point.transform().SetLocalPosition({at.x, at.y, 0});
    point.transform().SetLocalEulerAngles({0, 0, degrees});
    return point.transform();
}

// ---- arrows -------------------------------------------------------------------------------

ShapeList ArrowLookShapes(const ArrowSkinData& a) {
    // The art is centred on the origin with the nose at +half and the tail at -half. For a length
    // of 3 the shaft runs from -1.4 to 1.0 and ends inside the head, whose notch is at 0.92, so no
    // gap shows between them.
    const float half = a.length * 0.5f;
    ShapeList s;
    s.push_back(Shape::MakeLine({-half + 0.1f, 0}, {half - 0.5f, 0}, 0.16f, a.shaft));
    s.push_back(Shape::MakePolygon({{half, 0}, {half - 0.7f, 0.3f}, {half - 0.58f, 0}, {half - 0.7f, -0.3f}}, a.head));
    s.push_back(Shape::MakePolygon({{-half, 0.34f}, {-half + 0.7f, 0.34f}, {-half + 0.95f, 0.04f}, {-half + 0.25f, 0.04f}},
                                   a.fletching));
    s.push_back(Shape::MakePolygon({{-half, -0.34f}, {-half + 0.7f, -0.34f}, {-half + 0.95f, -0.04f}, {-half + 0.25f, -0.04f}},
                                   a.fletching));
    return s;
}

ShapeList BulletShapes(const ArrowSkinData& a) {
    const float half = a.length * 0.5f;
    ShapeList s;
    // The streak starts 1.2 behind the tail and is 1.3 wide, so it runs 0.1 into the case and the
    // two join without a seam.
    s.push_back(Shape::MakeRectGradient({-half - 1.2f, -0.12f, 1.3f, 0.24f}, a.fletching.WithAlpha(0.7f), a.fletching.WithAlpha(0)));
    s.push_back(Shape::MakeRoundedRect({-half, -0.22f, a.length - 0.3f, 0.44f}, 0.1f, a.shaft));
    s.push_back(Shape::MakeEllipse({half - 0.32f, 0}, {0.34f, 0.22f}, a.head));
    s.push_back(Shape::MakeRect({-half + 0.1f, -0.22f, 0.16f, 0.44f}, a.fletching));
    return s;
}

ShapeList RocketShapes(const ArrowSkinData& a) {
    const float half = a.length * 0.5f;
    ShapeList s;
    s.push_back(Shape::MakeRadialGradient({-half - 0.3f, 0}, 0.9f, a.impact.WithAlpha(0.9f), a.impact.WithAlpha(0)));
    s.push_back(Shape::MakePolygon({{-half + 0.6f, 0.3f}, {-half, 0.62f}, {-half, 0.3f}}, a.fletching));
    s.push_back(Shape::MakePolygon({{-half + 0.6f, -0.3f}, {-half, -0.62f}, {-half, -0.3f}}, a.fletching));
    // The body ends at half - 0.7 while the nose cone begins at half - 0.8; the overlap of 0.1
    // hides the body's rounded corners behind the cone.
    s.push_back(Shape::MakeRoundedRect({-half, -0.32f, a.length - 0.7f, 0.64f}, 0.2f, a.shaft));
    s.push_back(Shape::MakePolygon({{half, 0}, {half - 0.8f, 0.32f}, {half - 0.8f, -0.32f}}, a.head));
    s.push_back(Shape::MakeRect({-half + 0.9f, -0.32f, 0.25f, 0.64f}, a.fletching));
    return s;
}

ShapeList BoltShapes(const ArrowSkinData& a) {
    const float half = a.length * 0.5f;
    ShapeList s;
    s.push_back(Shape::MakePolygon({{half - 0.4f, 0.42f}, {-half, 0.05f}, {-half, -0.05f}, {half - 0.4f, -0.42f}},
                                   a.shaft.WithAlpha(0.55f)));
    s.push_back(Shape::MakeRadialGradient({half - 0.45f, 0}, 0.95f, a.head.WithAlpha(0.85f), a.shaft.WithAlpha(0)));
    std::vector<Vector2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners at steps of 36 degrees, alternating between radius 0.55 and 0.24, make a
        // five-pointed star. The first corner lies on +x, at half - 0.45 + 0.55, so the star
        // reaches 0.1 past the nominal nose.
        const float angle = static_cast<float>(i) * 36 * Mathf::Deg2Rad;
        const float r = i % 2 == 0 ? 0.55f : 0.24f;
        star.push_back({half - 0.45f + r * std::cos(angle), r * std::sin(angle)});
    }
    s.push_back(Shape::MakePolygon(star, a.fletching));
    s.push_back(Shape::MakeCircle({half - 0.45f, 0}, 0.16f, Color::White()));
    return s;
}

// Gives the size of the collider at the front of an arrow, both for the arrow body and for each
// entry of Arrow::boxsize.
Vector2 TipSize(const ArrowSkinData& a) {
    // Only the front touches things: the arrow leaves the hand with its tail still inside
    // the hero, and sticks in what it strikes with the shaft out.
    const float thickness = a.look == ArrowSkinData::Look::Rocket ? 0.6f : 0.34f;
    // Two fifths of the length, but at least 0.5: a length of 3 gives 1.2, while a length of 1
    // would give 0.4 and is raised to 0.5. The floor takes over below a length of 1.25.
    return {std::max(0.5f, a.length * 0.4f), thickness};
}

}  // namespace

ShapeList ArrowSkinShapes(const ArrowSkinData& skin) {
    switch (skin.look) {
        case ArrowSkinData::Look::Arrow: return ArrowLookShapes(skin);
        case ArrowSkinData::Look::Bullet: return BulletShapes(skin);
        case ArrowSkinData::Look::Rocket: return RocketShapes(skin);
        case ArrowSkinData::Look::Bolt: return BoltShapes(skin);
    }
    // Reached only by a look value outside the cases above; it is drawn as a plain arrow.
    return ArrowLookShapes(skin);
}

// The steps depend on one another: the skeleton comes before the animators, benders and limbs that
// point at it, the torso before the limbs jointed to it, and the hands before their holders. Both
// kinds of stickmen pass through here; those of the people list get an arrowBonus of 0.
void BuildStickmanTemplate(GameObject& root, int id, const std::string& skin, int arrowBonus) {
    root.SetLayer(kStickmanLayer);
    auto& body = root.AddComponent<Rigidbody2D>();
    // Keeps the root upright when something pushes it; the leaning of the figure is done by the
    // bones.
    body.SetFreezeRotation(true);
    body.SetMass(2);
    auto& hero = root.AddComponent<Stickman>();
    hero.ID = id;
    hero.number_arow_bonus = arrowBonus;
    auto& anim = root.AddComponent<StickmanAnim>();
    hero.anima = &anim;

    GameObject& figure = root.CreateChild("Skeleton");
    figure.SetLayer(kStickmanLayer);
    auto& skeleton = figure.AddComponent<SkeletonAnimation>();
    skeleton.skeletonFile = "stickman";
    skeleton.initialSkin = skin;
    skeleton.initialAnimation = "idle";
    skeleton.sortingLayerName = kCharacters;
    anim.skeletonAnimationArcher = &skeleton;
    AddArmAnimator(figure, skeleton, anim);
    AddBend(figure, "Spine", "spine", skeleton, anim.Spine);
    AddBend(figure, "Chest", "chest", skeleton, anim.Chest);

    // The limbs ride on the bones; their joints carry the bend limits a ragdoll would have.
    GameObject& torso = root.CreateChild("Body");
    AddLimb(torso, {"Body", "spine", 2.9f, 1.6f}, hero, skeleton);
    // Parent and connectedTo are separate because hierarchy and joints differ: a knee is a child
    // of the root but jointed to its leg, while a hand is both child of and jointed to its arm.
    // The new joint is written straight into the hero's field passed as the last argument.
    auto limb = [&](const LimbDesc& desc, GameObject& parent, GameObject& connectedTo, bool limits,
                    Ref<HingeJoint2D>& joint) -> GameObject& {
        GameObject& object = parent.CreateChild(desc.name);
        AddLimb(object, desc, hero, skeleton);
        joint = &AddJoint(object, connectedTo, limits);
        return object;
    };
    GameObject& rightLeg = limb({"RightLeg", "thigh R", 2.3f, 0.6f}, root, torso, true, hero.RightLeg);
    limb({"RightKnee", "shin R", 2.2f, 0.5f}, root, rightLeg, true, hero.RightKnee);
    GameObject& leftLeg = limb({"LeftLeg", "thigh L", 2.3f, 0.6f}, root, torso, true, hero.LeftLeg);
    limb({"LeftKnee", "shin L", 2.2f, 0.5f}, root, leftLeg, true, hero.LeftKnee);
    // The shoulders are the joints made without limits; the hips, knees and hands use them.
    GameObject& rightArm = limb({"RightArm", "arm R", 1.35f, 0.45f}, root, torso, false, hero.RightArm);
    GameObject& rightHand = limb({"RightHand", "hand R", 0.4f, 0.4f}, rightArm, rightArm, true, hero.RightHand);
    GameObject& leftArm = limb({"LeftArm", "arm L", 1.35f, 0.45f}, root, torso, false, hero.LeftArm);
    GameObject& leftHand = limb({"LeftHand", "hand L", 0.4f, 0.4f}, leftArm, leftArm, true, hero.LeftHand);
    // The aim chains leave the hands a little off the line of the aim; the holders turn the
    // weapons back onto it.
    AddHolder(rightHand, "RightHolder", {0.2f, 0}, 26.5f);
    AddHolder(leftHand, "LeftHolder", {0.15f, 0}, -9);
    // Comes after the joints and both holders are in place, so the side is set on a figure that is
    // already complete.
    hero.SetSide(Player_Side::Left);

    ParticleSystem& spawn = AddSpawnEffect(root);
    hero.spawn = &spawn;
    // One effect object serves twice: the hero refers to the particle system, the animator to the
    // object that carries it.
    anim.particleStickman.emplace_back(&spawn.gameObject());
    anim.skeletonAnimationRotate = &AddDeathEffect(root, "Stars", "stars", {0, 4.4f, 0}, 0.8f);
    anim.skeletonAnimationFire = &AddDeathEffect(root, "Flames", "fire", {0, 0, 0}, 1);

    auto& follower = root.AddComponent<PathFollower>();
    follower.SetEnabled(false);
    auto& destination = root.AddComponent<DestinationSetter>();
    hero.pathFollower = &follower;
    hero.pathDestination = &destination;
}

// Everything type-specific is settled in ShapeOf; from there the steps are the same for each
// weapon. The root carries the look, the collider and the Bow, and the Bow collects references to
// the children made below.
void BuildWeaponTemplate(GameObject& root, const WeaponData& data) {
    root.SetLayer(kStickmanLayer);
    const WeaponShape shape = ShapeOf(data);
    auto& look = root.AddComponent<ShapeRenderer>();
    look.sortingLayerName = kCharacters;
    look.sortingOrder = kWeaponOrder;
    look.shapes = shape.look;
    // The bounds are taken from the shapes just assigned, so this has to follow that line; the
    // collider then covers the whole look, including parts behind the grip.
    const Rect bounds = look.LocalBounds();
    auto& box = root.AddComponent<BoxCollider2D>();
    box.SetSize(bounds.size());
    box.SetOffset(bounds.center());
    root.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    root.AddComponent<FollowTransform>();

    auto& bow = root.AddComponent<Bow>();
    bow.ID = data.id;
    bow.WeaponType = data.type;
    bow.numArrow = data.numArrow;
    bow.repeatArrow = data.repeatArrow;
    bow.aimRange = data.aimRange;
    bow.bowMaxVelocity = data.bowMaxVelocity;

    Transform& start = AddPoint(root, "StringStart", shape.stringStart);
    Transform& end = AddPoint(root, "StringEnd", shape.stringEnd);
    // Halfway between the string ends, so the string is straight at rest. For the bow that is 0.05
    // behind the grip's origin, with the ends 2.9 to either side.
    Transform& mid = AddPoint(root, "StringMid", (shape.stringStart + shape.stringEnd) * 0.5f);
    bow.stringStartPos = &start;
    bow.stringEndPos = &end;
    bow.stringMidPos = &mid;
    GameObject& stringObject = root.CreateChild("String");
    stringObject.SetLayer(kStickmanLayer);
    auto& string = stringObject.AddComponent<LineRenderer>();
    // Three positions, for the two ends and the middle, are what lets the string bend into a V
    // when it is drawn.
    string.SetPositionCount(3);
    string.SetWidth(shape.stringWidth);
    string.sortingLayerName = kCharacters;
    string.sortingOrder = kWeaponOrder - 1;
    // Weapons without a string still get the renderer and the three points, so the Bow's
    // references are filled for each type; the width of 0 only keeps the line from showing.
    string.SetEnabled(shape.stringWidth > 0);
    bow.bowString = &string;

    // Each pass adds one entry to shootPositions and one to fakeArrow, so the same index means the
    // same arrow in both. With numArrow at 0 both lists stay empty.
    for (int i = 0; i < data.numArrow; ++i) {
        // The volley fans out evenly about the weapon's line.
        const float turn = (static_cast<float>(i) - static_cast<float>(data.numArrow - 1) * 0.5f) * data.spread;
        const std::string index = std::to_string(i);
        bow.shootPositions.emplace_back(&AddPoint(root, "ShootPoint" + index, P(shape.muzzle, shape.muzzleUp), turn));

        // Arrows of a bow hang on StringMid and move along when that point is pulled back, while
        // the shoot points stay on the root and keep their place. For the other weapons the loaded
        // piece sits right at the shoot point.
        GameObject& holder = shape.loadedOnString ? mid.gameObject() : root;
        Transform& loaded = AddPoint(holder, "DrawnArrow" + index, shape.loadedOnString ? Vector2{} : P(shape.muzzle, shape.muzzleUp), turn);
        auto& drawn = loaded.gameObject().AddComponent<ShapeRenderer>();
        drawn.sortingLayerName = kCharacters;
        drawn.sortingOrder = kWeaponOrder + 1;
        drawn.shapes = shape.loaded;
        const Rect arrowBounds = drawn.LocalBounds();
        auto& arrowBox = loaded.gameObject().AddComponent<BoxCollider2D>();
        arrowBox.SetSize(arrowBounds.size());
        arrowBox.SetOffset(arrowBounds.center());
        loaded.gameObject().AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
        bow.fakeArrow.emplace_back(&loaded);
    }
}

// An outfit without an arrow in the catalogue leaves the root untouched, without an Arrow
// component. Otherwise the body is built first, because the impact effect it returns goes into the
// lists below.
void BuildArrowTemplate(GameObject& root, const Catalogue& catalogue, int outfitId) {
    const ArrowSkinData* own = catalogue.FindArrow(outfitId);
    if (!own) return;
    const Vector2 tip = TipSize(*own);

    ArrowBody body;
    body.skin = ArrowSkinShapes(*own);
    body.length = own->length;
    body.tipSize = tip;
    body.trailTime = own->look == ArrowSkinData::Look::Arrow ? 0.25f : 0.18f;
    body.trailWidth = own->look == ArrowSkinData::Look::Rocket ? 0.45f : 0.22f;
    body.impactBurst = own->look == ArrowSkinData::Look::Rocket ? 24 : 12;
    body.impactColour = own->impact;
    ParticleSystem& impact = BuildArrowBody(root, body);

    // Every skin of the catalogue is there, so SetArrowSkin can show any of them; only this
    // outfit's own impact effect is built.
    auto& arrow = root.AddComponent<Arrow>();
    // The four lists grow together, one entry per catalogue arrow, and must stay the same length
    // and order. impact_hit holds nullptr for the skins of other outfits: with outfits 0, 1 and 2
    // listed and outfitId 1 it reads null, the effect, null.
    for (const ArrowSkinData& skin : catalogue.arrows) {
        arrow.skins.push_back(ArrowSkinShapes(skin));
        arrow.boxsize.push_back(TipSize(skin));
        arrow.destroyTimeOnContact.push_back(skin.destroyTimeOnContact);
        arrow.impact_hit.emplace_back(skin.outfit == outfitId ? &impact : nullptr);
    }
    arrow.skinid = outfitId;
}

HeroTemplates::HeroTemplates(Catalogue catalogue) : catalogue_(std::move(catalogue)) {
    // The parameter has been moved from by now, so the loops read the member. The prefabs are
    // added in catalogue order, and the lookups below depend on that.
    const Catalogue& data = catalogue_;
    for (const OutfitData& outfit : data.outfits) {
        // The hero's builder holds its own copy of the outfit, as the weapon and people builders
        // do with theirs. The arrow's builder needs the entire catalogue and goes through this
        // instead of copying it.
        heroes_.push_back(std::make_shared<Prefab>("Stickman " + outfit.name, [outfit](GameObject& root) {
            BuildStickmanTemplate(root, outfit.id, outfit.skin, outfit.number_arow_bonus);
        }));
        arrows_.push_back(std::make_shared<Prefab>("Arrow " + outfit.name, [this, id = outfit.id](GameObject& root) {
            BuildArrowTemplate(root, catalogue_, id);
        }));
    }
    for (const WeaponData& weapon : data.weapons) {
        weapons_.push_back(std::make_shared<Prefab>("Weapon " + weapon.name,
                                                    [weapon](GameObject& root) { BuildWeaponTemplate(root, weapon); }));
    }
    for (const PeopleData& people : data.people) {
        people_.push_back(std::make_shared<Prefab>("Stickman people " + std::to_string(people.id), [people](GameObject& root) {
            BuildStickmanTemplate(root, people.id, people.skin, 0);
        }));
    }
}

// Returns a pointer the caller does not own; callers have to check it for nullptr.
const HeroTemplates* HeroTemplates::Shared() {
    static std::unique_ptr<HeroTemplates> shared;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a catalogue that fails to load is tried and logged once, and
        // later calls return nullptr at once.
        tried = true;
        try {
            shared = std::make_unique<HeroTemplates>(Catalogue::LoadFile(Catalogue::DefaultFile()));
        } catch (const CatalogueError& error) {
            Log::Error(error.what());
        }
    }
    return shared.get();
}

// The id is used directly as a position, so the outfits have to stand in the catalogue with ids
// counting up from 0: id 3 gives the fourth one. Negative ids are turned away before the cast,
// which would make them huge; out of range gives nullptr.
const Prefab* HeroTemplates::Hero(int outfitId) const {
    return outfitId >= 0 && outfitId < static_cast<int>(heroes_.size()) ? heroes_[static_cast<std::size_t>(outfitId)].get()
                                                                        : nullptr;
}

// Same rule as for Hero, since the constructor adds one hero and one arrow for each outfit.
const Prefab* HeroTemplates::Arrow(int outfitId) const {
    return outfitId >= 0 && outfitId < static_cast<int>(arrows_.size()) ? arrows_[static_cast<std::size_t>(outfitId)].get()
                                                                        : nullptr;
}

// Searches by id, so weapon ids may have gaps or any order. The position found in the catalogue is
// valid in weapons_ because both are in the same order; if an id occurs twice, the first one wins.
const Prefab* HeroTemplates::Weapon(int weaponId) const {
    for (std::size_t i = 0; i < catalogue_.weapons.size(); ++i) {
        if (catalogue_.weapons[i].id == weaponId) return weapons_[i].get();
    }
    return nullptr;
}

// Works like Weapon: the ids are compared in the catalogue and the position is used in people_,
// with nullptr for an unknown id.
const Prefab* HeroTemplates::People(int id) const {
    for (std::size_t i = 0; i < catalogue_.people.size(); ++i) {
        if (catalogue_.people[i].id == id) return people_[i].get();
    }
    return nullptr;
}

GameData* AddGameDataHub(Scene& scene) {
    const HeroTemplates* templates = HeroTemplates::Shared();
    // Leaves before construction begins, so each BeginConstruction has its EndConstruction.
    if (!templates) return nullptr;
    // The catalogues are in place before the hub wakes, as on an editor's object.
    Engine* engine = Engine::Current();
    // Without a current engine the object is still made and filled, just without the bracket that
    // holds back its waking.
    if (engine) engine->BeginConstruction();
    GameObject& object = scene.CreateObject("GameData");
    auto& hub = object.AddComponent<GameData>();
    templates->FillCatalogues(hub);
    if (engine) engine->EndConstruction(&object);
    return &hub;
}

// Each list is replaced as a whole, so filling the same hub again does not double its entries.
void HeroTemplates::FillCatalogues(GameData& hub) const {
    // The hub gets bare pointers while the shared_ptrs stay here, so they are valid only as long
    // as this HeroTemplates lives.
    auto raw = [](const std::vector<std::shared_ptr<const Prefab>>& list) {
        std::vector<const Prefab*> out;
        for (const auto& prefab : list) out.push_back(prefab.get());
        return out;
    };
    hub.stickStoragePlayer = raw(heroes_);
    hub.stickStoragePeople = raw(people_);
    hub.bowStorage = raw(weapons_);
    hub.arrowStorage = raw(arrows_);
    // Gets one weapon id per outfit in catalogue order, so an index here matches the same index in
    // stickStoragePlayer. The values are the ids that Weapon looks up, not positions in
    // bowStorage.
    hub.weaponOfOutfit.clear();
    for (const OutfitData& outfit : catalogue_.outfits) hub.weaponOfOutfit.push_back(outfit.weapon);
}

}  // namespace velmora
