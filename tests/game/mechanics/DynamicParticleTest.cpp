/*
 * Checks how a liquid particle changes when SetState is called on it and how lava reacts when it
 * touches water. A state applies two groups of settings: one comes back on each call, the other is
 * applied only when the state really changes. Contacts are mostly handed straight to
 * OnCollisionEnter, and one test lets lava fall into water through the physics. A lava contact
 * with water starts the burst on that particle and sets a latch on the shared generator, which
 * leads to a single call of the controller 0.7 s later. Tables of cases drive the entry, reapply
 * and contact tests.
 */
#include <optional>

#include "LiquidFixture.hpp"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Shown and playing are kept apart because an effect can be stopped while its object is still
// active. The burst is only judged by whether it plays.
struct Effects {
    bool glowShown, glowPlaying, waterShown, waterPlaying, burstPlaying;
};

// The values must follow the order of the fields in Effects. They are all bool, so two swapped
// ones would still compile.
Effects EffectsOf(const DynamicParticle& p) {
    return {p.particleLava->gameObject().activeSelf(), p.particleLava->isPlaying(), p.particleWater->gameObject().activeSelf(),
            p.particleWater->isPlaying(), p.particleWaterToLava->isPlaying()};
}

// What entering a state from a new particle (in NONE) leaves behind.
struct EntryCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    STATES state;
    const char* tag;
    // Where a state sets no value of its own, the template's is expected: Gas and Smoke keep mass
    // 1 and angular drag 0.05, while Water goes to 100 and 10.
    float mass;
    float radius;
    float gravityScale;
    float angularDrag;
    const char* layer;  // by name; empty: the template's
    // False for Smoke alone, which therefore no longer collides with anything.
    bool colliderEnabled;
    Effects effects;
};

class DynamicParticleEntryTest : public LiquidTest, public ::testing::WithParamInterface<EntryCase> {};

// The particle starts in NONE so that the call is a real change of state; otherwise the second
// group would be left out.
TEST_P(DynamicParticleEntryTest, AppliesBothGroupsOfItsState) {
    const EntryCase& c = GetParam();
    DynamicParticle& particle = Spawn(STATES::NONE, {0, 0});
    // Read before SetState, as a state without a layer of its own must leave this one in place.
    const int templateLayer = particle.gameObject().layer();
    particle.SetState(c.state);
    engine.Step();  // effects start playing on their first update

    EXPECT_EQ(particle.currentState, c.state);
    EXPECT_EQ(particle.gameObject().tag(), c.tag);
    const auto* body = particle.GetComponent<Rigidbody2D>();
    const auto* collider = particle.GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(body->mass(), c.mass);
    EXPECT_FLOAT_EQ(collider->radius(), c.radius);
    EXPECT_FLOAT_EQ(body->gravityScale(), c.gravityScale);
    EXPECT_FLOAT_EQ(body->angularDrag(), c.angularDrag);
    EXPECT_EQ(collider->enabled(), c.colliderEnabled);
    // *c.layer is the first character of the name. For an empty name it is the terminating zero,
    // so the template's layer is expected.
    EXPECT_EQ(particle.gameObject().layer(), *c.layer ? LayerMask::NameToLayer(c.layer) : templateLayer);
    const Effects e = EffectsOf(particle);
    EXPECT_EQ(e.glowShown, c.effects.glowShown);
    EXPECT_EQ(e.glowPlaying, c.effects.glowPlaying);
    EXPECT_EQ(e.waterShown, c.effects.waterShown);
    EXPECT_EQ(e.waterPlaying, c.effects.waterPlaying);
    EXPECT_EQ(e.burstPlaying, c.effects.burstPlaying);
}

// The template's body starts at mass 1, gravity 1, angular drag 0.05, collider radius 0.1.
INSTANTIATE_TEST_SUITE_P(
    States, DynamicParticleEntryTest,
    ::testing::Values(
        EntryCase{"Water", STATES::WATER, "DynamicParticleWater", 100, 0.1f, 5, 10, "", true, {false, false, true, true, false}},
        EntryCase{"Gas", STATES::GAS, "Untagged", 1, 0.1f, 0, 0.05f, "Gas", true, {false, false, false, false, false}},
        EntryCase{"Lava", STATES::LAVA, "DynamicParticleLava", 100, 0.1f, 5.2f, 10, "", true, {true, true, false, false, false}},
        EntryCase{"Rock", STATES::ROCK, "DynamicParticleRock", 1000, 0.22f, 10, 10, "Rock", true, {false, false, false, false, false}},
        EntryCase{"Smoke", STATES::SMOKE, "DynamicParticleSmoke", 1, 0.1f, 0, 0.05f, "", false, {false, false, false, false, true}}),
    [](const auto& info) { return info.param.name; });

