// The treasure-chest controller in its real scene, on small fixture levels: the set-off at
// the last blocking pin or after the fall wait, the chest that lands on the hero, lava on the
// chest, the win that nothing undoes, the out-of-arrows loss, and the counters of a win.
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "engine/path/DestinationSetter.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Gold.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/GetGold.hpp"
#include "game/level/LevelSceneFixture.hpp"
#include "game/scenes/GetGoldScene.hpp"
#include "game/shooting/DragScreen.hpp"

namespace velmora {
namespace {

// Runs the get-gold controller in the scene that BuildGetGoldScene sets up. Tests open their level
// through Play, and walk stays null until then.
class GetGoldTest : public LevelSceneTest<GetGold> {
protected:
    GetGoldTest() : LevelSceneTest(PlayerData::MODE_GAME::GET_GOLD, kGetGoldScene, kGetGoldSceneIndex, BuildGetGoldScene) {}

    // A failed ASSERT inside Open returns from Open alone, so the failure is checked here before
    // mode is followed. The hero's path component is then kept in walk for the helpers below.
    void Play(const char* fixture, int outfit = 0) {
        Open(fixture, outfit);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(mode->g);
        walk = mode->s->GetComponent<StickmanFindPath>();
        ASSERT_NE(walk, nullptr);
    }

    // Brings the hero to the chest without the walk. The time is set before the event is raised,
    // because the win is judged by the play time at that moment.
    void MeetAt(float playTime) {
        mode->time_play = playTime;
        walk->OnStickmanMeet.Raise();
    }

    // All three must hold: the start flag, a destination component and a target in it. A hero
    // stopped by the end of the level has lost his target, so this turns false again.
    bool Walking() const { return walk->isStartMoving && mode->s->pathDestination && mode->s->pathDestination->target; }

