/*
 * Checks the princess by instantiating her template in the world that LavaWorld sets up and
 * reading back her rig, box, body and sounds. The fixture makes one princess for each test and
 * counts her death events in deaths. Lava reaches her as particles moved by the physics, while
 * harmless objects are handed straight to OnCollisionEnter. Time is counted in frames of a
 * sixtieth of a second, and tests that depend on her standing still run some frames first to let
 * her settle.
 */
#include "game/characters/StickmanPrincess.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/mechanics/DynamicParticle.hpp"
#include "game/mechanics/ParticleGenerator.hpp"
#include "game/templates/CharacterTemplates.hpp"
#include "game/characters/LavaWorld.hpp"

using namespace velmora;

namespace {

class StickmanPrincessTest : public LavaWorld {
protected:
    StickmanPrincessTest() {
        // Where the level controller puts her: standing on the ground, scaled by 3.
        princessTemplate = MakePrincessPrefab();
        // Her box is 9.6 tall and the ground is at -5, so a centre at -5 + 4.8 = -0.2 has her
        // standing from the start.
        princess = Instantiate<StickmanPrincess>(princessTemplate.get(), {0, -0.2f, 0});
        princess->OnPrincessDie.Subscribe([this] { ++deaths; });
    }

    SkeletonAnimation& Rig() { return *princess->gameObject().GetComponentInChildren<SkeletonAnimation>(); }
    GameObject& Fire() { return princess->fireAnimation->gameObject(); }
    void DropLava(int count) { LavaWorld::DropLava(count, {-1.2f, 7.0f}, 3); }

    // Held as a member so that the template lives as long as the test that uses the princess made
    // from it.
    std::shared_ptr<const Prefab> princessTemplate;
    StickmanPrincess* princess = nullptr;
    int deaths = 0;
};

TEST_F(StickmanPrincessTest, TheTemplateIsNamedForThePathFindingAndStandsAsTallAsTheHero) {
    EXPECT_NE(princess->gameObject().name().find("Princess"), std::string::npos);
    engine.RunFrames(30);
    // bounds() is in world units, so the template's scale is already contained in the 9.6.
    const Bounds box = princess->GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(box.size.y, 9.6f, 0.1f);
    EXPECT_NEAR(box.min.y, -5, 0.1f) << "she stands on the ground";
    EXPECT_FALSE(Fire().activeSelf());
    EXPECT_EQ(Rig().state().GetCurrent(0)->animationName(), "idle");
}

struct AnimationCase {
    State_Anim_Princess state;
    const char* animation;
    bool loop;
};

class StickmanPrincessAnimationTest : public StickmanPrincessTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(StickmanPrincessAnimationTest, PlaysItsAnimationOnTrackZero) {
    const AnimationCase& c = GetParam();
    // LOSE goes first to give track 0 a known animation. The NONE row relies on it: it expects
    // "loser" to be still playing after a call that changes nothing.
    princess->SetAnimation(State_Anim_Princess::LOSE);
    princess->SetAnimation(c.state);
    const TrackEntry* entry = Rig().state().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animationName(), c.animation);
    EXPECT_EQ(entry->loop, c.loop);
}

// The state's number is added to the test name because LOSE and NONE both expect "loser", and
// GoogleTest requires the names within a suite to be unique.
INSTANTIATE_TEST_SUITE_P(States, StickmanPrincessAnimationTest,
                         ::testing::Values(AnimationCase{State_Anim_Princess::DIE, "die", false},
                                           AnimationCase{State_Anim_Princess::IDLE, "idle", true},
                                           AnimationCase{State_Anim_Princess::WIN, "win", true},
                                           AnimationCase{State_Anim_Princess::LOSE, "loser", true},
                                           AnimationCase{State_Anim_Princess::NONE, "loser", true}),  // NONE changes nothing
                         [](const auto& info) { return std::string(info.param.animation) + std::to_string(static_cast<int>(info.param.state)); });

TEST_F(StickmanPrincessTest, DiesOnceHoweverManyLavaParticlesReachHer) {
    engine.RunFrames(10);
    // Nine particles give her several chances to die again. A static body and a disabled collider
    // are the state she must be left in after the first one.
    DropLava(9);
    engine.RunFrames(60);

    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(princess->isAlive);
    EXPECT_EQ(audio.CountPlays("cry", PlayKind::OneShot), 1);
    EXPECT_EQ(princess->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
    EXPECT_FALSE(princess->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_EQ(Rig().state().GetCurrent(0)->animationName(), "idle") << "the controller plays her death, not she";
}

TEST_F(StickmanPrincessTest, BurnsForSevenTenthsOfASecondAndStaysCharred) {
    engine.RunFrames(10);
    DropLava(1);
    const Color before = Rig().skeleton().FindSlot("head")->color;
    int frames = 0;
    // Stops on the frame of her death, so the burning time below is measured from there. The limit
    // of 120 frames turns lava that misses her into a failed assertion instead of an endless loop.
    while (deaths == 0 && frames < 120) {
        engine.Step();
        ++frames;
    }
    ASSERT_EQ(deaths, 1);
    EXPECT_TRUE(Fire().activeSelf());
    EXPECT_EQ(Rig().skeleton().skinName(), "burnt");
    const Color charred = Rig().skeleton().FindSlot("head")->color;
    EXPECT_NE(charred.r, before.r) << "the burnt skin shows at once";

    engine.RunFrames(36);  // 0.6 s
    EXPECT_TRUE(Fire().activeSelf());
    // 36 + 9 = 45 frames are 0.75 s, so the two checks enclose the 0.7 s at which the fire goes
    // out.
    engine.RunFrames(9);
    EXPECT_FALSE(Fire().activeSelf());
    EXPECT_EQ(Rig().skeleton().skinName(), "burnt");
}

TEST_F(StickmanPrincessTest, WaterAndOtherThingsDoNotHurtHer) {
    engine.RunFrames(10);
    for (const char* tag : {"DynamicParticleWater", "DynamicParticleRock", "Nail", "Untagged"}) {
        GameObject& thing = scene().CreateObject(tag);
        thing.SetTag(tag);
        // Only gameObject is filled in, so the tag is what tells these objects apart. Without the
        // physics there is no doubt that each contact reached her.
        Collision hit;
        hit.gameObject = &thing;
        princess->OnCollisionEnter(hit);
    }
    EXPECT_TRUE(princess->isAlive);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(princess->GetComponent<BoxCollider2D>()->enabled());
}

// The hero runs up to her and stops at the meeting: he must not knock her across the level.
TEST_F(StickmanPrincessTest, TheHeroRunningIntoHerHardlyMovesHer) {
    engine.RunFrames(10);
    const float before = princess->transform().position().x;
    GameObject& hero = scene().CreateObject("hero-weight body");
    hero.transform().SetPosition({-4, -0.2f, 0});
    hero.AddComponent<BoxCollider2D>().SetSize({1.5f, 9.6f});
    auto& body = hero.AddComponent<Rigidbody2D>();
    body.SetFreezeRotation(true);
    body.SetMass(2);
    // At 8 units per second the body would travel 8 units in the 60 frames if nothing stood in its
    // way. It starts 4 units from her, so the collision falls well within the run.
    body.SetVelocity({8, 0});
    engine.RunFrames(60);
    EXPECT_NEAR(princess->transform().position().x, before, 0.5f);
}

}  // namespace
