// The save-the-princess controller in its real scene, on small fixture levels: the counters
// at the start and per shot, the out-of-arrows rule, the bonus flags of a win, the walk
// and the endings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/Core.hpp"
#include "engine/path/DestinationSetter.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/characters/StickmanPrincess.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelMapSavePeople.hpp"
#include "game/level/SavePeopleMode.hpp"
#include "game/mechanics/DynamicParticle.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/scenes/SavePeopleScene.hpp"
#include "game/shooting/Arrow.hpp"
#include "game/shooting/DragScreen.hpp"

namespace velmora {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "levels";

class SavePeopleModeTest : public testing::Test {
protected:
    ~SavePeopleModeTest() override {
        engine.reset();
        LevelTemplates::OverrideMode(PlayerData::MODE_GAME::SAVE_PEOPLE, {});
        Input::Clear();
    }

    // Opens the scene on a fixture level, with the hero in outfit `outfit`, and runs its first frames.
    void Play(const char* fixture, int outfit = 0) {
        EngineOptions options;
        options.seed = 1;
        engine = std::make_unique<Engine>(options);
        PlatformOptions platform;
        platform.headless = true;
        platform.skipUnseenFrames = true;
        ASSERT_TRUE(InstallPlatform(*engine, platform));
        engine->scenes().Register(kSavePeopleScene, kSavePeopleSceneIndex, BuildSavePeopleScene);
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        if (outfit > 0) PlayerData::stick_man(outfit) = 1;  // the hero wears only an outfit the player owns
        PlayerData::stick_man_select = outfit;
        PlayerData::level_select_save_people = 1;
        LevelTemplates::OverrideMode(PlayerData::MODE_GAME::SAVE_PEOPLE, kFixtures / fixture);
        engine->scenes().LoadSceneNow(kSavePeopleScene);
        Frames(2);
        mode = Scene::FindObjectOfType<SavePeopleMode>();
        ASSERT_NE(mode, nullptr);
        ASSERT_TRUE(mode->s);
        ASSERT_TRUE(mode->g);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Step();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    Nail& Pin(const std::string& name) {
        for (Nail* nail : Scene::FindObjectsOfType<Nail>()) {
            if (nail->gameObject().name() == name) return *nail;
        }
        ADD_FAILURE() << "no pin " << name;
        return *Scene::FindObjectOfType<Nail>();
    }
    // A pin struck as an arrow strikes it.
    void Strike(Nail& pin) { mode->StartSequence(pin.MoveWhenCollider()); }

    // A press at the middle of the screen and a drag back by `length` canvas pixels, the
    // shot going at `degrees`; released a few frames later.
    void Shoot(float degrees, float length) {
        const Vector2 press{960, 540};
        const float rad = degrees * Mathf::Deg2Rad;
        const Vector2 end = press - Vector2{std::cos(rad), std::sin(rad)} * length;
        Input::PushPointer({PointerEvent::Type::Down, 0, press});
        Frames(2);
        for (int i = 1; i <= 3; ++i) {
            Input::PushPointer({PointerEvent::Type::Move, 0, press + (end - press) * (static_cast<float>(i) / 3)});
            Frames(3);
        }
        Input::PushPointer({PointerEvent::Type::Up, 0, end});
        Frames(2);
    }

    void MeetAt(float playTime) {
        mode->time_play = playTime;
        mode->s->GetComponent<StickmanFindPath>()->OnStickmanMeet.Raise();
    }

    std::unique_ptr<Engine> engine;
    SavePeopleMode* mode = nullptr;
};

TEST_F(SavePeopleModeTest, StartShowsTheArrowsAndEachShotCountsDownToZero) {
    Play("sp_two_gates.json", 1);  // outfit 1 brings one bonus arrow
    EXPECT_EQ(PlayerData::mode, PlayerData::MODE_GAME::SAVE_PEOPLE);
    EXPECT_EQ(PlayerData::mode1, 1);
    EXPECT_EQ(mode->number_arrow_total_in_map->text, "4");
    EXPECT_EQ(mode->number_arrow_have_in_map->text, "3");
    EXPECT_EQ(mode->number_arrow_bonus_in_map->text, "+ 1");

    for (int shot = 0; shot < 6; ++shot) mode->StickmanFireOneArow();
    EXPECT_EQ(mode->total_arrow_in_map, 0);
    EXPECT_EQ(mode->number_arrow_total_in_map->text, "0");
    EXPECT_EQ(PlayerData::number_arrow_in_life, 4);  // only the shots that were counted
}

TEST_F(SavePeopleModeTest, AShotAtZeroStillFliesAndSwitchesDraggingOff) {
    Play("sp_one_gate.json");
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
    Seconds(lostAt + 2.9f - mode->time_play);
    EXPECT_FALSE(mode->lose_game->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(mode->lose_game->activeSelf());
    EXPECT_FALSE(mode->win_game->activeSelf());
}

TEST_F(SavePeopleModeTest, AnArrowLandingWhileTheCountIsLeftLosesNothing) {
    Play("sp_two_gates.json");
    mode->StickmanFireOneArow();
    mode->StickmanFireArrow(false, true);
    EXPECT_FALSE(mode->levelOutcome().ended());
}

struct FlagCase {
    float playTime;
    bool wallArrow;
    bool within40s;
    bool allToNail;
};

class SavePeopleModeFlagTest : public SavePeopleModeTest, public testing::WithParamInterface<FlagCase> {};

TEST_P(SavePeopleModeFlagTest, AWinRecordsTheTimeAndTheAllPinsFlags) {
    const FlagCase& c = GetParam();
    Play("sp_two_gates.json");
    mode->StickmanFireArrow(true, false);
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

INSTANTIATE_TEST_SUITE_P(Cases, SavePeopleModeFlagTest,
                         testing::Values(FlagCase{40.0f, false, true, true}, FlagCase{40.1f, false, false, true},
                                         FlagCase{12.0f, true, true, false}));

TEST_F(SavePeopleModeTest, ThePrincessDyingOnTheWayStopsTheHeroAndEndsTheLevel) {
    Play("sp_two_gates.json");
    Strike(Pin("first"));
    Strike(Pin("second"));
    Seconds(1.5f);
    auto* walk = mode->s->GetComponent<StickmanFindPath>();
    ASSERT_TRUE(walk->isStartMoving);

    mode->g->OnPrincessDie.Raise();
    EXPECT_EQ(mode->levelOutcome().reason, "princess");
    EXPECT_FALSE(walk->isStartMoving);
    EXPECT_FALSE(mode->s->pathDestination && mode->s->pathDestination->target);

    walk->OnStickmanMeet.Raise();  // a late arrival changes nothing
    Seconds(3.2f);
    EXPECT_EQ(mode->levelOutcome().kind, LevelOutcome::Kind::Lose);
    EXPECT_TRUE(mode->lose_game->activeSelf());
    EXPECT_FALSE(mode->win_game->activeSelf());
    EXPECT_EQ(PlayerData::number_save_princess_in_life, 0);
}

TEST_F(SavePeopleModeTest, SeveralEndingsInOneFrameEndTheLevelOnce) {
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
    Seconds(1.5f);
    int pools = 0;
    for (const Ref<Transform>& marker : mode->levelMapSavePeople->GetListLiquid()) {
        if (marker->childCount() > 0) ++pools;
    }
    for (const Ref<Transform>& marker : mode->levelMapSavePeople->GetListWater()) EXPECT_EQ(marker->childCount(), 0);
    EXPECT_EQ(pools, 1);
    EXPECT_EQ(static_cast<int>(Scene::FindObjectsOfType<DynamicParticle>().size()), 50);
}

}  // namespace
}  // namespace velmora