    StickmanFindPath* walk = nullptr;
};

TEST_F(GetGoldTest, StartShowsTheArrowsAndMarksTheMode) {
    Play("gg_two_gates_wait.json", 1);  // outfit 1 brings one bonus arrow
    EXPECT_EQ(PlayerData::mode, PlayerData::MODE_GAME::GET_GOLD);
    EXPECT_EQ(PlayerData::mode2, 1);
    EXPECT_EQ(PlayerData::mode1, 0);
    // The total counts the bonus arrow: 3 from the level and 1 from the outfit make 4.
    EXPECT_EQ(mode->number_arrow_total_in_map->text, "4");
    EXPECT_EQ(mode->number_arrow_have_in_map->text, "3");
    EXPECT_EQ(mode->number_arrow_bonus_in_map->text, "+ 1");
    EXPECT_TRUE(mode->isWaitGold);
    EXPECT_FLOAT_EQ(mode->time, 2);
    EXPECT_NE(mode->goldInstance->name().find("GoldG"), std::string::npos);
}

TEST_F(GetGoldTest, WithoutAFallWaitTheHeroSetsOffInTheFrameOfTheLastPin) {
    Play("gg_one_gate.json");
    // Turned away from the chest, so the turn is seen.
    mode->s->transform().SetLocalScale({-1, 1, 1});
    ASSERT_FALSE(Walking());
    Strike(Pin("gate"));
    EXPECT_TRUE(Walking());
    EXPECT_EQ(mode->s->pathDestination->target.get(), &mode->goldInstance->transform());
    EXPECT_FLOAT_EQ(mode->s->transform().localScale().x, 1);
    // Without a fall wait, shooting is switched off in the frame he sets off.
    EXPECT_FALSE(mode->dragScreen->isDrag);
    Seconds(8);
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Win);
    EXPECT_EQ(mode->levelOutcome().reason, "chest");
    EXPECT_TRUE(mode->g->isOpened);
}

TEST_F(GetGoldTest, TheFallWaitCountsOnlyFromTheLastBlockingPin) {
    Play("gg_two_gates_wait.json");
    // The level's wait is 2 s, so a countdown started with the level would have sent him by now.
    Seconds(3);  // longer than the wait, with no pin struck
    EXPECT_FALSE(Walking());
    Strike(Pin("first"));
    Seconds(3);
    EXPECT_FALSE(Walking());
    EXPECT_FALSE(mode->isStartFindGold);

    Strike(Pin("second"));
    EXPECT_TRUE(mode->isStartFindGold);
    EXPECT_FALSE(Walking());
    // 1.9 s and then 0.2 s more stand on either side of the 2 s wait: still at 1.9, walking at
    // 2.1.
    Seconds(1.9f);
    EXPECT_FALSE(Walking());
    EXPECT_TRUE(mode->dragScreen->isDrag);  // the player may still shoot while the hero waits
    Seconds(0.2f);
    EXPECT_TRUE(Walking());
    EXPECT_FALSE(mode->isWaitGold);
}

TEST_F(GetGoldTest, AWaitOfNoTimeStillWaitsForTheBlockingPins) {
    Play("gg_two_gates_wait.json");
    mode->time = 0;  // the loader refuses it in a file; a controller must not run on it either
    Seconds(1);
    EXPECT_FALSE(Walking());
    Strike(Pin("first"));
    Strike(Pin("second"));
    // With both pins struck and no time to wait, two frames are enough to set him off.
    Frames(2);
    EXPECT_TRUE(Walking());
}

TEST_F(GetGoldTest, TheEndOfTheLevelStopsTheFallWait) {
    Play("gg_two_gates_wait.json");
    Strike(Pin("first"));
    Strike(Pin("second"));
    Seconds(1);
    mode->g->OnCollisionToLava.Raise();  // the chest burns during the wait
    EXPECT_EQ(mode->levelOutcome().reason, "chest_burnt");
    // One second of the wait had passed when the chest burned. Three more go well past its end at
    // 2 s, so a countdown left running would show as a walking hero.
    Seconds(3);
    EXPECT_FALSE(Walking());
    EXPECT_FALSE(mode->g->isOpened);
    EXPECT_TRUE(mode->lose_game->activeSelf());
    EXPECT_EQ(PlayerData::number_open_gold_in_life, 0);
}

TEST_F(GetGoldTest, LavaOnTheChestWhileTheHeroWalksStopsHimAndLosesOnce) {
    Play("gg_one_gate.json");
    Strike(Pin("gate"));
    Seconds(0.5f);
    ASSERT_TRUE(Walking());
    // Repeated contacts stand for lava that keeps touching the chest. The first one ends the level
    // and the rest must find no listener, which the empty event below confirms.
    for (int contact = 0; contact < 20; ++contact) mode->g->OnCollisionToLava.Raise();
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Lose);
    EXPECT_EQ(mode->levelOutcome().reason, "chest_burnt");
    EXPECT_FALSE(mode->s->pathDestination->target);
    EXPECT_TRUE(mode->g->OnCollisionToLava.empty());

    walk->OnStickmanMeet.Raise();  // a late arrival changes nothing
    // By 3.2 s the lose screen is up, so both screens can be checked after the late arrival.
    Seconds(3.2f);
    EXPECT_EQ(mode->levelOutcome().reason, "chest_burnt");
    EXPECT_TRUE(mode->lose_game->activeSelf());
    EXPECT_FALSE(mode->win_game->activeSelf());
    EXPECT_EQ(PlayerData::number_open_gold_in_life, 0);
}

TEST_F(GetGoldTest, OnceTheChestIsReachedNothingLosesTheLevel) {
    Play("gg_one_gate.json");
    // The win comes first, then three things that would each lose an open level: the hero's death,
    // lava on the chest and the landing of a last arrow.
    MeetAt(39);
    walk->OnStickmanDie.Raise();
    mode->g->OnCollisionToLava.Raise();
    mode->StickmanFireArrow(false, true);
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Win);

    // The win screen is due 3.8 s after the win. It is still hidden at 3.7 s and shown at 3.9 s,
    // with one more lava contact in between to try the last moment before it appears.
    Seconds(3.7f);  // the lid, then the cheer, then the screen: 0.8 s + 3 s
    EXPECT_FALSE(mode->win_game->activeSelf());
    mode->g->OnCollisionToLava.Raise();
    Seconds(0.2f);
    EXPECT_TRUE(mode->win_game->activeSelf());
    EXPECT_FALSE(mode->lose_game->activeSelf());
    EXPECT_EQ(mode->levelOutcome().reason, "chest");
    EXPECT_TRUE(PlayerData::complete_level_40s);  // won at 39 s, shown at 42.8 s
}

