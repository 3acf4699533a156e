// The monster on its template, in a small world: its patrol (walls, pins, ledges, the hero in
// sight), its two deaths and the touch that kills the hero.
#include "game/characters/Enemy.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/mechanics/DynamicParticle.hpp"
#include "game/mechanics/ParticleGenerator.hpp"
#include "game/templates/CharacterTemplates.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/templates/LiquidTemplates.hpp"

namespace velmora {
namespace {

// Ground with its top at y = 0 from x = -30 to 30; a monster stands on it at x = 0.
class EnemyTest : public testing::Test {
protected:
    // Preferences are opened in memory so that no test reads or leaves saved data. The liquid
    // templates are registered here because the lava test loads its drops by name from Resources.
    EnemyTest() : audio(engine.AddSystem<AudioSystem>(AudioOptions{false})) {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        RegisterLiquidTemplates();
        scene().CreateObject("Level").AddComponent<ParticleGenerator>();
        SoundAndMusic::AddTo(scene().CreateObject("SoundAndMusic"));
        Block("Wall", "Map", {0, -2}, {60, 4});
        enemyTemplate = MakeEnemyPrefab();
    }
    // The play state is static, so it is reset on both sides of a test to keep one from colouring
    // the next.
    ~EnemyTest() override { PlayerData::ResetPlayState(); }

    Scene& scene() { return engine.scenes().GetActiveScene(); }

    // The tag, the layer and the name are separate parameters because the tests vary them
    // separately: walls use the tag and layer, while the hero is an "Untagged" block on the
    // Stickman layer named "Player". `size` is the full extent, so a block at y = -2 that is 4
    // high has its top at 0.
    GameObject& Block(const char* tag, const char* layer, Vector2 center, Vector2 size, const char* name = "block") {
        GameObject& object = scene().CreateObject(name);
        object.SetTag(tag);
        object.SetLayer(LayerMask::NameToLayer(layer));
        object.transform().SetPosition({center.x, center.y, 0});
        object.AddComponent<BoxCollider2D>().SetSize(size);
        return object;
    }

    // A monster whose feet stand at `feet`, facing left (scale +5) or right, as the controller spawns it.
    Enemy& Spawn(Vector2 feet, bool facingLeft) {
        Enemy* monster = Instantiate<Enemy>(enemyTemplate.get(), {feet.x, feet.y + 5.05f, 0});
        monster->transform().SetLocalScale({facingLeft ? Enemy::kScale : -Enemy::kScale, Enemy::kScale, Enemy::kScale});
        // Each handler appends a word with a trailing space, so `events` holds the order of the
        // calls as well as their number: "die lava " means one death followed by one lava report.
        monster->OnEnemyDie.Subscribe([this] { events += "die "; });
        monster->OnCollisionEnemyToLava.Subscribe([this] { events += "lava "; });
        monster->OnCollisionEnemyToBomb.Subscribe([this] { events += "bomb "; });
        monster->OnCollisionEnemyToPeople.Subscribe([this] { events += "hero "; });
        return *monster;
    }

    // This calls the handler directly with a hand-made Collision in which just the object is
    // filled in. The object has no collider, so the physics never adds a contact of its own and a
    // test decides exactly how many touches there are.
    void Touch(Enemy& monster, const char* tag, const char* name = "thing") {
        GameObject& thing = scene().CreateObject(name);
        thing.SetTag(tag);
        Collision hit;
        hit.gameObject = &thing;
        monster.OnCollisionEnter(hit);
    }

    // Track 0 must already hold an entry, since the result of GetCurrent is used without a check.
    static std::string Animation(Enemy& monster) {
        return monster.gameObject().GetComponentInChildren<SkeletonAnimation>()->state().GetCurrent(0)->animationName();
    }
    static float X(Enemy& monster) { return monster.transform().position().x; }

