// The save-the-princess controller in its real scene, on small fixture levels: the counters
// at the start and per shot, the out-of-arrows rule, the bonus flags of a win, the walk
// and the endings.
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "engine/path/DestinationSetter.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/characters/StickmanPrincess.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/GameUtils.hpp"
#include "game/level/LevelMapSavePeople.hpp"
#include "game/level/SavePeopleMode.hpp"
#include "game/level/LevelSceneFixture.hpp"
#include "game/mechanics/DynamicParticle.hpp"
#include "game/scenes/SavePeopleScene.hpp"
#include "game/shooting/Arrow.hpp"
#include "game/shooting/DragScreen.hpp"

namespace velmora {
namespace {

// Each test opens a level with Play, which must come first because `mode` is null until the scene
// is loaded. It then drives the controller in one of two ways: pointer input through Shoot, which
// sends a real arrow flying, or direct calls and raised events, which fix the moment and order of
// what happens. Seconds and Frames move the game on between steps. Results are read from
// levelOutcome, from the win and lose screens and from the PlayerData counters, which are static
// and start clean because Open resets the play state.
class SavePeopleModeTest : public LevelSceneTest<SavePeopleMode> {
protected:
    SavePeopleModeTest()
        : LevelSceneTest(PlayerData::MODE_GAME::SAVE_PEOPLE, kSavePeopleScene, kSavePeopleSceneIndex, BuildSavePeopleScene) {}

    // An ASSERT inside Open returns only from Open, so the fatal-failure check keeps a failed
    // opening from going on to dereference `mode`.
    void Play(const char* fixture, int outfit = 0) {
        Open(fixture, outfit);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(mode->g);
    }