TEST_F(GetGoldTest, LavaReachingTheHeroAfterTheChestNeitherKillsHimNorCountsADeath) {
    Play("gg_one_gate.json");
    MeetAt(12);
    GameObject& lava = engine->scenes().GetActiveScene().CreateObject("lava particle");
    lava.SetTag("DynamicParticleLava");
    Collision touch;
    // The contact is built by hand: gameObject is the lava that touches him and otherCollider is
    // his own box. It goes straight to the handler, so no physics step is needed.
    touch.gameObject = &lava;
    touch.otherCollider = mode->s->GetComponent<BoxCollider2D>();
    walk->OnCollisionEnter(touch);
    EXPECT_EQ(PlayerData::number_death_lava_in_life, 0);
    EXPECT_TRUE(mode->s->GetComponent<BoxCollider2D>()->enabled()) << "his body is not switched off as in a death";
    // Four seconds pass the 3.8 s delay, so the win screen must be up despite the lava.
    Seconds(4);
    EXPECT_TRUE(mode->win_game->activeSelf());
    EXPECT_EQ(mode->levelOutcome().reason, "chest");
}

TEST_F(GetGoldTest, AWinCountsOneChestAndOneGetGoldLevel) {
    Play("gg_one_gate.json");
    MeetAt(12);
    // A second arrival must not count again; the counters below stay at 1.
    walk->OnStickmanMeet.Raise();
    EXPECT_EQ(PlayerData::number_open_gold_in_life, 1);
    EXPECT_EQ(PlayerData::number_win_five_game_in_life, 1);
    EXPECT_EQ(static_cast<int>(PlayerData::complete_3_level_get_gold), 1);
    EXPECT_EQ(static_cast<int>(PlayerData::complete_5_game), 1);
    EXPECT_EQ(static_cast<int>(PlayerData::complete_15_level), 1);
    // The counters of the other two modes must not move with a get-gold win.
    EXPECT_EQ(static_cast<int>(PlayerData::complete_3_level_save_people), 0);
    EXPECT_EQ(static_cast<int>(PlayerData::complete_3_level_kill_enemy), 0);
    EXPECT_EQ(PlayerData::number_save_princess_in_life, 0);
    // This holds although no arrow was shot in this level.
    EXPECT_TRUE(PlayerData::all_arrow_to_nail);
}

TEST_F(GetGoldTest, AChestFallingOntoTheHeroIsReachedBeforeItComesToRest) {
    Play("gg_chest_overhead.json");
    Strike(Pin("shelf"));
    auto* chestBody = mode->goldInstance->GetComponent<Rigidbody2D>();
    ASSERT_NE(chestBody, nullptr);
    float speedAtWin = 0;  // as it came down in the frame it touched him
    // The loop ends with the level, or after 120 frames if the chest never reaches him, so a
    // failure cannot hang the test.
    for (int frame = 0; frame < 120 && !mode->levelOutcome().ended(); ++frame) {
        // Read before the frame runs. When the loop ends, the value is the speed the chest had
        // going into the winning frame, not what the contact left of it.
        speedAtWin = chestBody->velocity().magnitude();
        Frames(1);
    }
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Win);
    EXPECT_EQ(mode->levelOutcome().reason, "chest");
    EXPECT_LT(mode->levelOutcome().time, 3);  // long before the fall wait would have sent him
    // A chest already at rest would show a speed near 0, so this tells a win in mid-fall from one
    // after landing.
    EXPECT_GT(speedAtWin, 5);
}

TEST_F(GetGoldTest, RunningOutOfArrowsWithTheChestShutLoses) {
    Play("gg_one_gate.json");
    Shoot(-30, 150);  // the only arrow, into the ground
    Seconds(1);
    ASSERT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Lose);
    EXPECT_EQ(mode->levelOutcome().reason, "arrows");
    EXPECT_FALSE(mode->g->isOpened);
    EXPECT_FALSE(mode->dragScreen->isDrag);
    // Together with the second above this makes 3.5 s, enough for the lose screen to appear.
    Seconds(2.5f);
    EXPECT_TRUE(mode->lose_game->activeSelf());
}

