// The kill-enemy controller in its real scene, on a small fixture level: the spawn of the
// monsters and bombs, the out-of-arrows grace, the ways the level ends and that it ends once.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Bomb.hpp"
#include "game/characters/Enemy.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/KillEnenmy.hpp"
#include "game/level/LevelSceneFixture.hpp"
#include "game/scenes/KillEnemyScene.hpp"
#include "game/shooting/Arrow.hpp"
#include "game/shooting/DragScreen.hpp"
#include "game/templates/LevelTemplates.hpp"

namespace velmora {
namespace {

// Runs the kill-enemy controller in its own scene. Physics contacts are mostly replaced by
// collisions handed straight to the monsters, so a test decides in which order things happen.
class KillEnenmyTest : public LevelSceneTest<KillEnenmy> {
protected:
    KillEnenmyTest() : LevelSceneTest(PlayerData::MODE_GAME::KILL_ENEMY, kKillEnemyScene, kKillEnemySceneIndex, BuildKillEnemyScene) {}

    // The seed goes to Open and decides the random draws of the level. The helpers and tests index
    // two monsters without a check of their own, so a fixture with another number fails here.
    void Play(const char* fixture, std::uint64_t seed = 1) {
        Open(fixture, 0, seed);
        ASSERT_EQ(mode->list_enemy.size(), 2u);
    }

    // The index is not checked; 0 and 1 are the valid ones once Play has passed. The order is that
    // of the markers in the level file.
    Enemy& Monster(int index) { return *mode->list_enemy[static_cast<std::size_t>(index)]; }

    // Something tagged `tag` (or named `name`) touches the monster, as a contact would.
    void Touch(Enemy& monster, const char* tag, const char* name = "thing") {
        // A new object is made for each touch and stays in the scene. The collision carries that
        // object alone, with no collider filled in, and reaches the handler at once without a
        // physics step.
        GameObject& thing = engine->scenes().GetActiveScene().CreateObject(name);
        thing.SetTag(tag);
        Collision hit;
        hit.gameObject = &thing;
        monster.OnCollisionEnter(hit);
    }
    // This tag kills a monster, which makes it the shortest way to a death in the tests below.
    void BurnInLava(Enemy& monster) { Touch(monster, "DynamicParticleLava"); }

