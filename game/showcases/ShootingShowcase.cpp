/*
 * Plays the aiming showcase by feeding made-up pointer events through the same input a finger
 * uses. BuildAimingShowcase sets up the blocks, pins and aim control, plus a director object
 * carrying the stage and the ScriptedArcher. The stage spawns the hero in its Start and hands it
 * to the PlayerController and the script, which then plays its shots one after another. Each shot
 * is a feedback loop: LaunchAngleTo gives the wanted angle, WeaponAngle the present one, and the
 * difference turns the drag. Positions stay in world units until Push converts them with the main
 * camera.
 */
#include "game/showcases/ShootingShowcase.hpp"

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/templates/HeroTemplates.hpp"
#include "game/templates/ShootingTemplates.hpp"
#include "game/shooting/Bow.hpp"
#include "game/shooting/GuideLineDrawer.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/shooting/TrajectoryPredictor.hpp"

namespace velmora {

namespace {

// The hero's body as the level controllers give it: feet to the top of the head.
constexpr Vector2 kHeroBodySize{2.2f, 10.2f};
// The collider's bottom is 0.3 - 5.1 = -4.8 from the hero's origin. Spawned at y = -13.2 the feet
// are at -18, which is the top of the ledge (-24.5 + 6.5), so changing one of these means changing
// the others.
constexpr Vector2 kHeroBodyOffset{0, 0.3f};
// Steering: moves of the finger, each held for two frames so the pose can follow.
constexpr int kSteeringMoves = 16;
constexpr int kRampMoves = 6;  // the first moves draw the finger out to its full length

constexpr Color kStone = Color::FromBytes(96, 84, 78);
constexpr Color kStoneTop = Color::FromBytes(126, 170, 84);
constexpr Color kStoneEdge = Color::FromBytes(62, 54, 50);
constexpr Color kCoin = Color::FromBytes(250, 204, 52);
constexpr Color kCoinEdge = Color::FromBytes(190, 128, 20);

// Without a main camera the world point is passed on unconverted.
Vector2 Screen(Vector2 world) {
    const Camera* camera = Camera::main();
    return camera ? camera->WorldToScreenPoint({world.x, world.y, 0}).xy() : world;
}

void Push(PointerEvent::Type type, Vector2 world) { Input::PushPointer({type, 0, Screen(world)}); }

Vector2 Along(float degrees) { return {std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)}; }

// A solid block: a wall that arrows stick in, drawn as stone.
GameObject& AddBlock(Scene& scene, const char* name, Vector2 centre, Vector2 size, float angle = 0, bool grass = false) {
    GameObject& block = scene.CreateObject(name);
    block.SetTag("Wall");
    block.SetLayer(8);
    block.transform().SetPosition({centre.x, centre.y, 0});
    block.transform().SetEulerAngles({0, 0, angle});
    block.AddComponent<BoxCollider2D>().SetSize(size);
    auto& look = block.AddComponent<ShapeRenderer>();
    // The shapes are centred on the local origin because the transform already carries position
    // and angle. The fill matches the collider, the edge reaches 0.25 beyond it, and the grass is
    // a strip 1.1 deep inside the top.
    const Rect rect = Rect::FromCenter({}, size);
    look.Add(Shape::MakeRoundedRect({rect.x - 0.25f, rect.y - 0.25f, rect.width + 0.5f, rect.height + 0.5f}, 0.6f, kStoneEdge));
    look.Add(Shape::MakeRoundedRect(rect, 0.45f, kStone));
    if (grass) look.Add(Shape::MakeRoundedRect({rect.x, rect.yMax() - 1.1f, rect.width, 1.1f}, 0.45f, kStoneTop));
    return block;
}

void AddCoin(Scene& scene, Vector2 at) {
    GameObject& coin = scene.CreateObject("Coin");
    coin.transform().SetPosition({at.x, at.y, 0});
    coin.AddComponent<Rigidbody2D>().SetMass(0.3f);
    coin.AddComponent<CircleCollider2D>().SetRadius(0.85f);
    auto& look = coin.AddComponent<ShapeRenderer>();
    look.sortingLayerName = "Characters";
    look.Add(Shape::MakeCircle({}, 0.9f, kCoinEdge));
    look.Add(Shape::MakeCircle({}, 0.72f, kCoin));
    look.Add(Shape::MakeArc({}, 0.38f, 0.5f, 100, 200, Color::FromBytes(255, 240, 170)));
}

void AddBackdrop(Scene& scene) {
    auto& sky = scene.CreateObject("Sky").AddComponent<ShapeRenderer>();
    sky.sortingLayerName = "Background";
    sky.Add(Shape::MakeRectGradient(Rect::FromCenter({0, 0}, {130, 70}), Color::FromBytes(112, 178, 232),
                                    Color::FromBytes(214, 236, 246)));
    sky.Add(Shape::MakeEllipse({-28, 18}, {9, 2.6f}, Color::White().WithAlpha(0.8f)));
    sky.Add(Shape::MakeEllipse({-22, 20}, {6, 2.2f}, Color::White().WithAlpha(0.8f)));
    sky.Add(Shape::MakeEllipse({30, 23}, {8, 2.2f}, Color::White().WithAlpha(0.7f)));
}

// The director of the showcase: spawns the hero once the scene is up and hands it to the
// controller and the script.
class AimingShowcaseStage : public Component {
public:
    Ref<PlayerController> controller;
    Ref<ScriptedArcher> script;
    std::shared_ptr<const Prefab> lineDrawer;