// The chest burns on its shelf over the hero; the shelf is then shot away and the chest
// lands on him: it stays shut and the level stays lost.
TEST_F(GetGoldTest, ABurntChestFallingOntoTheHeroStaysShutAndTheLevelLost) {
    Play("gg_chest_overhead.json");
    Frames(30);  // at rest on its shelf
    GameObject& lava = engine->scenes().GetActiveScene().CreateObject("lava particle");
    lava.SetTag("DynamicParticleLava");
    Collision touch;
    touch.gameObject = &lava;
    mode->g->OnCollisionEnter(touch);
    ASSERT_EQ(mode->levelOutcome().reason, "chest_burnt");
    Strike(Pin("shelf"));
    const Vector3 shelved = mode->goldInstance->transform().position();
    Seconds(4);
    EXPECT_LT(mode->goldInstance->transform().position().y, shelved.y - 10) << "it fell onto the hero";
    EXPECT_FALSE(mode->g->isOpened);
    EXPECT_FALSE(mode->g->particleGold->isPlaying());
    EXPECT_EQ(PlayerData::number_open_gold_in_life, 0);
    EXPECT_TRUE(mode->lose_game->activeSelf());
    EXPECT_FALSE(mode->win_game->activeSelf());
}

// A layout without blocking pins (the chest must fall onto the hero) is lost by running out
// of arrows too: once the last arrow has landed and what it set falling has had its 5 s.
TEST_F(GetGoldTest, WithoutBlockingPinsTheLastArrowLosesAfterItsGraceUnlessTheChestReachesHim) {
    struct Case {
        const char* name;
        float angle, length;
        LevelOutcome::Kind kind;
        const char* reason;
    };
    for (const Case c : {Case{"into the ground", -30, 150, LevelOutcome::Kind::Lose, "arrows"},
                         Case{"up into the shelf over him", 90, 150, LevelOutcome::Kind::Win, "chest"}}) {
        SCOPED_TRACE(c.name);
        engine.reset();  // a fresh level each time
        Play("gg_no_blocking_pins.json");
        ASSERT_EQ(mode->total_arrow_in_map, 1);
        Shoot(c.angle, c.length);
        Seconds(1);
        EXPECT_EQ(mode->total_arrow_in_map, 0);
        if (c.kind == LevelOutcome::Kind::Lose) {
            EXPECT_FALSE(mode->levelOutcome().ended()) << "something that last arrow set loose may still win it";
            Seconds(3.5f);
            EXPECT_FALSE(mode->levelOutcome().ended()) << "4.5 s after the shot";
        }
        Seconds(1);
        ASSERT_TRUE(mode->levelOutcome().ended());
        EXPECT_EQ(mode->levelOutcome().kind, c.kind);
        EXPECT_EQ(mode->levelOutcome().reason, c.reason);
        Seconds(4);  // past the grace and the result screen
        EXPECT_EQ(mode->levelOutcome().reason, c.reason) << "one ending";
        EXPECT_EQ(mode->win_game->activeSelf(), c.kind == LevelOutcome::Kind::Win);
        EXPECT_EQ(mode->lose_game->activeSelf(), c.kind == LevelOutcome::Kind::Lose);
    }
}

TEST_F(GetGoldTest, ALavaDeathOfTheHeroLosesByLava) {
    Play("gg_one_gate.json");
    walk->OnStickmanDie.Raise();
    // The first ending stands: reaching the chest after the death must not turn the loss into a
    // win.
    walk->OnStickmanMeet.Raise();
    EXPECT_EQ(mode->levelOutcome().reason, "lava");
    EXPECT_FALSE(mode->s->IsAlive);
    Seconds(3.2f);
    EXPECT_TRUE(mode->lose_game->activeSelf());
    EXPECT_FALSE(mode->win_game->activeSelf());
}

}  // namespace
}  // namespace velmora
