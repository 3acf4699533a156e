/*
 * Exercises GameData as keeper of the day's missions, the online clocks and the template lists,
 * with the date and the menu pop-up replaced by functions of the test. The counters are static
 * members of PlayerData kept in Prefs, so tests begin with an in-memory store and a reset play
 * state. Making the first hub runs the day's reset and draw, which is why tests set slots and
 * counters after MakeHub. The clocks advance through engine.Step, often in very long steps, while
 * the reset, draw, claim and lookup functions are called directly.
 */
#include "game/core/GameData.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/characters/Stickman.hpp"
#include "game/core/PlayerData.hpp"
#include "game/shooting/Bow.hpp"

namespace velmora {
namespace {

using P = PlayerData;
using M = PlayerData::MISSION_GAME;

// std::tm counts years from 1900 and months from 0, so Date(2026, 12, 22) holds 126, 11 and 22.
// The other fields stay zero.
std::tm Date(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    return date;
}

class GameDataTest : public ::testing::Test {
protected:
    GameDataTest() {
        // The in-memory store is opened first, so that nothing after it reads or writes a stored
        // profile. The fixed seed makes the mission draws the same in each run, and the date is
        // set before any hub can ask for it.
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        Random::InitState(7);
        engine.scenes().Register("menu", 0, [](Scene&) {});
        engine.scenes().Register("gameplay_savepeople", 1, [](Scene&) {});
        engine.scenes().LoadSceneNow("gameplay_savepeople");
        SetToday(2026, 12, 22);
        GameData::menuPopup = [this](const std::string& text) { popups.push_back(text); };
    }
    // today and menuPopup are static, and menuPopup holds this fixture's address, so it must be
    // cleared before the fixture is gone. The engine is a member and goes down after this body:
    // what a hub writes at its end lands in the new in-memory store.
    ~GameDataTest() override {
        GameData::today = nullptr;
        GameData::menuPopup = nullptr;
        Time::SetTimeScale(1);
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
    }

    void SetToday(int year, int month, int day) {
        // The numbers are captured by copy because the function is called long after SetToday has
        // returned.
        GameData::today = [=] { return Date(year, month, day); };
    }
    GameData& MakeHub(const char* name = "GameData") {
        return engine.scenes().GetActiveScene().CreateObject(name).AddComponent<GameData>();
    }
    // Takes at least six ids. Slots count from 1 and the vector from 0, so ids[0] goes to slot 1.
    void SetMissions(std::vector<int> ids) {
        for (int slot = 1; slot <= 6; ++slot) P::ID_Mission(slot) = ids[static_cast<std::size_t>(slot - 1)];
    }

