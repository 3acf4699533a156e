/*
 * Checks how liquid pools are poured and what happens when lava meets water. The pouring tests
 * start the generator's InstaneLiqui sequence on a controller and step the engine, reading the
 * result from the children of the pool's transform. The conversion tests place ready-made pools
 * instead, and reach the controller either through real contact, through the generator's
 * SetStateParticleChange sequence, or by calling LavaChangeToRock directly. Two pieces of shared
 * state decide the outcomes: the generator's latch, set by the first conversion and cleared by a
 * new pool, and the static PlayerData, which holds the mode being played and the counters behind
 * the toast.
 */
#include <cmath>
#include <string>

#include "LiquidFixture.hpp"
#include "game/templates/ShootingTemplates.hpp"
#include "engine/ui/Text.hpp"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Particle radius in world units, used below as the yardstick for how close two particles may lie.
constexpr float kRadius = 0.1f * kLiquidParticleScale;

// ---- spawning a pool ----------------------------------------------------------------------

TEST_F(LiquidTest, APoolFillsWithFiftyParticlesOnePerFrame) {
    // The point is the middle of the basin's floor and the numbers are its width and height, so
    // this one spans x from -7 to 7 above y = -10.
    Basin({0, -10}, 14, 12);
    Transform& pool = Pool("lava", {0, -2});
    // Set by hand so that the check after the start proves the latch was cleared; no frame has
    // been stepped by then.
    generator->isSetStateChange = true;
    const SequenceHandle filling = controller->StartSequence(generator->InstaneLiqui(pool, STATES::LAVA));
    EXPECT_FALSE(generator->GetFlagSetState()) << "a new pool re-arms the conversion";
    EXPECT_EQ(pool.childCount(), 0);

    engine.Step();  // the wait of 0 s
    int frames = 0;
    // The bound of 200 frames ends the loop even if the sequence never finishes; the child count
    // after it then tells whether the pool filled.
    while (filling.running() && frames < 200) {
        const int before = pool.childCount();
        engine.Step();
        ++frames;
        EXPECT_LE(pool.childCount() - before, 1) << "at most one particle a frame";
    }
    EXPECT_EQ(pool.childCount(), ParticleGenerator::kParticlesPerPool);
    EXPECT_GE(frames, ParticleGenerator::kParticlesPerPool);

    int marked = 0;
    for (const DynamicParticle* p : ParticlesOf(pool)) {
        EXPECT_EQ(p->currentState, STATES::LAVA);
        EXPECT_EQ(p->gameObject().tag(), "DynamicParticleLava");
        marked += p->isPlayLava;
    }
    EXPECT_LE(marked, ParticleGenerator::kMarkedLavaPerPool);
    // Fifty draws at 9/11 would mark about 41, so the cap of 20 is normally reached; asking for
    // more than 10 leaves wide room for an unlucky run.
    EXPECT_GT(marked, 10) << "each particle is marked with chance 9/11 until 20 are";
    EXPECT_GE(generator->angle, 0);
    EXPECT_LE(generator->angle, 50);
    EXPECT_GE(generator->j, 0);
    EXPECT_LE(generator->j, 10);
}

TEST_F(LiquidTest, WaterParticlesGoOnLayer19AndNoneAreMarked) {
    Basin({0, -10}, 14, 12);
    Transform& pool = Pool("water", {0, -2});
    controller->StartSequence(generator->InstaneLiqui(pool, STATES::WATER));
    Simulate(1.2f);
    ASSERT_EQ(pool.childCount(), ParticleGenerator::kParticlesPerPool);
    for (const DynamicParticle* p : ParticlesOf(pool)) {
        EXPECT_EQ(p->gameObject().layer(), 19);
        EXPECT_EQ(p->currentState, STATES::WATER);
        EXPECT_FALSE(p->isPlayLava);
    }
}

TEST_F(LiquidTest, NewParticlesDoNotStartOnTopOfEarlierOnes) {
    Basin({0, -6}, 14, 12);  // the pile comes up under the spawn spot
    Transform& pool = Pool("water", {0, 0});
    controller->StartSequence(generator->InstaneLiqui(pool, STATES::WATER));
    float closest = 1e9f;
    for (int frame = 0; frame < 80; ++frame) {
        const int before = pool.childCount();
        engine.Step();
        // Only a frame that added a particle is measured. The newest is the last child, and it is
        // compared with the earlier ones at once, before the pile has time to push it around.
        if (pool.childCount() == before) continue;
        const Vector2 newest = pool.GetChild(pool.childCount() - 1)->position().xy();
        for (int i = 0; i + 1 < pool.childCount(); ++i) {
            closest = std::min(closest, Vector2::Distance(newest, pool.GetChild(i)->position().xy()));
        }
    }
    // Two radii is the distance at which particles just touch; the factor 0.95 allows 5 % of
    // overlap.
    EXPECT_GE(closest, 2 * kRadius * 0.95f);
}