    // Raises the meeting by hand, so no walk is needed and the win is judged at an exact play
    // time. The clock has to be set before the event, since callers read the win flags straight
    // afterwards without running a frame.
    void MeetAt(float playTime) {
        mode->time_play = playTime;
        mode->s->GetComponent<StickmanFindPath>()->OnStickmanMeet.Raise();
    }
};

TEST_F(SavePeopleModeTest, StartShowsTheArrowsAndEachShotCountsDownToZero) {
    Play("sp_two_gates.json", 1);  // outfit 1 brings one bonus arrow
    EXPECT_EQ(PlayerData::mode, PlayerData::MODE_GAME::SAVE_PEOPLE);
    EXPECT_EQ(PlayerData::mode1, 1);
    EXPECT_EQ(mode->number_arrow_total_in_map->text, "4");
    EXPECT_EQ(mode->number_arrow_have_in_map->text, "3");
    EXPECT_EQ(mode->number_arrow_bonus_in_map->text, "+ 1");

    // Six shots against four arrows: the count goes 4, 3, 2, 1, 0 and then stays at 0 for the last
    // two, which also leave the lifetime counter at 4.
    for (int shot = 0; shot < 6; ++shot) mode->StickmanFireOneArow();
    EXPECT_EQ(mode->total_arrow_in_map, 0);
    EXPECT_EQ(mode->number_arrow_total_in_map->text, "0");
    EXPECT_EQ(PlayerData::number_arrow_in_life, 4);  // only the shots that were counted
}

TEST_F(SavePeopleModeTest, AShotAtZeroStillFliesAndSwitchesDraggingOff) {
    Play("sp_one_gate.json");
    // Emptying the count directly leaves the level running, as no arrow has landed to lose it. The
    // drag that follows therefore starts from zero arrows with dragging still on.
    mode->total_arrow_in_map = 0;
    ASSERT_TRUE(mode->dragScreen->isDrag);
    Shoot(-30, 150);
    EXPECT_FALSE(Scene::FindObjectsOfType<Arrow>().empty());
    EXPECT_FALSE(mode->dragScreen->isDrag);
    EXPECT_EQ(mode->total_arrow_in_map, 0);
}

TEST_F(SavePeopleModeTest, TheLastArrowIntoTheLastBlockingPinOpensThePath) {
    Play("sp_one_gate.json");
    ASSERT_EQ(mode->total_arrow_in_map, 1);
    Shoot(8, 200);  // flat at the gate, twenty units ahead
    // Half a second is long enough for the arrow to reach the gate but shorter than the hero's
    // one-second wait, so the pin is moving while he still stands. A count of zero alone does not
    // lose the level here.
    Seconds(0.5f);
    ASSERT_TRUE(Pin("gate").GetFlagMove());
    EXPECT_EQ(mode->total_arrow_in_map, 0);
    EXPECT_FALSE(mode->levelOutcome().ended());

    auto* walk = mode->s->GetComponent<StickmanFindPath>();
    EXPECT_FALSE(walk->isStartMoving);
    Seconds(1.0f);  // the hero sets off 1 s after the hit
    EXPECT_TRUE(walk->isStartMoving);
    Seconds(8);
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Win);
}

TEST_F(SavePeopleModeTest, TheLastArrowElsewhereLosesAtOnceAndShowsTheScreenLater) {
    Play("sp_one_gate.json");
    Shoot(-30, 150);  // into the ground
    Seconds(1);
    ASSERT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Lose);
    EXPECT_EQ(mode->levelOutcome().reason, "arrows");
    const float lostAt = mode->levelOutcome().time;
    EXPECT_FALSE(mode->lose_game->activeSelf());
    // The wait is measured from the recorded time of the loss, not from this point: lost at 0.4 s
    // with the clock at 1.0 s, it runs 2.3 s more, to 3.3 s. The two checks then bracket the lose
    // screen between 2.9 s and 3.1 s after the loss.
    Seconds(lostAt + 2.9f - mode->time_play);
    EXPECT_FALSE(mode->lose_game->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(mode->lose_game->activeSelf());
    EXPECT_FALSE(mode->win_game->activeSelf());
}

// The screen-edge walls leave their corners open: the last arrow, shot steeply back over the
// hero's head, leaves the play field there and lands as a miss, so the level is lost (it used
// to wait for ever) and the every-arrow-on-a-pin bonus is gone.
TEST_F(SavePeopleModeTest, TheLastArrowLostThroughACornerOfTheBoundsLosesForWantOfArrows) {
    Play("sp_one_gate.json");
    // Past 90 degrees the shot goes up and to the left; Shoot drags the opposite way, from (960,
    // 540) to about (1045, 305).
    Shoot(110, 250);
    Vector3 last;
    bool struck = false;
    // Steps one frame at a time for at most ten seconds, so the arrow's last position and any
    // strike are noted before it disappears. Without the limit a level that never ended would hang
    // the test.
    for (int frame = 0; frame < 10 * 60 && !mode->levelOutcome().ended(); ++frame) {
        Frames(1);
        if (const Arrow* arrow = Scene::FindObjectOfType<Arrow>()) {
            last = arrow->transform().position();
            struck = struck || arrow->isCollision;
        }
    }
    ASSERT_TRUE(mode->levelOutcome().ended()) << "the level still waits for the lost arrow";
    EXPECT_FALSE(struck) << "the arrow struck something inside the play field";
    EXPECT_LT(last.x, -GameUtils::GetScreenWorldSize().x * 1.5f) << "it left past the left edge, over the top wall's end";
    EXPECT_GT(last.y, GameUtils::GetScreenWorldSize().y) << "above the left wall's end";
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Lose);
    EXPECT_EQ(mode->levelOutcome().reason, "arrows");
    EXPECT_FALSE(mode->isFullArrowToNail);
}

TEST_F(SavePeopleModeTest, AnArrowLandingWhileTheCountIsLeftLosesNothing) {
    Play("sp_two_gates.json");
    mode->StickmanFireOneArow();
    // Reports a landing off the pins directly, without an arrow in flight. Such a miss loses only
    // when no arrows are left.
    mode->StickmanFireArrow(false, true);
    EXPECT_FALSE(mode->levelOutcome().ended());
}

// One winning run: the clock at the meeting, whether one arrow misses the pins, and the two flags
// expected afterwards.
struct FlagCase {
    float playTime;
    bool wallArrow;
    bool within40s;
    bool allToNail;
};