    Engine engine;
    std::vector<std::string> popups;
};

TEST_F(GameDataTest, TheFirstHubIsTheInstanceSurvivesSceneLoadsAndDrawsTheDay) {
    GameData& first = MakeHub();
    EXPECT_EQ(GameData::instance.get(), &first);
    EXPECT_EQ(P::day_game, 22);
    // The date is kept as one number, year * 10000 + month * 100 + day: 20260000 + 1200 + 22 =
    // 20261222.
    EXPECT_EQ(P::date_game, 20261222);
    EXPECT_EQ(P::select_mission, 1);
    std::set<int> drawn;
    // A set drops duplicates, so six entries from six slots mean that no mission was drawn twice.
    for (int slot = 1; slot <= 6; ++slot) drawn.insert(P::ID_Mission(slot));
    EXPECT_EQ(drawn.size(), 6u);

    // A later copy is neither the instance nor destroyed, and runs no reset.
    P::day_game = 3;
    // A Ref turns false once its object is destroyed, which lets the test ask about the copy after
    // its scene has gone.
    const Ref<GameData> second = &MakeHub("GameData (2)");
    EXPECT_EQ(GameData::instance.get(), &first);
    EXPECT_EQ(P::day_game, 3);
    engine.scenes().LoadSceneNow("menu");
    EXPECT_EQ(GameData::instance.get(), &first) << "the hub lives on in the next scene";
    EXPECT_FALSE(second) << "the copy went with its scene";
}

TEST_F(GameDataTest, TheDailyResetHappensWhenTheCalendarDateDiffers) {
    GameData& hub = MakeHub();
    struct Row {
        const char* name;
        int storedDate;
        // The stored date is compared first. Where it is 0 the day of the month has to decide, as
        // in the last two rows.
        int storedDay;
        std::tm today;
        bool resets;
    };
    for (const Row& row : {
             Row{"same date", 20261222, 22, Date(2026, 12, 22), false},
             Row{"next day", 20261222, 22, Date(2026, 12, 23), true},
             // The day of the month alone would keep last month's missions.
             Row{"same day number a month later", 20261122, 22, Date(2026, 12, 22), true},
             Row{"same day a year later", 20251222, 22, Date(2026, 12, 22), true},
             Row{"across a month boundary", 20261130, 30, Date(2026, 12, 1), true},
             // Profiles from before the full date was kept: the day of the month decides once.
             Row{"old profile, same day of the month", 0, 22, Date(2026, 12, 22), false},
             Row{"old profile, another day", 0, 21, Date(2026, 12, 22), true},
         }) {
        SCOPED_TRACE(row.name);
        P::date_game = row.storedDate;
        P::day_game = row.storedDay;
        IntPref* counters[] = {&P::fire_20_arows, &P::complete_5_game, &P::complete_3_level_save_people,
                               &P::complete_3_level_get_gold, &P::complete_3_level_kill_enemy, &P::kill_2_enemy,
                               &P::complete_15_level, &P::fire_60_arows, &P::complete_time_online_300s,
                               &P::select_mission, &P::GetMission1, &P::GetMission2, &P::GetMission3,
                               &P::GetMission4, &P::GetMission5, &P::GetMission6,
                               &P::mode1, &P::mode2, &P::mode3};
        // 7 is a value that neither a reset nor a fresh store would give, so both a counter that
        // was missed and one cleared on the same day show up.
        for (IntPref* counter : counters) *counter = 7;
        P::time_online_300s = 120;
        SetMissions({1, 2, 3, 4, 5, 6});
        P::mission_complete_daily = 9;
        GameData::today = [today = row.today] { return today; };

        hub.CheckTime();

        const int expected = row.resets ? 0 : 7;
        for (IntPref* counter : counters) EXPECT_EQ(*counter, expected) << counter->key();
        EXPECT_FLOAT_EQ(P::time_online_300s, row.resets ? 0 : 120);
        EXPECT_EQ(P::day_game, row.today.tm_mday);
        EXPECT_EQ(P::date_game, (row.today.tm_year + 1900) * 10000 + (row.today.tm_mon + 1) * 100 + row.today.tm_mday)
            << "the full date is kept from now on";
        // The reset puts select_mission back to 0 but leaves the slots as they are. CheckTime thus
        // only opens the way for a new draw, which SelectMissionInGame makes.
        for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(P::ID_Mission(slot), slot) << "the day's missions stay drawn";
        EXPECT_EQ(P::mission_complete_daily, 9) << "claimed missions count towards the reward outfit";
    }
}

TEST_F(GameDataTest, ThePlayClockCountsTowardsThe300SecondMissionOnlyWhileItIsDrawn) {
    MakeHub();
    // Id 5 is the 300-second mission. This set leaves it out, so the four steps of 100 s count for
    // the lifetime clock alone.
    SetMissions({0, 1, 2, 3, 4, 6});
    for (int i = 0; i < 4; ++i) engine.Step(100);
    EXPECT_FLOAT_EQ(P::time_online_300s, 0) << "no 300-second mission today";
    EXPECT_FLOAT_EQ(P::number_online_in_life, 400);

    SetMissions({0, 1, 2, 3, 4, 5});
    engine.Step(299.5);
    EXPECT_FLOAT_EQ(P::time_online_300s, 299.5f);
    // The step brings the clock from 299.5 to 300.5. The target is tested before the time is
    // added, so this tick still sees 299.5 and the next one sets the flag.
    engine.Step(1);
    EXPECT_FLOAT_EQ(P::time_online_300s, 300.5f);
    EXPECT_EQ(P::complete_time_online_300s, 0) << "the 1 is written on the tick after the 300 s are reached";
    engine.Step(1);
    EXPECT_EQ(P::complete_time_online_300s, 1);
    engine.Step(50);
    EXPECT_FLOAT_EQ(P::time_online_300s, 300.5f) << "done for the day";
    // Since the first check the lifetime clock has gained 299.5 + 1 + 1 + 50 = 351.5 s. It runs on
    // after the mission's clock has stopped at 300.5.
    EXPECT_FLOAT_EQ(P::number_online_in_life, 400 + 351.5f);

    Time::SetTimeScale(0);
    engine.Step(30);
    EXPECT_FLOAT_EQ(P::number_online_in_life, 400 + 351.5f) << "the clock stands still with the game";
    Time::SetTimeScale(1);

    // A pause (a modal card, an ad) holds the day's seconds and the lifetime seconds still.
    P::complete_time_online_300s = 0;
    // The flag is cleared and the clock set below its target, so that it would count if the pause
    // did not hold it. The pause is released under the same name it was taken with.
    P::time_online_300s = 100;
    Time::HoldPause("modal card");
    engine.Step(30);
    EXPECT_FLOAT_EQ(P::time_online_300s, 100);
    EXPECT_FLOAT_EQ(P::number_online_in_life, 400 + 351.5f);
    Time::ReleasePause("modal card");
    engine.Step(2);
    EXPECT_FLOAT_EQ(P::time_online_300s, 102);
}

TEST_F(GameDataTest, AComplete300SecondMissionSurvivesASameDayRestart) {
    GameData& hub = MakeHub();
    SetMissions({0, 1, 2, 3, 4, 5});
    // Frames of ordinary length this time. The 2 s beyond 300 leave room for rounding over some
    // 18000 additions and for the extra tick that sets the flag.
    for (int i = 0; i < 302 * 60; ++i) engine.Step(1.0 / 60);
    ASSERT_EQ(P::complete_time_online_300s, 1);

    // After the play state is reset, the finished mission has to come from the store, and
    // CheckTime must not take the same date for a new day.
    PlayerData::ResetPlayState();  // the game is closed and opened again the same day
    hub.CheckTime();
    EXPECT_TRUE(hub.CheckMissionInGame(static_cast<int>(M::mission_kill_time_online_300s)));

    // Within the day the seconds reach the store on whole seconds and at a scene change.
    P::complete_time_online_300s = 0;
    P::time_online_300s = 100;
    // From 100 to 100.5 no whole second is completed, so the store still holds 100.
    engine.Step(0.5);
    EXPECT_FLOAT_EQ(Prefs::Instance().GetFloat("Time_Online_300s_Today"), 100);
    engine.scenes().LoadSceneNow("menu");
    engine.Step(0.02);
    // The stored value is the 100.5 reached before the scene change. The 0.02 s of the step that
    // followed are not in it.
    EXPECT_NEAR(Prefs::Instance().GetFloat("Time_Online_300s_Today"), 100.5f, 1e-4f);
}

TEST_F(GameDataTest, EachMissionCompletesAtItsTarget) {
    GameData& hub = MakeHub();
    struct Row {
        M id;
        std::function<void(int)> count;  // sets the mission's counters to n
        int target;
    };
    // Sets the counters of all three modes together: mission_complete_3_level needs 3 in each of
    // them, whereas mission_complete_each_mode_3_level is met by a single mode reaching 3.
    const auto modes = [](int n) {
        P::complete_3_level_save_people = n;
        P::complete_3_level_get_gold = n;
        P::complete_3_level_kill_enemy = n;
    };
    // Each row is tried one below its target and then at it. For mission_play_three_mode the first
    // two modes are held at 1, so the third decides alone.
    for (const Row& row : {
             Row{M::mission_20_arrows, [](int n) { P::fire_20_arows = n; }, 20},
             Row{M::mission_complete_5_game, [](int n) { P::complete_5_game = n; }, 5},
             Row{M::mission_complete_3_level, modes, 3},
             Row{M::mission_play_three_mode, [](int n) { P::mode1 = P::mode2 = 1; P::mode3 = n; }, 1},
             Row{M::mission_kill_2_enemy, [](int n) { P::kill_2_enemy = n; }, 2},
             Row{M::mission_kill_time_online_300s, [](int n) { P::time_online_300s = static_cast<float>(n); }, 300},
             Row{M::mission_complete_15_level, [](int n) { P::complete_15_level = n; }, 15},
             Row{M::mission_complete_each_mode_3_level, [](int n) { P::complete_3_level_kill_enemy = n; }, 3},
             Row{M::mission_fire_60_arows, [](int n) { P::fire_60_arows = n; }, 60},
         }) {
        const int id = static_cast<int>(row.id);
        SCOPED_TRACE(id);
        // A new store for each row, since some missions share counters and the counts of one row
        // would otherwise help to complete another.
        Prefs::OpenInMemory();
        row.count(row.target - 1);
        EXPECT_FALSE(hub.CheckMissionInGame(id));
        row.count(row.target);
        EXPECT_TRUE(hub.CheckMissionInGame(id));
        hub.SetInitialMission(id);
        EXPECT_FALSE(hub.CheckMissionInGame(id)) << "a claim starts the mission over";
    }
}

// The end of the process (the engine going down with the hub) writes what the clocks have not.
TEST(GameDataExitTest, TheSecondsNotYetWrittenAreSavedAtTheEnd) {
    Prefs::OpenInMemory();
    PlayerData::ResetPlayState();
    {
        // The engine lives in this inner block so that it is destroyed in the middle of the test
        // and the store can be read afterwards. That is also why the fixture, whose engine lasts
        // to the end, is not used.
        Engine engine;
        engine.scenes().Register("menu", 0, [](Scene& scene) { scene.CreateObject("GameData").AddComponent<GameData>(); });
        engine.scenes().LoadSceneNow("menu");
        engine.Step(0.5);
        EXPECT_FLOAT_EQ(Prefs::Instance().GetFloat("Number_Online_In_Life"), 0) << "not every frame";
    }
    EXPECT_FLOAT_EQ(Prefs::Instance().GetFloat("Number_Online_In_Life"), 0.5f);
    Prefs::OpenInMemory();
    PlayerData::ResetPlayState();
}

TEST_F(GameDataTest, TheMinutesOnlinePopUpShowsInTheMenuOncePerTarget) {
    MakeHub();
    // 400 s is past the first target of 5 * 60 = 300 s, so the scene is the one thing holding the
    // pop-up back. It then appears with the first tick in the menu.
    engine.Step(400);
    EXPECT_TRUE(popups.empty()) << "only in the menu";
    engine.scenes().LoadSceneNow("menu");
    engine.Step(0.02);
    EXPECT_EQ(popups, std::vector<std::string>{"Online 5 minutes"});
    EXPECT_TRUE(P::isPopuptime);
    engine.Step(100);
    EXPECT_EQ(popups.size(), 1u);

    // Claiming the achievement raises the target, restarts the count and clears the flag.
    P::online_in_life = 10;
    P::number_online_in_life = 0;
    P::isPopuptime = false;
    // The new target is 10 * 60 = 600 s: 599 s are not enough, and the next second reaches it
    // exactly.
    engine.Step(599);
    EXPECT_EQ(popups.size(), 1u);
    engine.Step(1);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1], "Online 10 minutes");
}