    // The last counted arrow has landed: the grace starts.
    void LastArrowLands() {
        // Firing takes the arrow off the count, and landing is reported second. The check between
        // them needs a level with one arrow: with more, the count would not be 0 and the grace
        // would not be due.
        mode->StickmanFireOneArow();
        ASSERT_EQ(mode->total_arrow_in_map, 0);
        mode->StickmanFireArrow(false, true);
    }

};

TEST_F(KillEnenmyTest, StartSpawnsTheMonstersInMarkerOrderAndTheBombsWhereverTheirMarkersStand) {
    Play("ke_two_pens.json");
    EXPECT_EQ(PlayerData::mode, PlayerData::MODE_GAME::KILL_ENEMY);
    EXPECT_EQ(PlayerData::mode3, 1);
    EXPECT_EQ(mode->number_arrow_total_in_map->text, "1");
    EXPECT_EQ(mode->s->gameObject().name(), "Player");
    // The first marker stands at x = 5 and the second at x = 36, so the order shows in the
    // positions.
    EXPECT_LT(Monster(0).transform().position().x, Monster(1).transform().position().x);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(Monster(i).gameObject().name().find("Enemy"), std::string::npos);
        // The sign of the scale carries the random facing, so the size is compared without it.
        EXPECT_FLOAT_EQ(std::abs(Monster(i).transform().localScale().x), Enemy::kScale);
    }
    const auto bombs = Scene::FindObjectsOfType<Bomb>();
    ASSERT_EQ(bombs.size(), 1u) << "a bomb marker at x = 0 is not skipped";
    EXPECT_NEAR(bombs[0]->transform().position().x, 0, 0.01f);
}

// The facing is drawn per monster: five draws of eight face left. Over many seeds both ways turn up.
TEST_F(KillEnenmyTest, EachMonsterFacesAWayDrawnAtRandom) {
    int left = 0, right = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Play("ke_two_pens.json", seed);
        // A positive scale counts as facing left. Eight levels of two monsters give 16 draws; with
        // five chances in eight for left, all 16 falling that way would be rarer than one in a
        // thousand.
        for (int i = 0; i < 2; ++i) (Monster(i).transform().localScale().x > 0 ? left : right) += 1;
        // The engine of this round goes before the next Play opens the level with another seed.
        engine.reset();
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

// One moment for the last monster's death and the ending it must lead to. The moment is compared
// with the grace of five seconds.
struct GraceCase {
    float lastDeathAt;  // seconds after the last arrow landed
    LevelOutcome::Kind kind;
    const char* reason;
};

// Adds the case parameter to the same fixture, so the helpers above work unchanged.
class KillEnenmyGraceTest : public KillEnenmyTest, public testing::WithParamInterface<GraceCase> {};

TEST_P(KillEnenmyGraceTest, TheLastMonsterMustDieWithinFiveSecondsOfTheLastArrow) {
    const GraceCase& c = GetParam();
    Play("ke_two_pens.json");
    // One monster dies before the arrow lands, so the second death alone decides the level.
    BurnInLava(Monster(0));
    LastArrowLands();
    EXPECT_TRUE(mode->isOverArrowInGame);
    EXPECT_FALSE(mode->dragScreen->isDrag);
    Seconds(c.lastDeathAt);
    // In the 5.1 s case the level is already lost and the second monster is left alive. In the
    // others its death is the win.
    if (!mode->levelOutcome().ended()) BurnInLava(Monster(1));
    // Long enough to outlast the rest of the grace in all cases, so a late second ending would
    // show.
    Seconds(6);
    EXPECT_EQ(mode->levelOutcome().kind, c.kind);
    EXPECT_EQ(mode->levelOutcome().reason, c.reason);
    // The daily counter moves on a win and stays at 0 on a loss.
    EXPECT_EQ(static_cast<int>(PlayerData::complete_3_level_kill_enemy), c.kind == LevelOutcome::Kind::Win ? 1 : 0);
}

// 4.9 and 5.1 stand close on either side of the five seconds; 2.0 is a death well inside them.
INSTANTIATE_TEST_SUITE_P(Cases, KillEnenmyGraceTest,
                         testing::Values(GraceCase{2.0f, LevelOutcome::Kind::Win, "kill"},
                                         GraceCase{4.9f, LevelOutcome::Kind::Win, "kill"},
                                         GraceCase{5.1f, LevelOutcome::Kind::Lose, "arrows"}));

// A last arrow lost off the play field through a corner of the bounds counts as landed: the
// grace starts, and 5 s later the level is lost with the monsters alive.
TEST_F(KillEnenmyTest, ALastArrowLostOffThePlayFieldStartsTheGrace) {
    Play("ke_two_pens.json");
    Shoot(110, 250);
    float graceFrom = -1;
    // Runs frame by frame until the level ends. The frame limit keeps a lost arrow that is never
    // reported from hanging the test.
    for (int frame = 0; frame < 12 * 60 && !mode->levelOutcome().ended(); ++frame) {
        Frames(1);
        // Keeps the first frame in which the flag is seen; the negative start value means not seen
        // yet.
        if (graceFrom < 0 && mode->isOverArrowInGame) graceFrom = mode->time_play;
    }
    ASSERT_GE(graceFrom, 0) << "the lost arrow never started the grace";
    EXPECT_TRUE(Scene::FindObjectsOfType<Arrow>().empty()) << "the arrow is gone";
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Lose);
    EXPECT_EQ(mode->levelOutcome().reason, "arrows");
    // The start is read after a frame has run, so it can be slightly late. The tolerance of 0.05 s
    // allows for that.
    EXPECT_NEAR(mode->levelOutcome().time - graceFrom, KillEnenmy::kOverArrowGrace, 0.05f);
    // The arrow hit no pin, so the mark for a level without a wasted arrow is lost.
    EXPECT_FALSE(mode->isFullArrowToNail);
}

TEST_F(KillEnenmyTest, AWinDuringTheGraceIsNotEndedAgainWhenTheFiveSecondsAreOver) {
    Play("ke_two_pens.json");
    LastArrowLands();
    // Two seconds here and four after the win make six, so the moment at which the grace would
    // have run out lies inside the test.
    Seconds(2);
    BurnInLava(Monster(0));
    BurnInLava(Monster(1));
    ASSERT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Win);
    EXPECT_FALSE(mode->isOverArrowInGame);
    Seconds(4);
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Win);
    EXPECT_TRUE(mode->win_game->activeSelf());
    EXPECT_FALSE(mode->lose_game->activeSelf());
}