    // Without a hero nothing is wired up. The script's first shot waits until 0.3 s, so the archer
    // is set in time whichever of the two Starts runs first.
    void Start() override {
        Stickman* hero = SpawnArcher({-42, -13.2f, 0}, Player_Side::Left, 0, 0, lineDrawer.get());
        if (!hero) return;
        hero->OnStickmanFireArrow.Subscribe(this, &AimingShowcaseStage::Landed);
        if (controller) controller->archer = hero;
        if (script) script->archer = hero;
        for (Nail* pin : Scene::FindObjectsOfType<Nail>()) {
            // The name is read once, at subscription, so the log line needs no pointer back to the
            // pin.
            pin->OnReadyFindPath.Subscribe(Action(*this, [name = pin->gameObject().name()] {
                Log::Info("aiming showcase: the pin \"", name, "\" slides");
            }));
        }
    }
    void Landed(bool nail, bool wall) {
        Log::Info("aiming showcase: an arrow landed ", nail ? "in a pin" : wall ? "in a wall" : "and stopped");
    }
};

}  // namespace

// The bow gets its arrow and its guide lines before EquipPlayer hands it to the hero. A missing
// weapon is not fatal: the error is logged and the hero comes back without one, so callers must
// allow for an empty holdingWeapon.
Stickman* SpawnArcher(Vector3 position, Player_Side side, int outfitId, int weaponId, const Prefab* lineDrawer) {
    const HeroTemplates* templates = HeroTemplates::Shared();
    if (!templates) return nullptr;
    Stickman* hero = Instantiate<Stickman>(templates->Hero(outfitId), position);
    if (!hero) {
        Log::Error("no hero template for outfit ", outfitId);
        return nullptr;
    }
    GameObject* weapon = Instantiate(templates->Weapon(weaponId), &hero->transform());
    if (Bow* bow = weapon ? weapon->GetComponent<Bow>() : nullptr) {
        // The arrow goes with the outfit, not with the weapon.
        bow->SetArrow(templates->Arrow(outfitId));
        for (int i = 0; i < bow->numArrow; ++i) {
            GameObject* drawer = Instantiate(lineDrawer, &hero->transform());
            // A null entry is added when no drawer could be made, so the list still has one slot
            // per arrow.
            bow->drawer.emplace_back(drawer ? drawer->GetComponent<GuideLineDrawer>() : nullptr);
        }
        hero->EquipPlayer(*bow);
    } else {
        // Also reached when the weapon was made but has no Bow on it.
        Log::Error("no weapon template with the id ", weaponId);
    }
    hero->SetSide(side);
    auto& body = hero->gameObject().AddComponent<BoxCollider2D>();
    body.SetSize(kHeroBodySize);
    body.SetOffset(kHeroBodyOffset);
    return hero;
}

