/*
 * Follows an arrow from launch through flight and landing to its removal, then checks that a pin
 * is struck where it is drawn. The tests share the base fixture's engine and its landings list,
 * which the hero from MakeListener fills, so a test that counts landings makes that hero before
 * its shot. ArrowTest shoots the small test arrow at plain tagged blocks, while ArrowPinShapeTest
 * shoots the starter outfit's arrow at pins built through LevelPieceTable. Physics moves only when
 * the engine is stepped, so a shot is followed by stepping and then by a look at the arrow, the
 * landings and the pin. Loops that reuse one world clear landings and destroy the old pieces
 * between passes.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/physics/Layers.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/level/GameUtils.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/mechanics/NailRotate.hpp"
#include "game/templates/HeroTemplates.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/shooting/ShootingFixture.hpp"

using namespace velmora;
using namespace velmora::testing;

namespace {

class ArrowTest : public ShootingWorld {
protected:
    // Instantiates the fixture's arrow template and launches it at once. The returned reference
    // dangles once the arrow is destroyed, so tests that outwait an arrow keep a Ref and ask Alive
    // instead.
    Arrow& Fire(Vector3 from, Vector3 direction, float speed = 40, float multiplier = 1) {
        Arrow* arrow = Instantiate<Arrow>(arrowPrefab.get(), from);
        arrow->Shoot(from, direction, speed, multiplier, Color::FromBytes(19, 46, 163), shooter);
        return *arrow;
    }
    bool Alive(const Ref<Arrow>& arrow) const { return static_cast<bool>(arrow); }

    // Passed on to Shoot by Fire, so a test that wants a shooter must set it before firing;
    // otherwise the arrow is shot with null.
    Stickman* shooter = nullptr;
};

TEST_F(ArrowTest, TheTemplateStaysLongerAfterLandingThanAPinSlides) {
    const Arrow* arrow = arrowPrefab->GetComponent<Arrow>();
    ASSERT_NE(arrow, nullptr);
    ASSERT_FALSE(arrow->destroyTimeOnContact.empty());
    // Every skin's stay must outlast the pin's wait, or an arrow could vanish while the pin it
    // struck is still due to slide.
    for (float stay : arrow->destroyTimeOnContact) EXPECT_GT(stay, Nail::kSlideWait);
    EXPECT_FLOAT_EQ(arrowPrefab->GetComponent<Rigidbody2D>()->gravityScale(), 2.5f) << "what the guide line predicts";
    EXPECT_FLOAT_EQ(arrowPrefab->GetComponent<Rigidbody2D>()->drag(), 0);
}

TEST_F(ArrowTest, ALaunchSetsTheVelocityTheNoseAndTheTrailInTheShootersColour) {
    shooter = &MakeListener();
    // The direction is normalised before use: (3, 4) becomes (0.6, 0.8), and speed 50 times
    // multiplier 0.5 gives 25, hence a velocity of (15, 20). The nose angle is atan2(4, 3), about
    // 53.13 degrees.
    Arrow& arrow = Fire({1, 2, 0}, {3, 4, 0}, 50, 0.5f);
    const Vector2 v = arrow.GetComponent<Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, 15, 1e-4f);
    EXPECT_NEAR(v.y, 20, 1e-4f);
    EXPECT_NEAR(arrow.transform().eulerAngles().z, 53.1301f, 1e-3f);
    EXPECT_TRUE(arrow.flying);
    EXPECT_EQ(arrow.shooter.get(), shooter);
    EXPECT_EQ(arrow.GetComponent<ShapeRenderer>()->sortingOrder, -100);
    const auto* trail = arrow.gameObject().GetComponentInChildren<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->startColor.a, 0.85f);
    EXPECT_FLOAT_EQ(trail->endColor.a, 0.2f);
    // The blue byte of the colour that Fire hands to Shoot.
    EXPECT_FLOAT_EQ(trail->startColor.b, 163 / 255.0f);
}

TEST_F(ArrowTest, TheNoseFollowsTheFlight) {
    Arrow& arrow = Fire({-20, 0, 0}, {1, 1, 0});
    RunSeconds(1.5f);
    const Vector2 v = arrow.GetComponent<Rigidbody2D>()->velocity();
    ASSERT_LT(v.y, 0) << "on its way down by now";
    // A falling arrow has a negative atan2 angle, so this also relies on eulerAngles giving a
    // signed angle and not one wrapped into 0 to 360.
    EXPECT_NEAR(arrow.transform().eulerAngles().z, std::atan2(v.y, v.x) * Mathf::Rad2Deg, 1.0f);
}

TEST_F(ArrowTest, AReleaseWithNoForceDropsTheArrowFromTheReleasePoint) {
    Arrow& arrow = Fire({0, 10, 0}, {1, 0, 0}, 40, 0);
    EXPECT_EQ(arrow.GetComponent<Rigidbody2D>()->velocity(), (Vector2{0, 0}));
    RunSeconds(0.3f);
    EXPECT_NEAR(arrow.transform().position().x, 0, 1e-3f);
    EXPECT_LT(arrow.transform().position().y, 9);
}

TEST_F(ArrowTest, AnArrowOutOfTheAreaGoesOnlyOnceItIsTwoSecondsOld) {
    const Vector2 half = GameUtils::GetScreenWorldSize();
    Arrow& arrow = Fire({half.x * 1.6f, 0, 0}, {1, 0, 0}, 40, 0);
    // With no force and no gravity the arrow hangs where it was put, outside the side bound, so
    // age alone decides when it goes.
    arrow.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    const Ref<Arrow> handle = &arrow;
    RunSeconds(1.9f);
    ASSERT_TRUE(Alive(handle));
    EXPECT_TRUE(arrow.CheckOutOfBox());
    // 114 frames have run and 9 more follow, 123 at 60 a second, which takes the arrow's age from
    // 1.9 to 2.05 seconds, just past the limit.
    RunSeconds(0.15f);
    EXPECT_FALSE(Alive(handle));
}

TEST_F(ArrowTest, OnlyTheSidesAndTheBottomBoundTheArea) {
    const Vector2 half = GameUtils::GetScreenWorldSize();
    // The pairs at 1.4 and 1.6 bracket a bound of about one and a half times the screen size; a
    // point three times as high is still inside, because there is no upper bound. No frame is
    // stepped, so the arrow is judged exactly where it was placed.
    struct Case {
        Vector2 at;
        bool out;
    } cases[] = {{{0, half.y * 3}, false},       {{0, -half.y * 1.6f}, true}, {{half.x * 1.4f, 0}, false},
                 {{-half.x * 1.6f, 0}, true},    {{half.x * 1.6f, 0}, true},  {{0, -half.y * 1.4f}, false}};
    for (const Case& c : cases) {
        Arrow& arrow = Fire({c.at.x, c.at.y, 0}, {1, 0, 0}, 0, 0);
        EXPECT_EQ(arrow.CheckOutOfBox(), c.out) << c.at.x << ", " << c.at.y;
    }
}

// What the hero hears and what becomes of the arrow, by the tag of what it strikes.
TEST_F(ArrowTest, LandingsByTagOfWhatIsStruck) {
    struct Case {
        const char* tag;
        bool reports;
        Landing landing;
        bool isNail, isWall, sticks;
    } cases[] = {
        {"Nail", true, {true, false}, true, false, false},
        {"Wall", true, {false, true}, false, true, true},
        {"WallBounce", true, {false, true}, false, true, true},
        {"DynamicParticleRock", true, {false, false}, false, false, false},
        {"DynamicParticleLava", true, {false, false}, false, false, false},
        {"DynamicParticleWater", true, {false, false}, false, false, false},
        {"Untagged", false, {}, false, false, false},
    };
    // Stands well away from the line of fire. The arrows here are shot with a null shooter, so
    // hearing of a landing does not depend on the shooter given to Shoot.
    MakeListener({-40, -20, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        landings.clear();
        GameObject& target = MakeBlock(c.tag, {10, 0}, {2, 10});
        if (std::string(c.tag) == "Nail") {
            target.AddComponent<Nail>().isNotSetAstar = true;
        }
        // The block's near face is at x = 9, which a speed of 40 covers in under a quarter of a
        // second, so the half second below includes the landing.
        Arrow& arrow = Fire({0, 0, 0}, {1, 0, 0});
        const Ref<Arrow> handle = &arrow;
        RunSeconds(0.5f);
        ASSERT_TRUE(Alive(handle));
        if (!c.reports) {
            EXPECT_TRUE(landings.empty());
            EXPECT_FALSE(arrow.isCollision);
            EXPECT_TRUE(arrow.flying) << "anything else is left to the physics";
            EXPECT_TRUE(arrow.GetComponent<BoxCollider2D>()->enabled());
        } else {
            ASSERT_EQ(landings.size(), 1u);
            EXPECT_EQ(landings[0], c.landing);
            EXPECT_TRUE(arrow.isCollision);
            EXPECT_FALSE(arrow.flying);
            EXPECT_FALSE(arrow.isMoving);
            EXPECT_EQ(arrow.isNail, c.isNail);
            EXPECT_EQ(arrow.isWall, c.isWall);
            // A landed arrow gives up its collider, so it can neither strike again nor stand in
            // the way of later arrows.
            EXPECT_FALSE(arrow.GetComponent<BoxCollider2D>()->enabled());
            const auto* body = arrow.GetComponent<Rigidbody2D>();
            // Only walls freeze the body; after a pin or a liquid drop the arrow stays subject to
            // the physics.
            EXPECT_EQ(body->bodyType() == RigidbodyType2D::Static, c.sticks);
            if (c.sticks) {
                const Vector3 stuck = arrow.transform().position();
                RunSeconds(0.5f);
                EXPECT_EQ(arrow.transform().position(), stuck);
                EXPECT_FALSE(arrow.gameObject().GetComponentInChildren<TrailRenderer>(true)->enabled());
            }
            // Only a WallBounce block takes the arrow as its child, so the arrow is carried along
            // if that block moves.
            EXPECT_EQ(arrow.transform().parent() == &target.transform(), std::string(c.tag) == "WallBounce");
        }
        Destroy(&arrow.gameObject());
        Destroy(&target);
        // Lets the removals take effect before the next case sets its block in the same place.
        engine.Step();
    }
}

TEST_F(ArrowTest, ALandedArrowStaysForItsSkinsTimeThenGoes) {
    MakeListener();
    MakeBlock("Wall", {10, 0}, {2, 10});
    Arrow& arrow = Fire({0, 0, 0}, {1, 0, 0});
    const Ref<Arrow> handle = &arrow;
    // Stops on the landing frame, so the stay is timed from the contact and not from the shot; 120
    // frames are the limit if nothing is hit.
    for (int i = 0; i < 120 && !arrow.isCollision; ++i) engine.Step();
    ASSERT_TRUE(arrow.isCollision);
    RunSeconds(arrow.destroyTimeOnContact[0] - 0.1f);
    EXPECT_TRUE(Alive(handle));
    RunSeconds(0.2f);
    EXPECT_FALSE(Alive(handle));
}

TEST_F(ArrowTest, AnArrowThatHasLandedPaysNoHeedToWalls) {
    MakeListener();
    Arrow& arrow = Fire({0, 0, 0}, {1, 0, 0});
    arrow.isCollision = true;
    GameObject& wall = MakeBlock("Wall", {0, 0}, {2, 2});
    // The contacts are made by hand and no frame is stepped, so the two direct calls are the only
    // collisions the arrow sees.
    Collision contact;
    contact.gameObject = &wall;
    arrow.OnCollisionEnter(contact);
    EXPECT_TRUE(landings.empty());
    // ...but a liquid still reaches it, and it reports a second landing.
    GameObject& water = MakeBlock("DynamicParticleWater", {0, 0}, {2, 2});
    contact.gameObject = &water;
    arrow.OnCollisionEnter(contact);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0], (Landing{false, false}));
}

TEST_F(ArrowTest, ASkinChangesTheLookAndTheCollider) {
    Arrow* arrow = Instantiate<Arrow>(arrowPrefab.get(), {});
    arrow->skins.push_back({Shape::MakeCircle({}, 1, Color::Red())});
    // Skins and collider sizes are parallel lists read with one index, so a new skin needs an
    // entry in both. The template brings one of each, which puts the added pair at index 1.
    arrow->boxsize.push_back({3, 1});
    arrow->SetArrowSkin(1);
    EXPECT_EQ(arrow->skinid, 1);
    EXPECT_EQ(arrow->GetComponent<ShapeRenderer>()->shapes.size(), 1u);
    EXPECT_EQ(arrow->GetComponent<BoxCollider2D>()->size(), (Vector2{3, 1}));
}

TEST_F(ArrowTest, TheImpactEffectIsLetGoPlayedAndClearedAway) {
    Arrow* arrow = Instantiate<Arrow>(arrowPrefab.get(), {});
    ASSERT_TRUE(arrow->impact_hit[0]);
    // Held by Ref because the effect leaves the arrow's hierarchy in ImpactHit and later removes
    // itself; the Ref turns false when it has gone.
    const Ref<ParticleSystem> effect = arrow->impact_hit[0];
    arrow->ImpactHit();
    EXPECT_EQ(effect->transform().parent(), nullptr);
    EXPECT_TRUE(effect->gameObject().activeSelf());
    Destroy(&arrow->gameObject());
    RunSeconds(1);
    EXPECT_TRUE(effect) << "it outlives the arrow";
    RunSeconds(3.1f);
    EXPECT_FALSE(effect);
}

// ---- what is drawn as a pin is what an arrow strikes ------------------------------------

// A pin built as the level builds it, its bar along x from -5 to 5 and its ring (drawn 1.84
// round) about (6.32, 0), half over a wall whose face stands at x = 6.82; once a sliding pin,
// once a rotating pin hinged at its ring. The starter outfit's arrow is shot at it.
struct PinShot {
    // Also becomes part of the test's name, so it must stay unique after its spaces and
    // punctuation turn into underscores.
    const char* what;
    Vector2 from, direction;
    // When false, the arrow is expected to pass the ring and land on the wall behind it.
    bool strikesThePin;
    // Where ring and wall overlap, the pin must win whichever of the two was created first.
    bool wallBuiltFirst = true;
};

struct PinKind {
    const char* piece;
};

// GoogleTest finds these by argument-dependent lookup and prints the words in place of the raw
// bytes of the struct.
void PrintTo(const PinShot& shot, std::ostream* os) { *os << shot.what; }
void PrintTo(const PinKind& kind, std::ostream* os) { *os << kind.piece; }

class ArrowPinShapeTest : public ShootingWorld, public ::testing::WithParamInterface<std::tuple<PinKind, PinShot>> {
protected:
    static constexpr Vector2 kRing{6.32f, 0};
    static constexpr float kWallFace = 6.82f;

    // One description serves both kinds of pin: start and target place the sliding one, the hinge
    // and angles the rotating one. ADD_FAILURE is used because the fatal assertions need a
    // function returning void.
    GameObject& BuildPin(const char* piece) {
        PieceDesc desc;
        desc.piece = piece;
        desc.id = "pin";
        desc.size = {10, 1.2f};
        desc.start = desc.target = {0, 0};                      // a sliding pin that stays put when struck
        desc.at = kRing;                                        // a rotating pin's hinge, its bar towards -x
        desc.startAngle = 180;
        desc.targetAngle = 100;
        desc.notSetAstar = true;
        GameObject& layout = scene().CreateObject("Layout");
        for (const PieceRow& row : LevelPieceTable()) {
            if (row.name == desc.piece) return row.build(layout, desc);
        }
        ADD_FAILURE() << "no piece " << piece;
        return layout;
    }
    void BuildWall() {
        // Ten wide and centred 5 past the face, so the near side falls exactly on kWallFace. The
        // ring's centre is 0.5 short of it, and the ring reaches 1.34 into the wall.
        GameObject& wall = MakeBlock("Wall", {kWallFace + 5, 0}, {10, 14});
        wall.SetLayer(LayerMask::NameToLayer("Map"));
    }
    static bool Started(GameObject& pin) {
        if (const Nail* nail = pin.GetComponent<Nail>()) return nail->GetFlagMove();
        return pin.GetComponent<NailRotate>()->isRotating;
    }
    // Uses the real starter arrow and not the test template, since the size and offset of its
    // collider decide what it touches.
    Arrow& Fire(Vector2 from, Vector2 direction) {
        const Prefab* starter = HeroTemplates::Shared()->Arrow(0);
        Arrow* arrow = Instantiate<Arrow>(starter, {from.x, from.y, 0});
        arrow->Shoot({from.x, from.y, 0}, {direction.x, direction.y, 0}, 40, 1, Color::White(), nullptr);
        return *arrow;
    }
};

TEST_P(ArrowPinShapeTest, AnArrowThatMeetsThePinAsDrawnStartsIt) {
    const auto& [kind, shot] = GetParam();
    MakeListener({-40, -20, 0});
    if (shot.wallBuiltFirst) BuildWall();
    GameObject& pin = BuildPin(kind.piece);
    if (!shot.wallBuiltFirst) BuildWall();
    engine.Step();

    Vector2 from = shot.from;
    if (from.x > kWallFace) {
        // Its tip starts in the ring and the wall at once: the arrow stands behind it.
        const Arrow* arrow = HeroTemplates::Shared()->Arrow(0)->GetComponent<Arrow>();
        // Puts the collider's centre, not the arrow's origin, at the given point. Shifting x alone
        // is enough because these shots fly along +x. The point (6.95, 1.4) is about 1.54 from the
        // ring's centre, inside its 1.84.
        from.x -= arrow->GetComponent<BoxCollider2D>()->offset().x;
    }
    Fire(from, shot.direction);
    // Stops at the first frame with a landing, so a count of one below also proves that the arrow
    // did not report pin and wall together in that frame.
    for (int i = 0; i < 60 && landings.empty(); ++i) engine.Step();
    if (shot.strikesThePin) {
        ASSERT_EQ(landings.size(), 1u) << shot.what;
        EXPECT_EQ(landings[0], (Landing{true, false})) << shot.what;
        EXPECT_TRUE(Started(pin)) << shot.what;
    } else {
        ASSERT_EQ(landings.size(), 1u) << shot.what;
        EXPECT_EQ(landings[0], (Landing{false, true})) << shot.what << ": the wall, past the ring";
        EXPECT_FALSE(Started(pin)) << shot.what;
    }
}

// Two kinds of pin times seven shots give fourteen tests.
INSTANTIATE_TEST_SUITE_P(
    Shots, ArrowPinShapeTest,
    ::testing::Combine(::testing::Values(PinKind{"nail"}, PinKind{"nail_rotate"}),
                       ::testing::Values(PinShot{"the bar", {-9, 0}, {1, 0}, true},
                                         PinShot{"the bar from above", {0, 4}, {0, -1}, true},
                                         PinShot{"the ring above the bar, in front of the wall", {1, 1.5f}, {1, 0}, true},
                                         PinShot{"the ring from below, beside the wall", {6.5f, -6}, {0, 1}, true},
                                         PinShot{"the ring where it lies over the wall", {6.95f, 1.4f}, {1, 0}, true, true},
                                         PinShot{"the ring where it lies over the wall, the wall built last", {6.95f, 1.4f}, {1, 0}, true, false},
                                         PinShot{"just over the ring", {1, 2.3f}, {1, 0}, false})),
    [](const auto& info) {
        const PinShot& shot = std::get<1>(info.param);
        std::string name = std::string(std::get<0>(info.param).piece) + "_";
        // Test names may hold only letters, digits and underscores, so "the bar from above" on a
        // nail becomes nail_the_bar_from_above. The cast matters because isalnum is undefined for
        // negative char values.
        for (const char* c = shot.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// A one-way pin lets later arrows through its drawn shape once struck; a back-and-forth pin
// keeps its ring, to be struck again.
TEST_F(ArrowPinShapeTest, AfterItsHitAOneWayPinLetsArrowsThroughItsRingABackAndForthPinDoesNot) {
    // Run as a plain TEST_F, so there is no parameter and GetParam must not be called here.
    for (const bool moveBack : {false, true}) {
        SCOPED_TRACE(moveBack ? "back and forth" : "one way");
        landings.clear();
        MakeListener({-40, -20, 0});
        PieceDesc desc;
        desc.piece = "nail";
        desc.size = {10, 1.2f};
        desc.moveBack = moveBack;
        desc.notSetAstar = true;
        GameObject& layout = scene().CreateObject("Layout");
        GameObject* pin = nullptr;
        for (const PieceRow& row : LevelPieceTable()) {
            if (row.name == desc.piece) pin = &row.build(layout, desc);
        }
        ASSERT_NE(pin, nullptr);
        engine.Step();
        Fire({-9, 0}, {1, 0});
        RunSeconds(1.5f);  // struck, and its slide (it stays put) over
        // Passes over the bar towards the ring. No wall is built in this test, so an arrow that
        // the ring lets through lands on nothing and adds no landing.
        Fire({1, 1.5f}, {1, 0});
        RunSeconds(0.5f);
        ASSERT_GE(landings.size(), 1u);
        EXPECT_EQ(landings.size(), moveBack ? 2u : 1u) << "the second arrow meets the ring only on a back-and-forth pin";
        Destroy(&layout);
        // Also catches an arrow that went through the ring and is still in flight, which could
        // otherwise reach into the next pass.
        for (Arrow* arrow : Arrows()) Destroy(&arrow->gameObject());
        engine.Step();
    }
}

}  // namespace