// WithParamInterface adds only the parameter, because the fixture already derives from
// testing::Test.
class SavePeopleModeFlagTest : public SavePeopleModeTest, public testing::WithParamInterface<FlagCase> {};

TEST_P(SavePeopleModeFlagTest, AWinRecordsTheTimeAndTheAllPinsFlags) {
    const FlagCase& c = GetParam();
    Play("sp_two_gates.json");
    mode->StickmanFireArrow(true, false);
    // The miss falls between two pin hits, so the later hit must not bring the all-pins flag back.
    // It adds nothing to the pin-hit counter, which is 2 in every case.
    if (c.wallArrow) mode->StickmanFireArrow(false, true);
    mode->StickmanFireArrow(true, false);
    MeetAt(c.playTime);
    EXPECT_EQ(PlayerData::complete_level_40s, c.within40s);
    EXPECT_EQ(PlayerData::all_arrow_to_nail, c.allToNail);
    EXPECT_EQ(PlayerData::number_fire_to_nail_in_life, 2);
    EXPECT_EQ(PlayerData::number_save_princess_in_life, 1);
    EXPECT_EQ(static_cast<int>(PlayerData::complete_3_level_save_people), 1);
    EXPECT_EQ(static_cast<int>(PlayerData::complete_5_game), 1);
}

// The 40-second limit is inclusive: 40.0 earns the flag and 40.1 does not. The last case is quick
// but has a miss, showing that the two flags are decided separately.
INSTANTIATE_TEST_SUITE_P(Cases, SavePeopleModeFlagTest,
                         testing::Values(FlagCase{40.0f, false, true, true}, FlagCase{40.1f, false, false, true},
                                         FlagCase{12.0f, true, true, false}));

TEST_F(SavePeopleModeTest, ThePrincessDyingOnTheWayStopsTheHeroAndEndsTheLevel) {
    Play("sp_two_gates.json");
    // Striking both pins directly opens the path without aiming or spending arrows.
    Strike(Pin("first"));
    Strike(Pin("second"));
    Seconds(1.5f);
    auto* walk = mode->s->GetComponent<StickmanFindPath>();
    ASSERT_TRUE(walk->isStartMoving);

    mode->g->OnPrincessDie.Raise();
    EXPECT_EQ(mode->levelOutcome().reason, "princess");
    EXPECT_FALSE(walk->isStartMoving);
    // Passes whether the hero has no path destination at all or has one with its target cleared.
    EXPECT_FALSE(mode->s->pathDestination && mode->s->pathDestination->target);

    walk->OnStickmanMeet.Raise();  // a late arrival changes nothing
    Seconds(3.2f);
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Lose);
    EXPECT_TRUE(mode->lose_game->activeSelf());
    EXPECT_FALSE(mode->win_game->activeSelf());
    EXPECT_EQ(PlayerData::number_save_princess_in_life, 0);
}

// Lava or a bomb reaching the hero once he has met the princess undoes nothing, as in the
// chest mode: no death, no death counted, his body left as it was, the win screen.
TEST_F(SavePeopleModeTest, LavaOrABombReachingTheHeroAfterTheMeetingUndoNothing) {
    for (const char* tag : {"DynamicParticleLava", "Bomb"}) {
        SCOPED_TRACE(tag);
        // Open assigns a new engine over the old one, which would otherwise still exist while the
        // new one is being built. `mode` is stale from here until Play sets it again.
        engine.reset();  // a fresh level each time
        Play("sp_one_gate.json");
        MeetAt(12);
        auto* walk = mode->s->GetComponent<StickmanFindPath>();
        // One counter listens to both death events, so a death of either sort shows up whichever
        // tag is being tried.
        int deaths = 0;
        walk->OnStickmanDie.Subscribe([&deaths] { ++deaths; });
        walk->OnStickmanDieBomb.Subscribe([&deaths] { ++deaths; });
        GameObject& harm = engine->scenes().GetActiveScene().CreateObject("harm");
        harm.SetTag(tag);
        // The contact is built by hand and given straight to the handler, so the result does not
        // depend on the physics bringing the two bodies together.
        Collision touch;
        touch.gameObject = &harm;
        touch.otherCollider = mode->s->GetComponent<BoxCollider2D>();
        walk->OnCollisionEnter(touch);
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(PlayerData::number_death_lava_in_life, 0);
        EXPECT_TRUE(mode->s->GetComponent<BoxCollider2D>()->enabled()) << "his body is not switched off as in a death";
        Seconds(3.2f);
        EXPECT_TRUE(mode->win_game->activeSelf());
        EXPECT_FALSE(mode->lose_game->activeSelf());
        EXPECT_EQ(mode->levelOutcome().reason, "meet");
    }
}

