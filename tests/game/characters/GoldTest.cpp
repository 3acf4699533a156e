/*
 * Checks how a treasure chest reacts to the hero's touch, to lava and to being pushed. Contacts
 * reach it in two ways: most tests hand a made-up collision straight to its handler, while others
 * let real bodies fall on it or run into it through the physics. The outcome is read from the
 * animation on track 0, the opened and burnt flags, the active state of the flame and burnt
 * objects, the coins and the number of sounds played. Opening and burning both finish after a
 * delay, so the frame counts between a touch and its checks matter.
 */
#include "game/characters/Gold.hpp"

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

// The world, the audio and the ground come from LavaWorld; this class adds one chest and counts
// its lava reports.
class GoldTest : public LavaWorld {
protected:
    GoldTest() {
        // The template is kept in a member so that a test can make a fresh chest from it later.
        chestTemplate = MakeGoldPrefab();
        chest = Instantiate<Gold>(chestTemplate.get(), {0, -2.3f, 0});
        chest->OnCollisionToLava.Subscribe([this] { ++lavaContacts; });
    }

    // The rig is looked up on each call because a test may replace `chest`. The lookup also has to
    // work once the rig is inactive, as it is after the chest has burnt.
    SkeletonAnimation& Rig() { return *chest->transform().Find("Skeleton")->gameObject().GetComponent<SkeletonAnimation>(); }
    std::string Playing() { return Rig().state().GetCurrent(0)->animationName(); }

    // The position matters just to the lid test, where it tells the chest which side the hero is
    // on.
    void Touch(const char* name, const char* tag = "Untagged", Vector3 at = {}) {
        GameObject& thing = scene().CreateObject(name);
        thing.SetTag(tag);
        thing.transform().SetPosition(at);
        Collision hit;
        hit.gameObject = &thing;
        chest->OnCollisionEnter(hit);
    }
    void DropLava(int count) { LavaWorld::DropLava(count, {-2.5f, 3.0f}, 5); }

    std::shared_ptr<const Prefab> chestTemplate;
    Gold* chest = nullptr;
    int lavaContacts = 0;
};

TEST_F(GoldTest, TheTemplateIsNamedForTheHeroAndWaitsShutOnTheGround) {
    EXPECT_NE(chest->gameObject().name().find("GoldG"), std::string::npos);
    engine.RunFrames(30);
    EXPECT_EQ(Playing(), "hom cho");
    EXPECT_TRUE(Rig().state().GetCurrent(0)->loop);
    EXPECT_NEAR(chest->GetComponent<BoxCollider2D>()->bounds().min.y, -5, 0.1f) << "it rests on the ground";
    EXPECT_FALSE(chest->isOpened);
    EXPECT_FALSE(chest->fireAnimation->activeSelf());
    EXPECT_FALSE(chest->burntAnimation->activeSelf());
    EXPECT_FALSE(chest->particleGold->isPlaying());
}

TEST_F(GoldTest, TheHeroTouchingItTwiceOpensItOnce) {
    engine.RunFrames(5);
    Touch("Player");
    Touch("Player");
    EXPECT_TRUE(chest->isOpened);
    EXPECT_EQ(audio.CountPlays("chest_open", PlayKind::OneShot), 1);
    EXPECT_EQ(Playing(), "hom mo");
    // Opening has two stages: 34 frames are 0.57 s, just before the second one, and three more
    // make 0.62 s, just after it.
    engine.RunFrames(34);
    EXPECT_FALSE(chest->particleGold->isPlaying());
    engine.RunFrames(3);  // 0.6 s after the touch
    EXPECT_EQ(Playing(), "hom mo2");
    EXPECT_TRUE(chest->particleGold->isPlaying());
    EXPECT_EQ(audio.CountPlays("chest_open", PlayKind::OneShot), 1);
}

TEST_F(GoldTest, OnlyTheHeroOpensIt) {
    engine.RunFrames(5);
    // These names come close to "Player", by an added digit or a small letter, so the match has to
    // be exact.
    for (const char* name : {"Player2", "Enemy", "Princess", "player"}) Touch(name);
    Touch("Arrow", "Nail");
    Touch("Water", "DynamicParticleWater");
    EXPECT_FALSE(chest->isOpened);
    EXPECT_EQ(lavaContacts, 0);
    EXPECT_EQ(Playing(), "hom cho");
}

TEST_F(GoldTest, EveryLavaContactIsReportedAndTheChestBurnsForSevenTenthsOfASecond) {
    engine.RunFrames(10);
    DropLava(20);
    int frames = 0;
    // The moment of the first landing depends on the simulation, so the loop waits for it, up to
    // two seconds. The burnt picture must still be off at that point, since it replaces the live
    // chest later.
    while (lavaContacts == 0 && frames < 120) {
        engine.Step();
        ++frames;
    }
    ASSERT_GE(lavaContacts, 1);
    EXPECT_TRUE(chest->fireAnimation->activeSelf());
    EXPECT_FALSE(chest->burntAnimation->activeSelf());
    engine.RunFrames(60);
    EXPECT_GT(lavaContacts, 5) << "each particle that lands on it is a contact";
    EXPECT_TRUE(chest->burntAnimation->activeSelf());
    EXPECT_FALSE(Rig().gameObject().activeSelf()) << "the burnt chest stands in for the live one";
}