    // The engine is declared first because the initialisers of `physics` and `audio` both call it.
    // Members are initialised in declaration order, so the physics system is added before the
    // audio system.
    Engine engine;
    PhysicsSystem& physics = engine.AddSystem<PhysicsSystem>();
    AudioSystem& audio;
    std::shared_ptr<const Prefab> enemyTemplate;
    std::string events;
};

TEST_F(EnemyTest, TheTemplateIsNamedForTheBombsStandsOnTheGroundAndLetsArrowsThrough) {
    Enemy& monster = Spawn({0, 0}, true);
    engine.RunFrames(2);
    EXPECT_NE(monster.gameObject().name().find("Enemy"), std::string::npos);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(monster.gameObject().layer(), LayerMask::NameToLayer("Map")));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(monster.gameObject().layer(), LayerMask::NameToLayer("Arrow")));
    const Bounds box = monster.GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(box.size.y, 11, 0.1f);
    EXPECT_NEAR(box.min.y, 0, 0.2f) << "its feet on the ground";
    EXPECT_EQ(Animation(monster), "walk2");
    EXPECT_EQ(monster.state, State_Anim_Enemy::WALk);
    EXPECT_EQ(monster.direct, (Vector2{-1, 0}));
    EXPECT_FALSE(monster.fireAnimation->gameObject().activeSelf());
}

TEST_F(EnemyTest, WalksTheWayItFacesAndTurnsBackAtAWall) {
    // The wall is 2 wide around x = -14, so the face the monster meets is at x = -13.
    Block("Wall", "Map", {-14, 5}, {2, 10});
    Enemy& monster = Spawn({0, 0}, true);
    engine.RunFrames(10);  // settled on the ground
    const float start = X(monster);
    // Thirty frames are half a second at 60 a second, and at 10 units a second that is 5 units.
    engine.RunFrames(30);
    EXPECT_NEAR(X(monster), start - 5, 0.2f) << "10 units a second";
    // Another second would carry it 10 units further, past the wall's face, so by now it must have
    // met the wall and turned.
    engine.RunFrames(60);
    EXPECT_EQ(monster.direct, (Vector2{1, 0})) << "turned at the wall";
    EXPECT_FLOAT_EQ(monster.transform().localScale().x, -Enemy::kScale);
    // Half the monster's width is 2.75, so its centre can come no nearer than -13 + 2.75 = -10.25;
    // the 0.5 is slack for the physics.
    EXPECT_GT(X(monster), -13 + 2.75f - 0.5f) << "it never walked into the wall";
}

TEST_F(EnemyTest, TurnsBackWhenItTouchesAPin) {
    Enemy& monster = Spawn({0, 0}, false);
    engine.RunFrames(2);
    // It starts facing right, so one touch must flip both the direction and the sign of the x
    // scale, which have to agree for it to look where it walks.
    Touch(monster, "Nail");
    EXPECT_EQ(monster.direct, (Vector2{-1, 0}));
    EXPECT_FLOAT_EQ(monster.transform().localScale().x, Enemy::kScale);
}

TEST_F(EnemyTest, RunsOnceWhenItSeesTheHeroAndWalksAgainWhenAWallHidesHim) {
    Block("Untagged", "Stickman", {25, 5}, {3, 10}, "Player");
    Enemy& monster = Spawn({0, 0}, false);
    engine.RunFrames(2);
    EXPECT_EQ(monster.state, State_Anim_Enemy::RUN);
    EXPECT_FLOAT_EQ(monster.speed, 20);
    EXPECT_EQ(Animation(monster), "run");
    // The entry's address is kept rather than its name, because a run started afresh would have
    // the same name and could not be told from one that simply went on.
    const TrackEntry* running = monster.gameObject().GetComponentInChildren<SkeletonAnimation>()->state().GetCurrent(0);
    engine.RunFrames(5);
    EXPECT_EQ(monster.gameObject().GetComponentInChildren<SkeletonAnimation>()->state().GetCurrent(0), running)
        << "the run is not restarted while it keeps seeing him";

    // The wall goes 8 units ahead of wherever the monster is now. That lies between it and the
    // hero at x = 25, yet is far enough away that the change comes from lost sight and not from
    // touching the wall.
    Block("Wall", "Map", {X(monster) + 8, 5}, {1, 10});
    engine.RunFrames(1);
    EXPECT_EQ(monster.state, State_Anim_Enemy::WALk);
    EXPECT_FLOAT_EQ(monster.speed, 10);
    EXPECT_EQ(Animation(monster), "walk2");
}