TEST_F(LiquidTest, RockSitsLowerInItsColliderAndLosesItsDrag) {
    DynamicParticle& particle = Spawn(STATES::NONE, {0, 0});
    // Any drag other than 0 will do: it shows that the 0 below was written by ROCK and was not
    // there from the start.
    particle.GetComponent<Rigidbody2D>()->SetDrag(3);
    particle.SetState(STATES::ROCK);
    EXPECT_FLOAT_EQ(particle.GetComponent<CircleCollider2D>()->offset().x, -0.01f);
    EXPECT_FLOAT_EQ(particle.GetComponent<CircleCollider2D>()->offset().y, -0.05f);
    EXPECT_FLOAT_EQ(particle.GetComponent<Rigidbody2D>()->drag(), 0);
}

// An unmarked lava particle keeps its glow as rock and does not burst; a marked one does the
// opposite.
TEST_F(LiquidTest, MarkedLavaTurningToRockSwapsItsGlowForTheBurst) {
    for (const bool marked : {false, true}) {
        // Both particles live in the same scene, so they are placed 10 units apart to keep them
        // from touching.
        DynamicParticle& particle = Spawn(STATES::LAVA, {marked ? 5.0f : -5.0f, 0});
        particle.SetLavaParticle(marked);
        // The glow needs one update before it plays; without the step there would be nothing to
        // see stopping.
        engine.Step();
        ASSERT_TRUE(particle.particleLava->isPlaying());
        particle.SetState(STATES::ROCK);
        EXPECT_EQ(particle.particleLava->isPlaying(), !marked) << "marked " << marked;
        EXPECT_EQ(particle.particleWaterToLava->isPlaying(), marked) << "marked " << marked;
    }
}

// Calling SetState again with the state a particle is in: the first group comes back, the
// second (what starts something) is left alone.
struct ReapplyCase {
    const char* name;
    // Used both to spawn the particle and for the second call, so that the call is no change of
    // state.
    STATES state;
    const char* tag;
    float mass;
    float radius;
};

class DynamicParticleReapplyTest : public LiquidTest, public ::testing::WithParamInterface<ReapplyCase> {};

// Spoils the settings of both groups, calls SetState with the same state and looks at which ones
// return. For Lava the mass goes from 100 to 3 and back to 100, while the gravity scale stays at
// the 1 written here.
TEST_P(DynamicParticleReapplyTest, RestoresMassRadiusAndTagButNotGravityOrEffects) {
    const ReapplyCase& c = GetParam();
    DynamicParticle& particle = Spawn(c.state, {0, 0});
    engine.Step();
    auto* body = particle.GetComponent<Rigidbody2D>();
    auto* collider = particle.GetComponent<CircleCollider2D>();
    // Taken before the effects are stopped, to compare which objects are shown at the end.
    const Effects before = EffectsOf(particle);
    body->SetMass(3);
    body->SetGravityScale(1);
    body->SetAngularDrag(0.5f);
    collider->SetRadius(0.5f);
    particle.gameObject().SetTag("Untagged");
    particle.particleLava->Stop(true);
    particle.particleWater->Stop(true);

    particle.SetState(c.state);
    // An effect starts playing on its first update, so a wrongly restarted one would only show
    // after this step.
    engine.Step();

    EXPECT_FLOAT_EQ(body->mass(), c.mass);
    EXPECT_FLOAT_EQ(collider->radius(), c.radius);
    EXPECT_EQ(particle.gameObject().tag(), c.tag);
    EXPECT_FLOAT_EQ(body->gravityScale(), 1) << "gravity is only set on a change";
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.5f);
    const Effects after = EffectsOf(particle);
    EXPECT_FALSE(after.glowPlaying) << "the glow is not restarted";
    EXPECT_FALSE(after.waterPlaying);
    EXPECT_EQ(after.glowShown, before.glowShown);
    EXPECT_EQ(after.waterShown, before.waterShown);
}