// Solves dy = dx*tan(a) - g*dx*dx*(1 + tan(a)^2) / (2*v2) for tan(a), using the distance without
// its sign and mirroring at the end. With g = 10, speed 20 and a target 20 away at the same
// height, reach is 160000 - 40000 = 120000, the tangent is (400 - 346.4) / 200 = 0.268 and the
// angle 15 degrees; for a target to the left it becomes 165.
float LaunchAngleTo(Vector2 from, Vector2 to, float speed) {
    const float g = -Physics2D::gravity().y * TrajectoryPredictor::kArrowGravityScale;
    const float dx = std::fabs(to.x - from.x);
    const float dy = to.y - from.y;
    const float v2 = speed * speed;
    const float reach = v2 * v2 - g * (g * dx * dx + 2 * dy * v2);
    float degrees = 45;
    // Straight above or below the tangent has no value and the division by dx would fail, so the
    // angle is set outright.
    if (dx < 1e-4f) {
        degrees = dy >= 0 ? 90 : -90;
    } else if (g <= 0) {
        // With no downward pull there is no arc, and g could be a zero divisor, so the aim is the
        // straight line.
        degrees = std::atan2(dy, dx) * Mathf::Rad2Deg;
    } else if (reach >= 0) {
        // Subtracting the root picks the flatter arc; adding it would give the lob. A negative
        // reach means no real solution, and the 45 degrees set above remain.
        degrees = std::atan((v2 - std::sqrt(reach)) / (g * dx)) * Mathf::Rad2Deg;
    }
    return to.x >= from.x ? degrees : 180 - degrees;
}

void ScriptedArcher::Start() { StartSequence(Play()); }

// The clock counts seconds since the script began. A shot that is due later is waited for; one
// whose time passed while the shot before it was still being played starts at once. The loop holds
// references into the list across its waits, so shots must not be added or removed while it plays.
Sequence ScriptedArcher::Play() {
    float clock = 0;
    for (const ScriptedShot& shot : shots) {
        if (shot.at > clock) co_await Wait(shot.at - clock);
        clock = std::max(clock, shot.at);
        const float began = Time::time();
        co_await Take(shot);
        clock += Time::time() - began;
    }
}

float ScriptedArcher::WeaponAngle() const {
    const Bow* bow = archer ? archer->holdingWeapon.get() : nullptr;
    if (!bow) return 0;
    const std::vector<Vector3> directions = bow->GetCurrenShootDirections();
    // A weapon may have more shoot points than arrows in use, so only the first numArrow count.
    // The middle is rounded down: index 1 of three or four, index 0 of two.
    const int active = std::min(bow->numArrow, static_cast<int>(directions.size()));
    if (active <= 0) return 0;
    const Vector3 d = directions[static_cast<std::size_t>((active - 1) / 2)];
    return std::atan2(d.y, d.x) * Mathf::Rad2Deg;
}