TEST_F(GameDataTest, TheDrawPicksSixDifferentMissionsOncePerDay) {
    GameData& hub = MakeHub();
    for (int day = 0; day < 40; ++day) {
        // 0 marks the day as not drawn yet. Without it the second call would leave the first day's
        // missions in place, and the loop would look at one draw 40 times.
        P::select_mission = 0;
        hub.SelectMissionInGame();
        std::set<int> drawn;
        for (int slot = 1; slot <= 6; ++slot) {
            const int id = P::ID_Mission(slot);
            EXPECT_GE(id, 0);
            EXPECT_LE(id, 9);
            drawn.insert(id);
        }
        EXPECT_EQ(drawn.size(), 6u);
    }
    // select_mission is still set from the loop's last draw, so the call has to leave these
    // hand-picked ids alone.
    SetMissions({9, 8, 7, 6, 5, 4});
    hub.SelectMissionInGame();
    EXPECT_EQ(P::ID_Mission1, 9) << "today's missions stand";
}

TEST_F(GameDataTest, MissionTestsAndClaims) {
    GameData& hub = MakeHub();
    P::complete_3_level_save_people = 3;
    EXPECT_TRUE(hub.CheckMissionInGame(static_cast<int>(M::mission_complete_each_mode_3_level)));
    EXPECT_FALSE(hub.CheckMissionInGame(static_cast<int>(M::mission_complete_3_level)));
    EXPECT_FALSE(hub.CheckMissionInGame(static_cast<int>(M::complete_2_mission)));
    // An id that belongs to no mission is answered with false.
    EXPECT_FALSE(hub.CheckMissionInGame(42));

    // 19 is one short of the first target. Both arrow missions get the same count so that a claim
    // touching the wrong counter would be noticed.
    P::fire_20_arows = 19;
    P::fire_60_arows = 19;
    hub.SetInitialMission(static_cast<int>(M::mission_20_arrows));
    EXPECT_EQ(P::fire_20_arows, 19) << "a mission that is not complete is left alone";
    // A claim sets the counter to 0 and does not subtract the target: from 25 nothing of the 5
    // arrows above it is carried over.
    P::fire_20_arows = 25;
    hub.SetInitialMission(static_cast<int>(M::mission_20_arrows));
    EXPECT_EQ(P::fire_20_arows, 0);
    EXPECT_EQ(P::fire_60_arows, 19);
    hub.SetInitialMission(static_cast<int>(M::mission_complete_each_mode_3_level));
    EXPECT_EQ(P::complete_3_level_save_people, 0);
}