INSTANTIATE_TEST_SUITE_P(States, DynamicParticleReapplyTest,
                         ::testing::Values(ReapplyCase{"Lava", STATES::LAVA, "DynamicParticleLava", 100, 0.1f},
                                           ReapplyCase{"Water", STATES::WATER, "DynamicParticleWater", 100, 0.1f},
                                           ReapplyCase{"Rock", STATES::ROCK, "DynamicParticleRock", 1000, 0.22f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LiquidTest, EnteringNoneDestroysTheParticleAtTheEndOfTheFrame) {
    DynamicParticle& particle = Spawn(STATES::LAVA, {0, 0});
    // A Ref turns false when its object is destroyed. After the step the particle reference no
    // longer points at a live object, so only the Ref may be asked.
    const Ref<GameObject> object(&particle.gameObject());
    particle.SetState(STATES::NONE);
    EXPECT_TRUE(object) << "destruction waits for the end of the frame";
    engine.Step();
    EXPECT_FALSE(object);
}

// Destruction belongs to the change into NONE, not to the state itself; otherwise a newly spawned
// particle could not wait in NONE.
TEST_F(LiquidTest, ANewParticleSetToNoneStays) {
    DynamicParticle& particle = Spawn(STATES::NONE, {0, 0});
    const Ref<GameObject> object(&particle.gameObject());
    particle.SetState(STATES::NONE);
    engine.Step();
    EXPECT_TRUE(object) << "NONE to NONE is no change";
}

// Contacts are handed to the particle as the physics would hand them.
Collision ContactWith(GameObject& other) {
    // Fills in the other object's side of the contact only, so a handler under test can rely on no
    // more than these three fields.
    Collision hit;
    hit.gameObject = &other;
    hit.collider = other.GetComponent<Collider2D>();
    hit.rigidbody = other.GetComponent<Rigidbody2D>();
    return hit;
}

// One contact as seen by self. Both results are true only for lava touching water.
struct ContactCase {
    const char* name;
    STATES self;
    std::optional<STATES> otherState;  // another particle in this state, or a plain object tagged `otherTag`
    // Read only when otherState is empty.
    const char* otherTag;
    bool bursts;
    bool startsConversion;
};

class DynamicParticleContactTest : public LiquidTest, public ::testing::WithParamInterface<ContactCase> {};

// The other object stands 4 units away, so the contact handed over by hand is the one that counts.
// The burst and the latch are checked at once; the second simulated after that outlasts the 0.7 s
// before the controller is called.
TEST_P(DynamicParticleContactTest, OnlyLavaTouchingWaterReacts) {
    const ContactCase& c = GetParam();
    DynamicParticle& self = Spawn(c.self, {0, 0});
    GameObject* other = nullptr;
    if (c.otherState) {
        other = &Spawn(*c.otherState, {4, 0}).gameObject();
    } else {
        other = &scene().CreateObject("thing");
        other->SetTag(c.otherTag);
        other->AddComponent<BoxCollider2D>();
    }
    engine.Step();
    self.OnCollisionEnter(ContactWith(*other));

    EXPECT_EQ(self.particleWaterToLava->isPlaying(), c.bursts);
    EXPECT_EQ(generator->GetFlagSetState(), c.startsConversion);
    Simulate(1);
    EXPECT_EQ(controller->conversions, c.startsConversion ? 1 : 0);
}

// The water tag must match in full: DynamicParticleWater2 does not count. The reaction is also
// one-sided, as water told of lava does nothing.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DynamicParticleContactTest,
    ::testing::Values(ContactCase{"LavaOnWater", STATES::LAVA, STATES::WATER, "", true, true},
                      ContactCase{"LavaOnLava", STATES::LAVA, STATES::LAVA, "", false, false},
                      ContactCase{"LavaOnRock", STATES::LAVA, STATES::ROCK, "", false, false},
                      ContactCase{"LavaOnSmoke", STATES::LAVA, STATES::SMOKE, "", false, false},
                      ContactCase{"LavaOnAWall", STATES::LAVA, std::nullopt, "Untagged", false, false},
                      ContactCase{"LavaOnANearlyWaterTag", STATES::LAVA, std::nullopt, "DynamicParticleWater2", false, false},
                      ContactCase{"WaterOnLava", STATES::WATER, STATES::LAVA, "", false, false},
                      ContactCase{"RockOnWater", STATES::ROCK, STATES::WATER, "", false, false}),
    [](const auto& info) { return info.param.name; });

// The water lies 1.5 units from each lava particle, far more than their 0.1 radii, so they do not
// meet by themselves. The wait of 1.5 s leaves room for a second conversion, which the latch must
// prevent.
TEST_F(LiquidTest, ContactsAfterTheLatchOnlyBurst) {
    DynamicParticle& first = Spawn(STATES::LAVA, {0, 0});
    DynamicParticle& second = Spawn(STATES::LAVA, {3, 0});
    DynamicParticle& water = Spawn(STATES::WATER, {1.5f, 0});
    engine.Step();
    first.OnCollisionEnter(ContactWith(water.gameObject()));
    second.OnCollisionEnter(ContactWith(water.gameObject()));
    EXPECT_TRUE(second.particleWaterToLava->isPlaying()) << "every lava particle that touches water bursts";
    Simulate(1.5f);
    EXPECT_EQ(controller->conversions, 1);
}

TEST_F(LiquidTest, LavaFallingIntoWaterStartsTheConversionThroughThePhysics) {
    Basin({0, -5}, 6, 4);
    Transform& water = PackedPool("water", STATES::WATER, {0, -4.3f}, 4, 1);
    Transform& lava = PackedPool("lava", STATES::LAVA, {0, 2}, 2, 1);
    // Stops on the frame in which the latch is set, so the times below count from the contact. The
    // limit is 120 frames.
    for (int frame = 0; frame < 120 && !generator->GetFlagSetState(); ++frame) engine.Step();
    ASSERT_TRUE(generator->GetFlagSetState()) << "the lava never reached the water";
    // 0.6 s is just short of the 0.7 s delay, and the 0.2 s that follow bring it to 0.8 s.
    Simulate(0.6f);
    EXPECT_EQ(controller->conversions, 0) << "the controller is called 0.7 s after the contact";
    Simulate(0.2f);
    EXPECT_EQ(controller->conversions, 1);
    // Both particles of the 2 by 1 lava pool have turned to smoke, and the water pool has none
    // left.
    EXPECT_EQ(CountIn(lava, STATES::SMOKE), 2);
    EXPECT_TRUE(ParticlesOf(water).empty());
}

}  // namespace