TEST_F(EnemyTest, KeepsItsWayWhileFallingOffALedgeAndWalksOnWhenItLands) {
    // The lower floor is 4 thick around y = -22, so its top is at -20; it is 200 wide so that the
    // monster does not walk off it during the long run below.
    Block("Wall", "Map", {0, -22}, {200, 4});  // a floor 20 below
    Enemy& monster = Spawn({25, 0}, false);
    engine.RunFrames(10);  // settled on the ground
    int frames = 0;  // until it has walked off the ground's end at 30
    while (monster.GetComponent<Rigidbody2D>()->velocity().y >= -0.1f && frames++ < 120) engine.Step();
    ASSERT_LT(monster.GetComponent<Rigidbody2D>()->velocity().y, -0.1f);
    const float fallingAt = X(monster);
    engine.RunFrames(5);
    EXPECT_NEAR(X(monster), fallingAt, 0.3f) << "no walking while falling";
    engine.RunFrames(240);  // a 20-unit fall, and a second on the floor
    EXPECT_EQ(monster.direct, (Vector2{1, 0}));
    EXPECT_GT(X(monster), fallingAt + 5) << "walking again on the floor below";
}

TEST_F(EnemyTest, DiesOnceInLavaFixedInPlaceAndBurnt) {
    Enemy& monster = Spawn({0, 0}, true);
    engine.RunFrames(10);
    // Six drops in two rows of three: the x offsets are -1.5, -0.3 and 0.9 from the monster's
    // centre, and the rows are at y = 13 and 14.3, just over the top of its 11-unit body. Several
    // drops also put the single death to the test, since more than one can reach it.
    for (int i = 0; i < 6; ++i) {
        GameObject* drop = Instantiate(Resources::Load(ParticleGenerator::kParticleTemplate));
        // The body is made dynamic so that the drop falls and meets the monster through the
        // physics, unlike the tests that call Touch.
        drop->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
        drop->transform().SetPosition({X(monster) - 1.5f + 1.2f * static_cast<float>(i % 3), 13.0f + 1.3f * static_cast<float>(i / 3), 0});
        drop->GetComponent<DynamicParticle>()->SetState(DynamicParticle::STATES::LAVA);
    }
    int frames = 0;
    while (monster.isAlive && frames++ < 120) engine.Step();
    ASSERT_FALSE(monster.isAlive);
    EXPECT_EQ(events, "die lava ") << "one death, told before how";
    EXPECT_TRUE(monster.isStopAtOnce);
    EXPECT_EQ(monster.GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
    EXPECT_FALSE(monster.GetComponent<BoxCollider2D>()->enabled());
    EXPECT_EQ(Animation(monster), "die");
    EXPECT_EQ(monster.gameObject().GetComponentInChildren<SkeletonAnimation>()->skeleton().skinName(), "burnt");
    EXPECT_TRUE(monster.fireAnimation->gameObject().activeSelf());
    EXPECT_EQ(audio.CountPlays("growl", PlayKind::OneShot), 1);
    // A full second is longer than the flames last, and it also gives the remaining drops time to
    // land without causing a second death or report.
    engine.RunFrames(60);
    EXPECT_EQ(events, "die lava ");
    EXPECT_FALSE(monster.fireAnimation->gameObject().activeSelf()) << "the flames last 0.7 s";
}

TEST_F(EnemyTest, ABombKillsItButLeavesItsBodyToTheBlast) {
    Enemy& monster = Spawn({0, 0}, true);
    engine.RunFrames(2);
    Touch(monster, "Bomb");
    // The second touch must change nothing, as the first has already killed it.
    Touch(monster, "Bomb");
    EXPECT_EQ(events, "die bomb ");
    // After lava the body becomes static and its collider is switched off; after a bomb both stay
    // as they were, so that a blast can still push the corpse.
    EXPECT_EQ(monster.GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_TRUE(monster.GetComponent<BoxCollider2D>()->enabled());
    const float at = X(monster);
    engine.RunFrames(30);
    // A living monster would cover 5 units in these 30 frames.
    EXPECT_NEAR(X(monster), at, 0.01f) << "a dead monster walks no more";
}

TEST_F(EnemyTest, ItsTouchStopsItAndTellsTheHeroUnlessItIsDead) {
    Enemy& living = Spawn({-15, 0}, true);
    // The two stand 30 units apart on the same ground, so neither disturbs the other, and both
    // report into the same `events`.
    Enemy& dead = Spawn({15, 0}, true);
    engine.RunFrames(2);
    Touch(living, "Untagged", "Player");
    EXPECT_EQ(events, "hero ");
    EXPECT_TRUE(living.GetMeetStickman());
    EXPECT_TRUE(living.isStopAtOnce);

    events.clear();
    Touch(dead, "Bomb");
    // The death has to come first: the same touch that gave "hero " for the living one now adds
    // nothing after "die bomb ".
    Touch(dead, "Untagged", "Player");
    EXPECT_EQ(events, "die bomb ") << "a corpse's touch kills nobody";
    EXPECT_FALSE(dead.GetMeetStickman());
}

// A floor tilted as the level files tilt theirs (its left end higher), built as the level
// builds it, once as a pin and once as a ledge, in a pen: a wall at the high end, an upright
// pin at the low end. Nothing else stands near it.
struct TiltCase {
    float angle;       // the floor's angle in the file: 180 is level
    const char* kind;  // "nail" or "ledge"
};

// This reuses the small world of EnemyTest and runs its test once for each TiltCase, reading the
// angle and the kind through GetParam.
class EnemyTiltTest : public EnemyTest, public testing::WithParamInterface<TiltCase> {
protected:
    // The centre is 30 above the fixture's ground, out of its way. The floor reaches about 25 to
    // each side and the pen's ends stand at 21, so the monster meets an end before it runs out of
    // floor.
    static constexpr Vector2 kCentre{0, 30};
    static constexpr float kLength = 50, kThickness = 1.2f, kPenHalf = 21;

    // An angle of 166 gives a slope of 14 degrees. Top then starts from the centre line, adds half
    // the thickness measured vertically, 0.6 / cos 14° = 0.62, and falls by tan 14° = 0.25 for
    // each unit to the right: about 35.9 at x = -21, 30.6 at 0 and 25.4 at 21.
    float Slope() const { return (180 - GetParam().angle) * Mathf::Deg2Rad; }
    // The floor's top at x.
    float Top(float x) const { return kCentre.y + kThickness * 0.5f / std::cos(Slope()) - (x - kCentre.x) * std::tan(Slope()); }

    void BuildPen() {
        const TiltCase& c = GetParam();
        GameObject& layout = scene().CreateObject("Layout");
        PieceDesc floor;
        floor.piece = c.kind;
        floor.id = "floor";
        floor.at = floor.start = floor.target = kCentre;
        floor.size = {kLength, kThickness};
        floor.angle = c.angle;
        PieceDesc gate;
        gate.piece = "nail";
        gate.id = "gate";
        // The gate is 12 long and stands upright, so with its middle 5 above the floor's top it
        // reaches from 1 below that surface to 11 above it and leaves no gap underneath. The wall
        // at the other end is placed in the same way.
        gate.start = gate.target = {kPenHalf, Top(kPenHalf) + 5};
        gate.size = {12, kThickness};
        gate.angle = 90;
        // Each piece is built by the row of the level table that bears its name, so the floor gets
        // the colliders, tags and layers of a real level. A name that matches no row would build
        // nothing.
        for (const PieceDesc* piece : {&floor, &gate}) {
            for (const PieceRow& row : LevelPieceTable()) {
                if (row.name == piece->piece) row.build(layout, *piece);
            }
        }
        Block("Wall", "Map", {-kPenHalf, Top(-kPenHalf) + 5}, {1, 12});
    }
};

TEST_P(EnemyTiltTest, WalksATiltedFloorAtItsSpeedAndTurnsOnlyAtTheEndsOfItsPen) {
    BuildPen();
    Enemy& monster = Spawn({0, Top(0) + 0.3f}, true);
    engine.RunFrames(20);  // settled on the floor
    const Bounds box = monster.GetComponent<BoxCollider2D>()->bounds();
    // The monster's box stays upright while the floor falls to the right, so its lower left corner
    // is the one that rests on the floor. That is why the height is compared with Top at the box's
    // left edge and not at its centre.
    ASSERT_NEAR(box.min.y, Top(box.min.x), 0.2f) << "standing on the floor, on its uphill corner";

    // Uphill first (it faces left, the high end), then downhill after the wall.
    const Vector3 from = monster.transform().position();
    engine.RunFrames(30);
    const Vector3 to = monster.transform().position();
    // The distance combines x and y because the speed is meant to hold along the slope; x alone
    // would come out shorter the steeper the floor is.
    EXPECT_NEAR(std::hypot(to.x - from.x, to.y - from.y), 5, 0.5f) << "10 units a second along the floor, uphill";
    EXPECT_LT(to.x, from.x);

    // Two crossings of the pen, every turn at one of its ends.
    std::vector<Vector3> track;
    std::vector<std::size_t> turns;  // the frames of `track` at which it turned
    // Eight seconds at 10 units a second are 80 units of walking, enough for a pen of 42 to be
    // crossed more than once.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        const Vector2 way = monster.direct;
        engine.Step();
        track.push_back(monster.transform().position());
        // The direction is compared across one step, so the index stored is that of the position
        // just after the turn.
        if (monster.direct != way) turns.push_back(track.size() - 1);
    }
    // This has to be an assertion, since the lines below index the first two turns.
    ASSERT_GE(turns.size(), 2u) << "it crosses the pen both ways";
    // The limit is x = -14. The monster's centre stops roughly 3 units short of the wall because
    // of its own half width, and the rest of the 7 is slack.
    EXPECT_LT(track[turns[0]].x, -kPenHalf + 7) << "turned at the wall";
    EXPECT_GT(track[turns[1]].x, kPenHalf - 7) << "turned at the gate";
    // A turn part of the way along would mean the monster took the slope itself for a wall.
    for (const std::size_t turn : turns) EXPECT_GT(std::fabs(track[turn].x), kPenHalf - 7) << "turned at " << track[turn].x;
    // The first ten frames after the turn are left out so that the turn does not shorten the
    // distance; the thirty that follow should again cover 5 units.
    const Vector3 down0 = track[turns[0] + 10], down1 = track[turns[0] + 40];
    EXPECT_NEAR(std::hypot(down1.x - down0.x, down1.y - down0.y), 5, 0.5f) << "10 units a second along the floor, downhill";
    EXPECT_TRUE(monster.isAlive);
}

// The angles give slopes from 14 degrees down to 5, each built as both kinds of piece. The names
// join kind and angle, as in "nail166", because each test in a suite needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Floors, EnemyTiltTest,
                         testing::Values(TiltCase{166, "nail"}, TiltCase{168, "nail"}, TiltCase{170, "nail"}, TiltCase{172, "nail"},
                                         TiltCase{175, "nail"}, TiltCase{166, "ledge"}, TiltCase{168, "ledge"}, TiltCase{170, "ledge"}, TiltCase{172, "ledge"},
                                         TiltCase{175, "ledge"}),
                         [](const auto& info) {
                             return std::string(info.param.kind) + std::to_string(static_cast<int>(info.param.angle));
                         });