// The walk starts 1 s after the last blocking pin: a level that ended in that second sends
// nobody anywhere.
TEST_F(SavePeopleModeTest, ALevelThatEndsDuringTheOneSecondWaitSendsTheHeroNowhere) {
    // The endings are plain function pointers, which works because the lambdas below capture
    // nothing and receive the mode as an argument.
    struct Ending {
        const char* reason;
        void (*end)(SavePeopleMode&);
    };
    const Ending endings[] = {
        {"princess", [](SavePeopleMode& m) { m.g->OnPrincessDie.Raise(); }},
        {"lava", [](SavePeopleMode& m) { m.s->GetComponent<StickmanFindPath>()->OnStickmanDie.Raise(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.reason);
        engine.reset();  // a fresh level each time
        Play("sp_two_gates.json");
        Strike(Pin("first"));
        Strike(Pin("second"));
        // Ends the level halfway through the one-second wait. The 1.5 s that follow bring the
        // total to 2 s, well past the moment the walk would have begun.
        Seconds(0.5f);
        ending.end(*mode);
        Seconds(1.5f);
        auto* walk = mode->s->GetComponent<StickmanFindPath>();
        EXPECT_EQ(mode->levelOutcome().reason, ending.reason);
        EXPECT_FALSE(walk->isStartMoving);
        EXPECT_FALSE(mode->s->pathDestination && mode->s->pathDestination->target) << "no destination was set";
    }
}

TEST_F(SavePeopleModeTest, SeveralEndingsInOneFrameEndTheLevelOnce) {
    // No frame runs between the four calls, so they compete within one frame. The first, lava,
    // fixes the outcome; the princess's death, the meeting and the landed arrow after it must
    // change neither the reason nor the win counters.
    Play("sp_two_gates.json");
    auto* walk = mode->s->GetComponent<StickmanFindPath>();
    walk->OnStickmanDie.Raise();
    mode->g->OnPrincessDie.Raise();
    walk->OnStickmanMeet.Raise();
    mode->StickmanFireArrow(false, false);
    EXPECT_EQ(mode->levelOutcome().reason, "lava");
    Seconds(3.2f);
    EXPECT_TRUE(mode->lose_game->activeSelf());
    EXPECT_FALSE(mode->win_game->activeSelf());
    EXPECT_EQ(PlayerData::number_win_five_game_in_life, 0);
    EXPECT_EQ(static_cast<int>(PlayerData::complete_5_game), 0);
}

TEST_F(SavePeopleModeTest, LiquidMarkersOnTheAxesPourNothing) {
    Play("sp_markers_at_zero.json");
    // Gives the markers time to pour before counting, since an early count would find nothing and
    // prove nothing.
    Seconds(1.5f);
    int pools = 0;
    // A marker that has poured has children, so counting the markers with any gives the number of
    // pools. The particle total covers the whole scene, so liquid poured from an extra marker
    // would also push it above 50.
    for (const Ref<Transform>& marker : mode->levelMapSavePeople->GetListLiquid()) {
        if (marker->childCount() > 0) ++pools;
    }
    for (const Ref<Transform>& marker : mode->levelMapSavePeople->GetListWater()) EXPECT_EQ(marker->childCount(), 0);
    EXPECT_EQ(pools, 1);
    EXPECT_EQ(static_cast<int>(Scene::FindObjectsOfType<DynamicParticle>().size()), 50);
}

}  // namespace
}  // namespace velmora