// A drop is poured where nothing it would bump into stands: a wall takes the spot, a pin's
// ring (drawn, and struck by arrows only) does not. Three pools, far apart: the first drop of
// each, from its marker.
TEST_F(LiquidTest, ADropTakesASpotAPinsRingCoversButNotOneAWallTakes) {
    // Returns the first drop's offset from its marker rather than its position, so that pools
    // poured at different places can be compared directly.
    const auto firstDrop = [this](Vector2 marker) {
        Transform& pool = Pool("lava", marker);
        controller->StartSequence(generator->InstaneLiqui(pool, STATES::LAVA));
        for (int frame = 0; frame < 30 && pool.childCount() == 0; ++frame) engine.Step();
        EXPECT_GT(pool.childCount(), 0);
        // EXPECT_GT does not leave the lambda on failure, so the count is tested again before
        // child 0 is read.
        return pool.childCount() > 0 ? pool.GetChild(0)->position().xy() - marker : Vector2{};
    };
    // Has to come first: the ring and the wall are both placed at this offset from their own
    // markers, exactly where an unhindered drop would appear.
    const Vector2 open = firstDrop({-30, 10});

    const Vector2 ringed{0, 10}, walled{30, 10};
    PinSettings pin;
    pin.length = 10;
    pin.thickness = 1.2f;
    const Vector2 ring = ringed + open;
    pin.start = pin.target = {ring.x - 6.32f, ring.y, 0};  // its ring round that spot, its bar off to the left
    BuildNail(scene().CreateObject("pin"), pin);
    Wall("wall", walled + open, {1, 1});
    engine.Step();

    EXPECT_LT(Vector2::Distance(firstDrop(ringed), open), 0.05f) << "the ring takes no room";
    EXPECT_GT(Vector2::Distance(firstDrop(walled), open), 0.5f) << "the wall does";
}

TEST_F(LiquidTest, APoolSettlesInsideItsBasin) {
    Basin({0, -6}, 14, 12);
    Transform& pool = Pool("water", {0, 0});
    controller->StartSequence(generator->InstaneLiqui(pool, STATES::WATER));
    Simulate(5);
    for (const DynamicParticle* p : ParticlesOf(pool)) {
        // The limits follow from the basin: its floor is at y = -6 and its width of 14 puts the
        // walls at x = -7 and 7. The speed limit shows the particles have come to rest rather than
        // merely being inside at this moment.
        const Vector2 at = p->transform().position().xy();
        EXPECT_GT(at.y, -6);
        EXPECT_LT(std::fabs(at.x), 7);
        EXPECT_LT(p->GetComponent<Rigidbody2D>()->velocity().magnitude(), 1.0f);
    }
}

TEST_F(LiquidTest, AMissingTemplateIsReportedAndThePoolStaysEmpty) {
    Resources::Register(ParticleGenerator::kParticleTemplate, nullptr);
    Transform& pool = Pool("lava", {0, 0});
    controller->StartSequence(generator->InstaneLiqui(pool, STATES::LAVA));
    Simulate(0.5f);
    EXPECT_EQ(pool.childCount(), 0);
    EXPECT_NE(Log::LastLine().find("LiquidPhysics/DynamicParticleNew"), std::string::npos) << Log::LastLine();
    // Puts back the template replaced by null above, since that registration went through a static
    // call and not into this test's scene.
    RegisterLiquidTemplates();
}

// ---- the conversion -----------------------------------------------------------------------

// Two shafts, each with a lava pool held on a pin above a water pool in a basin.
class LiquidTwoShaftsTest : public LiquidTest {
protected:
    struct Shaft {
        Transform* lava;
        Transform* water;
        GameObject* pin;
    };
    // Each shaft is 8 wide, so the ones at x = -10 and 10 span -14 to -6 and 6 to 14 and cannot
    // mix their liquids. The pin is as wide as the shaft and closes it. A pool of 5 by 2 holds the
    // 10 particles counted in the test.
    Shaft MakeShaft(float x) {
        Basin({x, -10}, 8, 22);
        GameObject& pin = Wall("pin", {x, 0}, {8, 0.8f});
        pin.SetTag("Nail");
        return {&PackedPool("lava", STATES::LAVA, {x, 1.2f}, 5, 2), &PackedPool("water", STATES::WATER, {x, -9.3f}, 5, 2), &pin};
    }
};