struct AnimationCase {
    State_Anim_Enemy state;
    const char* animation;
    bool loop;
};

class EnemyAnimationTest : public EnemyTest, public testing::WithParamInterface<AnimationCase> {};

TEST_P(EnemyAnimationTest, PlaysItsAnimationOnTrackZeroAndLeavesThePatrolState) {
    const AnimationCase& c = GetParam();
    Enemy& monster = Spawn({0, 0}, true);
    engine.RunFrames(1);
    // The animation is requested directly, without going through the patrol, so the state must
    // still read WALk afterwards, even in the RUN case.
    monster.SetAnimationEnemy(c.state);
    const TrackEntry* entry = monster.gameObject().GetComponentInChildren<SkeletonAnimation>()->state().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animationName(), c.animation);
    EXPECT_EQ(entry->loop, c.loop);
    EXPECT_EQ(monster.state, State_Anim_Enemy::WALk);
}

// For NONE the expected "walk2" is the animation already playing since the spawn. It shares that
// name with the WALk case, so the state's number is appended to keep the two test names distinct.
INSTANTIATE_TEST_SUITE_P(States, EnemyAnimationTest,
                         testing::Values(AnimationCase{State_Anim_Enemy::DIE, "die", false},
                                         AnimationCase{State_Anim_Enemy::HIT, "hit", false},
                                         AnimationCase{State_Anim_Enemy::WALk, "walk2", true},
                                         AnimationCase{State_Anim_Enemy::IDLE, "idle", true},
                                         AnimationCase{State_Anim_Enemy::RUN, "run", true},
                                         AnimationCase{State_Anim_Enemy::NONE, "walk2", true}),  // NONE changes nothing
                         [](const auto& info) { return std::string(info.param.animation) + std::to_string(static_cast<int>(info.param.state)); });

}  // namespace
}  // namespace velmora