TEST_F(KillEnenmyTest, TwoMonstersDyingInOneFrameEndTheLevelOnce) {
    Play("ke_two_pens.json");
    // No frame runs between the two deaths, and their causes differ. The first leaves one monster
    // alive and ends nothing; the second wins. Both count as kills, while the level counters move
    // by one.
    BurnInLava(Monster(0));
    Touch(Monster(1), "Bomb");
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Win);
    EXPECT_EQ(static_cast<int>(PlayerData::kill_2_enemy), 2);
    EXPECT_EQ(PlayerData::number_kill_enemy_in_life, 2);
    EXPECT_EQ(static_cast<int>(PlayerData::complete_3_level_kill_enemy), 1);
    EXPECT_EQ(static_cast<int>(PlayerData::complete_5_game), 1);
    EXPECT_EQ(PlayerData::number_win_five_game_in_life, 1);
    Seconds(3.1f);
    EXPECT_TRUE(mode->win_game->activeSelf());
}

TEST_F(KillEnenmyTest, AfterTheWinLavaOnTheHeroKillsNothing) {
    Play("ke_two_pens.json");
    BurnInLava(Monster(0));
    BurnInLava(Monster(1));
    ASSERT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Win);
    auto* path = mode->s->GetComponent<StickmanFindPath>();
    GameObject& lava = engine->scenes().GetActiveScene().CreateObject("lava");
    lava.SetTag("DynamicParticleLava");
    Collision hit;
    hit.gameObject = &lava;
    // The hero's own body collider is filled in, so the contact looks like one with his body. The
    // tag alone would leave open which part of him was touched.
    hit.otherCollider = path->bodyCollider.get();
    path->OnCollisionEnter(hit);
    EXPECT_EQ(PlayerData::number_death_lava_in_life, 0);
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Win);
}

TEST_F(KillEnenmyTest, LavaOnTheHeroWhileTheGraceRunsLosesByLavaOnce) {
    Play("ke_two_pens.json");
    LastArrowLands();
    Seconds(1);
    mode->s->GetComponent<StickmanFindPath>()->OnStickmanDie.Raise();
    ASSERT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Lose);
    EXPECT_EQ(mode->levelOutcome().reason, "lava");
    EXPECT_FALSE(mode->isOverArrowInGame) << "the countdown stops with the ending";
    EXPECT_FALSE(mode->s->IsAlive);
    // One second before the death and six after it go past the five of the grace. The reason must
    // still be lava, not arrows.
    Seconds(6);
    EXPECT_EQ(mode->levelOutcome().reason, "lava");
    EXPECT_TRUE(mode->lose_game->activeSelf());
}

TEST_F(KillEnenmyTest, ABombCatchingTheHeroLoses) {
    Play("ke_two_pens.json");
    mode->s->GetComponent<StickmanFindPath>()->OnStickmanDieBomb.Raise();
    EXPECT_EQ(mode->levelOutcome().reason, "bomb");
    EXPECT_FALSE(mode->s->IsAlive);
    // A bomb kills him as lava does, but the count of lava deaths stays where it was.
    EXPECT_EQ(PlayerData::number_death_lava_in_life, 0);
}

TEST_F(KillEnenmyTest, TwoMonstersTouchingTheHeroEndTheLevelOnceAndStrikeHim) {
    Play("ke_two_pens.json");
    Touch(Monster(0), "Untagged", "Player");
    Touch(Monster(1), "Untagged", "Player");
    ASSERT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Lose);
    EXPECT_EQ(mode->levelOutcome().reason, "monster");
    // Reads the name of the animation playing on track 0 of the monster's skeleton, which sits
    // somewhere in its children.
    const auto animation = [](Enemy& monster) {
        return monster.gameObject().GetComponentInChildren<SkeletonAnimation>()->state().GetCurrent(0)->animationName();
    };
    EXPECT_EQ(animation(Monster(0)), "hit");
    EXPECT_NE(animation(Monster(1)), "hit") << "the second touch came after the level had ended";
    // The blow is over by now and the monster has gone back to standing.
    Seconds(0.9f);
    EXPECT_EQ(animation(Monster(0)), "idle");
    EXPECT_TRUE(mode->s->IsAlive) << "a monster's blow does not count as a lava death";
    Seconds(3);
    EXPECT_TRUE(mode->lose_game->activeSelf());
}

TEST_F(KillEnenmyTest, AMonsterKilledByABombCannotKillTheHeroAfterwards) {
    Play("ke_two_pens.json");
    Touch(Monster(0), "Bomb");
    // A dead monster's touch must not register as a meeting, or the hero would die from a body.
    Touch(Monster(0), "Untagged", "Player");
    EXPECT_FALSE(Monster(0).GetMeetStickman());
    // The other monster is alive, so one death must not win the level either.
    EXPECT_FALSE(mode->levelOutcome().ended());
    EXPECT_EQ(static_cast<int>(PlayerData::kill_2_enemy), 1);
}

}  // namespace
}  // namespace velmora