TEST_F(LiquidTwoShaftsTest, TheFirstContactConvertsOnePairOfPoolsAndALaterOneOnlyBursts) {
    const Shaft a = MakeShaft(-10);
    const Shaft b = MakeShaft(10);
    Simulate(1);
    EXPECT_FALSE(generator->GetFlagSetState()) << "nothing touches while the pins hold";

    a.pin->SetActive(false);  // pulled
    Simulate(2.5f);
    EXPECT_EQ(controller->conversions, 1);
    EXPECT_EQ(CountIn(*a.lava, STATES::SMOKE), 10) << "the whole lava pool goes out";
    EXPECT_TRUE(ParticlesOf(*a.water).empty()) << "the whole water pool goes";
    EXPECT_EQ(CountIn(*b.lava, STATES::LAVA), 10);
    EXPECT_EQ(CountIn(*b.water, STATES::WATER), 10);

    b.pin->SetActive(false);
    bool burst = false;
    // A burst is looked for after each frame and remembered, because one that ends before the last
    // frame would be missed by a single check at the end.
    for (int frame = 0; frame < 150; ++frame) {
        engine.Step();
        burst = burst || AnyBursting(*b.lava);
    }
    EXPECT_TRUE(burst) << "the lava still bursts where it meets the water";
    // Nothing in this test pours a pool through InstaneLiqui, so the latch set by the first shaft
    // is never cleared and the second contact cannot reach the controller.
    EXPECT_EQ(controller->conversions, 1) << "the latch stays set until the next pool spawn";
    EXPECT_EQ(CountIn(*b.lava, STATES::LAVA), 10);
    EXPECT_EQ(CountIn(*b.water, STATES::WATER), 10);
}

TEST_F(LiquidTest, InModeNoneAConversionChangesNothingAndTheLatchStaysSet) {
    PlayerData::mode = PlayerData::MODE_GAME::NONE;
    controller->mode = PlayerData::MODE_GAME::NONE;  // even a controller claiming NONE is not asked
    Basin({0, -5}, 6, 4);
    Transform& water = PackedPool("water", STATES::WATER, {0, -4.3f}, 4, 1);
    Transform& lava = PackedPool("lava", STATES::LAVA, {0, 2}, 2, 1);
    Simulate(2);
    // The contact sets the latch even though no controller is asked, so the zero conversions below
    // do not come from the liquids having missed each other.
    EXPECT_TRUE(generator->GetFlagSetState());
    EXPECT_EQ(controller->conversions, 0);
    EXPECT_EQ(CountIn(lava, STATES::LAVA), 2);
    EXPECT_EQ(CountIn(water, STATES::WATER), 4);
}

TEST_F(LiquidTest, TheConversionGoesToTheControllerOfTheModeBeingPlayed) {
    controller->mode = PlayerData::MODE_GAME::GET_GOLD;
    auto& killEnemy = scene().CreateObject("KillEnenmy").AddComponent<TestLiquidController>();
    killEnemy.mode = PlayerData::MODE_GAME::KILL_ENEMY;
    PlayerData::mode = PlayerData::MODE_GAME::KILL_ENEMY;
    DynamicParticle& lava = Spawn(STATES::LAVA, {0, 0}, &Pool("lava", {0, 0}));
    DynamicParticle& water = Spawn(STATES::WATER, {3, 0}, &Pool("water", {3, 0}));
    // Runs the sequence directly on two particles 3 units apart, so the choice of controller is
    // tested without depending on a collision.
    lava.StartSequence(generator->SetStateParticleChange(lava.transform(), water.transform()));
    Simulate(1);
    EXPECT_EQ(controller->conversions, 0);
    EXPECT_EQ(killEnemy.conversions, 1);
}

// Adds sound, a toast and four separate pools to the liquid fixture. The first lava and water
// pools are the pair to convert; the other two show what a conversion leaves alone and whether
// lava remains.
class LiquidConversionTest : public LiquidTest {
protected:
    // The audio system is added in the initializer list so that it exists before the body creates
    // the sound objects.
    LiquidConversionTest() : audio(engine.AddSystem<AudioSystem>(AudioOptions{false})) {
        SoundAndMusic::AddTo(scene().CreateObject("SoundAndMusic"));
        GameObject& toast = scene().CreateObject("UIPopupComplete");
        popup = &toast.AddComponent<UIPopupComplete>();
        popup->label = &toast.AddComponent<Text>();
        // Starts hidden, so an active toast after a conversion means that the conversion showed
        // it.
        toast.SetActive(false);
        controller->popup = popup;
        auto& source = scene().CreateObject("sourceLava").AddComponent<AudioSource>();
        source.clip = std::make_shared<AudioClip>("lava", 1, std::vector<std::int16_t>(44100 * 4, 1000));
        // A looping source does not run out by itself, so a stopped one later means that the
        // conversion stopped it.
        source.loop = true;
        source.Play();
        controller->sourceLava = &source;
        lava = &PackedPool("lava", STATES::LAVA, {-5, 0}, 3, 2);
        water = &PackedPool("water", STATES::WATER, {5, 0}, 3, 2);
        otherLava = &PackedPool("other lava", STATES::LAVA, {-15, 0}, 2, 1);
        otherWater = &PackedPool("other water", STATES::WATER, {15, 0}, 2, 1);
    }
    // Calls the controller directly, past the generator and its latch, so a test can convert more
    // than once. One particle of each pool is passed, and the whole pool is expected to change.
    void Convert() { controller->LavaChangeToRock(*lava->GetChild(0), *water->GetChild(1)); }