TEST_F(GoldTest, AnOpenedChestStillBurnsAndFlaresAgainAtALaterContact) {
    engine.RunFrames(5);
    Touch("Player");
    Touch("Lava", "DynamicParticleLava");
    EXPECT_EQ(lavaContacts, 1);
    EXPECT_TRUE(chest->fireAnimation->activeSelf());
    engine.RunFrames(43);  // 0.72 s
    EXPECT_FALSE(chest->fireAnimation->activeSelf());
    EXPECT_TRUE(chest->burntAnimation->activeSelf());

    // A later contact lights the flames again but must not bring back the unburnt look.
    Touch("Lava", "DynamicParticleLava");
    EXPECT_EQ(lavaContacts, 2);
    EXPECT_TRUE(chest->fireAnimation->activeSelf());
    EXPECT_TRUE(chest->burntAnimation->activeSelf());
}

TEST_F(GoldTest, TheLidOpensAwayFromTheHeroWhicheverSideHeComesFrom) {
    for (const float heroX : {-4.0f, 4.0f}) {
        SCOPED_TRACE(heroX < 0 ? "from the left" : "from the right");
        // The same chest serves both sides, so it is marked shut again for the second touch to
        // open it.
        chest->isOpened = false;
        engine.RunFrames(5);
        Touch("Player", "Untagged", {heroX, -2.3f, 0});
        engine.RunFrames(60);  // the lid is up
        ASSERT_EQ(Playing(), "hom mo2");
        const Bone* lid = Rig().skeleton().TryFindBone("lid");
        ASSERT_NE(lid, nullptr);
        const float chestX = chest->transform().position().x;
        // The sign points from the chest to the hero, so a product below zero means the far side.
        // With the hero on the left it is -1, and a lid 1 unit right of the chest gives 1 * -1 =
        // -1.
        const float towardsHero = heroX < chestX ? -1.0f : 1.0f;
        EXPECT_LT((Rig().BoneWorldPosition(*lid).x - chestX) * towardsHero, 0) << "hinged on the far side";
        EXPECT_LT(Rig().BoneWorldDirection(*lid).x * towardsHero, 0) << "and swung open away from him";
    }
}

// Lava and the hero's touch, in either order: a chest burnt first stays shut; one opened
// first stays open and burns all the same.
TEST_F(GoldTest, ABurntChestIsNotOpenedByTheHeroAnOpenedOneStillBurns) {
    struct Case {
        const char* name;
        bool lavaFirst;
        bool opens;
    };
    for (const Case c : {Case{"burnt, then touched", true, false}, Case{"opened, then burnt", false, true}}) {
        SCOPED_TRACE(c.name);
        Destroy(&chest->gameObject());
        // The new chest has no subscriber for its lava contacts, so this test relies on `isBurnt`
        // instead of the counter.
        chest = Instantiate<Gold>(chestTemplate.get(), {0, -2.3f, 0});
        engine.RunFrames(5);
        // The play count runs on across both cases, so each one compares with the count at its own
        // start.
        const int opened = audio.CountPlays("chest_open", PlayKind::OneShot);
        if (c.lavaFirst) Touch("Lava", "DynamicParticleLava");
        Touch("Player");
        if (!c.lavaFirst) Touch("Lava", "DynamicParticleLava");
        // 45 frames are 0.75 s, past both the 0.6 s until the coins and the 0.7 s of flames.
        engine.RunFrames(45);
        EXPECT_EQ(chest->isOpened, c.opens);
        EXPECT_TRUE(chest->isBurnt);
        EXPECT_EQ(audio.CountPlays("chest_open", PlayKind::OneShot), opened + (c.opens ? 1 : 0));
        EXPECT_EQ(chest->particleGold->isPlaying(), c.opens) << "coins only from an opened chest";
        EXPECT_TRUE(chest->burntAnimation->activeSelf());
    }
}

TEST_F(GoldTest, TheHeroRunningIntoItHardlyMovesIt) {
    engine.RunFrames(10);
    const float before = chest->transform().position().x;
    GameObject& hero = scene().CreateObject("hero-weight body");
    // The box is 10 high around y = 0, so it starts with its foot on the ground at -5. Its name is
    // not "Player", so the chest stays shut and just the push is measured.
    hero.transform().SetPosition({-5, 0, 0});
    hero.AddComponent<BoxCollider2D>().SetSize({3, 10});
    auto& body = hero.AddComponent<Rigidbody2D>();
    body.SetFreezeRotation(true);
    body.SetMass(2);
    body.SetVelocity({8, 0});
    engine.RunFrames(60);
    EXPECT_NEAR(chest->transform().position().x, before, 1.0f);
}

}  // namespace