TEST_F(GameDataTest, TemplatesAreFoundByTheirIdsInTheirOwnList) {
    auto stickman = [](int id) {
        // The id is captured by copy because the builder function is kept in the prefab and
        // outlives this call.
        return std::make_shared<Prefab>("Stickman", [id](GameObject& root) { root.AddComponent<Stickman>().ID = id; });
    };
    auto bow = [](int id) {
        return std::make_shared<Prefab>("Bow", [id](GameObject& root) { root.AddComponent<Bow>().ID = id; });
    };
    // These shared pointers keep the templates alive, as the hub's lists below receive plain
    // pointers. hero5 and other5 carry the same ID on purpose: only the list searched can tell
    // them apart.
    const auto hero3 = stickman(3), hero5 = stickman(5), other5 = stickman(5), bow0 = bow(0), bow4 = bow(4);
    const auto arrow0 = std::make_shared<Prefab>("Arrow 0", [](GameObject&) {});
    const auto arrow1 = std::make_shared<Prefab>("Arrow 1", [](GameObject&) {});

    GameData& hub = MakeHub();
    hub.stickStoragePlayer = {hero3.get(), hero5.get()};
    hub.stickStoragePeople = {other5.get()};
    // The bows are listed with 4 before 0, so a lookup by position would return the wrong one for
    // id 0.
    hub.bowStorage = {bow4.get(), bow0.get()};
    hub.arrowStorage = {arrow0.get(), arrow1.get()};

    EXPECT_EQ(hub.GetStickmanPrefab(5, true), hero5.get());
    EXPECT_EQ(hub.GetStickmanPrefab(5, false), other5.get());
    EXPECT_EQ(hub.GetStickmanPrefab(3, false), nullptr) << "the other side's list does not fall back";
    EXPECT_EQ(hub.GetStickmanPrefab(8, true), nullptr);
    EXPECT_EQ(hub.GetBowPrefab(0), bow0.get());
    EXPECT_EQ(hub.GetBowPrefab(4), bow4.get());
    EXPECT_EQ(hub.GetBowPrefab(1), nullptr);
    EXPECT_EQ(hub.GetArrowPrefab(1), arrow1.get()) << "arrows are read by position";
    EXPECT_EQ(hub.GetArrowPrefab(2), nullptr);

    // Read by outfit number: outfit 1 has weapon 4. Outfit 7 is past the end of the list and gets
    // weapon 0.
    hub.weaponOfOutfit = {0, 4};
    EXPECT_EQ(hub.GetOutfitWeaponId(1), 4);
    EXPECT_EQ(hub.GetOutfitWeaponId(7), 0);
}

}  // namespace
}  // namespace velmora