    AudioSystem& audio;
    UIPopupComplete* popup = nullptr;
    Transform* lava = nullptr;
    Transform* water = nullptr;
    Transform* otherLava = nullptr;
    Transform* otherWater = nullptr;
};

TEST_F(LiquidConversionTest, TurnsTheLavaPoolToSmokeAndRemovesTheWaterPool) {
    Convert();
    engine.Step();
    // The 3 by 2 lava pool keeps its six particles as smoke. ASSERT stops here on a wrong count,
    // since the loop below would check nothing in an empty pool.
    ASSERT_EQ(ParticlesOf(*lava).size(), 6u);
    for (const DynamicParticle* p : ParticlesOf(*lava)) {
        EXPECT_EQ(p->currentState, STATES::SMOKE);
        EXPECT_FALSE(p->GetComponent<CircleCollider2D>()->enabled());
    }
    EXPECT_TRUE(ParticlesOf(*water).empty());
    EXPECT_EQ(CountIn(*otherLava, STATES::LAVA), 2) << "other pools are left alone";
    EXPECT_EQ(CountIn(*otherWater, STATES::WATER), 2);
}

// The conversion hisses; the lava loop stops only with the last lava: another pool still
// glowing keeps it going.
TEST_F(LiquidConversionTest, HissesAndStopsTheLavaLoopOnlyWhenNoLavaIsLeft) {
    struct Case {
        const char* name;
        bool otherPoolStillLava;
        bool loopGoesOn;
    };
    for (const Case c : {Case{"another pool left", true, true}, Case{"the last lava", false, false}}) {
        SCOPED_TRACE(c.name);
        controller->sourceLava->Play();
        // The previous case has turned this pool to smoke, so it is made lava again before the
        // next conversion.
        for (DynamicParticle* p : ParticlesOf(*lava)) p->SetState(STATES::LAVA);
        for (DynamicParticle* p : ParticlesOf(*otherLava)) p->SetState(c.otherPoolStillLava ? STATES::LAVA : STATES::SMOKE);
        // The play count runs on across the cases, so the hiss is checked as one more than before.
        const int hisses = audio.CountPlays("lava_hiss", PlayKind::OneShot);
        // Reads child 1 of the water pool again in the second case. The test above finds that pool
        // empty one step after a conversion, so no engine step may come between the cases.
        Convert();
        EXPECT_EQ(controller->sourceLava->isPlaying(), c.loopGoesOn);
        EXPECT_EQ(audio.CountPlays("lava_hiss", PlayKind::OneShot), hisses + 1);
    }
}

// The counter moves by one each conversion; the toast shows only on the one that reaches
// the target.
struct ToastCase {
    const char* name;
    int counterBefore;
    int target;
    bool toast;
};

class LiquidConversionToastTest : public LiquidConversionTest, public ::testing::WithParamInterface<ToastCase> {};

TEST_P(LiquidConversionToastTest, ShowsOnlyAtTheTarget) {
    const ToastCase& c = GetParam();
    PlayerData::number_lava_to_water_in_life = c.counterBefore;
    PlayerData::lava_to_water_in_life = c.target;
    Convert();
    // The counter goes up whether or not the toast shows, and also beyond the target.
    EXPECT_EQ(PlayerData::number_lava_to_water_in_life, c.counterBefore + 1);
    EXPECT_EQ(popup->gameObject().activeSelf(), c.toast);
    if (c.toast) {
        EXPECT_EQ(popup->label->text, "Make lava contact water " + std::to_string(c.target) + " times");
    }
}

// The toast depends on the counter being equal to the target after the increment: 4 becomes 5 and
// shows it, 2 becomes 3 and does not, and 5 becomes 6 and 7 becomes 8 are already past it. The
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Counters, LiquidConversionToastTest,
                         ::testing::Values(ToastCase{"ReachesTheTarget", 4, 5, true},
                                           ToastCase{"FirstEverAtTargetOne", 0, 1, true},
                                           ToastCase{"BelowTheTarget", 2, 5, false},
                                           ToastCase{"AlreadyAtTheTarget", 5, 5, false},
                                           ToastCase{"AboveAnUnclaimedTarget", 7, 5, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