Sequence ScriptedArcher::Take(const ScriptedShot& shot) {
    // The component may be destroyed while this sequence sleeps. The Ref then turns false, which
    // ends the steering loop and leaves before the release.
    const Ref<ScriptedArcher> self = this;
    aiming = true;
    Push(PointerEvent::Type::Down, shot.pressAt);
    // The press gets a frame of its own before the first move follows.
    co_await NextFrame();
    // The drag is steered like a player steers it, by the guide line: the finger's angle
    // is corrected by however far the weapon points off the arc to the target.
    float steer = 0;
    for (int move = 0; move < kSteeringMoves && self; ++move) {
        const Bow* bow = archer ? archer->holdingWeapon.get() : nullptr;
        // The shoot point moves with the pose, so the wanted angle is worked out anew on each move
        // instead of once.
        const Vector2 release = archer && archer->anima ? archer->anima->shoot().xy() : shot.pressAt;
        // The arc assumes the bow's top speed, so a shot only hits its target with a full-force
        // drag; the 13 units used here are over the 12.5 needed.
        const float wanted = LaunchAngleTo(release, shot.target, bow ? bow->bowMaxVelocity : 70);
        // The correction adds up over the moves: if 20 degrees are wanted and the weapon points at
        // 17, the finger goes on to 23. The first move has no pose to measure yet. Wrapping keeps
        // the turn short, so 179 against -179 counts as -2 and not 358.
        if (move > 0 && archer && archer->aimingYa) steer += Mathf::WrapAngle(wanted - WeaponAngle());
        // The drag grows from 35% to its full length by move 6 and then stays there. For 13 units
        // that is 4.55 at first, 8.775 at move 3 and 13 from move 6 on, leaving ten moves to
        // settle the angle at full draw.
        const float length = shot.dragLength * std::min(1.0f, 0.35f + 0.65f * static_cast<float>(move) / kRampMoves);
        // The finger goes the opposite way to the aim, hence the minus.
        Push(PointerEvent::Type::Move, shot.pressAt - Along(wanted + steer) * length);
        co_await NextFrame();
        co_await NextFrame();
    }
    co_await Wait(shot.holdSeconds);
    if (!self) co_return;
    // The finger is lifted at the press point, not where the drag ended;
    // PlayerController::OnDragEnd takes no position.
    Push(PointerEvent::Type::Up, shot.pressAt);
    co_await NextFrame();
    aiming = false;
    ++released;
}

void BuildAimingShowcase(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 31;
    camera.backgroundColor = Color::FromBytes(150, 200, 236);
    AddBackdrop(scene);

    // The hero's ledge, the floor, the funnel of coins over the first pin, the far wall.
    AddBlock(scene, "Ledge", {-44, -24.5f}, {26, 13}, 0, true);
    AddBlock(scene, "Floor", {14, -26}, {62, 12}, 0, true);
    AddBlock(scene, "FunnelLeft", {-10.1f, 11}, {1.4f, 11}, -22);
    AddBlock(scene, "FunnelRight", {6.1f, 11}, {1.4f, 11}, 22);
    AddBlock(scene, "FarWall", {46, -2}, {4, 36});

    PinSettings coinPin;
    coinPin.start = {-2, 5, 0};
    coinPin.target = {13, 5, 0};
    coinPin.length = 14;
    coinPin.thickness = 0.9f;
    coinPin.duration = 0.6f;
    BuildNail(scene.CreateObject("CoinPin"), coinPin);
    // Twelve coins in rows of five, five and two, 1.9 apart, with the second row shifted by half a
    // gap. Coin 7 is in row 1, column 2: x = -7 + 4 + 1 = -2, y = 8.9.
    for (int i = 0; i < 12; ++i) AddCoin(scene, {-7 + static_cast<float>(i % 5) * 2.0f + (i / 5 % 2) * 1.0f, 7 + (i / 5) * 1.9f});

    PinSettings swingPin;
    swingPin.start = {32, -13, 0};
    swingPin.target = {32, -5, 0};
    swingPin.angle = 90;
    swingPin.length = 12;
    swingPin.moveBack = true;
    swingPin.duration = 0.5f;
    BuildNail(scene.CreateObject("BackAndForthPin"), swingPin);

    PlayerController& controller = MakeAimControl(scene);

    GameObject& director = scene.CreateObject("AimingShowcase");
    auto& script = director.AddComponent<ScriptedArcher>();
    // Into the coin pin from below; into the sliding pin's bar; into its handle once it has
    // slid up; into the far wall.
    script.shots = {
        {0.3f, {-4, 4.3f}, {-20, -2}, 13, 0.8f},
        {3.6f, {32, -12}, {-20, -2}, 13, 0.5f},
        {6.4f, {32, 1.9f}, {-20, -2}, 13, 0.5f},
        {9.2f, {44, 0}, {-20, -2}, 13, 0.5f},
    };
    auto& stage = director.AddComponent<AimingShowcaseStage>();
    stage.controller = &controller;
    stage.script = &script;
    // The stage shares ownership of the prefab because it is needed in Start, after this builder
    // has returned.
    stage.lineDrawer = MakeGuideLineDrawerPrefab();
}

}  // namespace velmora
