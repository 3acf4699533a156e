/*
 * Checks PlayerData's static properties as views on the preference store: a property reads its
 * default until it is written, and a write lands under a fixed key. ExpectBoundTo does that check
 * for one property, and the table-driven tests feed it rows. The rest covers what survives:
 * reopening the store, copying the database file alone, the clocks that are written late, and
 * ResetPlayState, which stands for a restart. The properties and the current store are shared by
 * the whole process, so the fixture swaps in an empty in-memory store and resets the play state
 * around each test. Tests about persistence then open a file store in its place.
 */
#include "game/core/PlayerData.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Paths.hpp"
#include "engine/prefs/Prefs.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;
using P = PlayerData;

class PlayerDataTest : public testing::Test {
protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
    }
    // The tests that open a file leave that file as the current store. Swapping in a memory store
    // here keeps later code in the same process from writing to it.
    void TearDown() override {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
    }
};

// Writing through a property must land under exactly this key: it is what saved profiles hold.
void ExpectBoundTo(IntPref& property, const char* key, int fresh) {
    // The callers run this in loops over tables, so the key in the trace is what tells which row
    // failed.
    SCOPED_TRACE(key);
    EXPECT_STREQ(property.key(), key);
    // This needs a key not yet written in the current store. It also exposes two properties
    // sharing a key: after the first is set to 1020, the second would read 1020 here instead of
    // its default.
    EXPECT_EQ(property, fresh);
    // The new value differs from the default, so the read below can't pass on a default. With a
    // default of 20 the store must hold 1020, and a write that went to another key would give the
    // fallback -1.
    property = fresh + 1000;
    EXPECT_EQ(Prefs::Instance().GetInt(key, -1), fresh + 1000);
}

TEST_F(PlayerDataTest, FreshInstallStartsWithNoMoneyAndTheFirstLevels) {
    EXPECT_EQ(P::gold, 0);
    EXPECT_EQ(P::diamond, 0);
    EXPECT_EQ(P::level_current_save_people, 1);
    EXPECT_EQ(P::level_current_get_gold, 1);
    EXPECT_EQ(P::level_current_kill_enemy, 1);
    // The reads above come first on purpose: a property that stored its default on first read
    // would have created the key by now.
    EXPECT_FALSE(Prefs::Instance().HasKey("Gold")) << "reading must not store the default";
}

TEST_F(PlayerDataTest, AchievementsStartAtTheirFirstTierUnderTheirOwnKeys) {
    // One achievement has three stored numbers: the target, the earlier target and the award. The
    // row holds references, so the check writes through the real properties and not through
    // copies.
    struct Row {
        IntPref& target;
        const char* targetKey;
        IntPref& old;
        const char* oldKey;
        IntPref& award;
        const char* awardKey;
        int firstTarget;
        int firstAward;
    };
    // The mixed spellings, such as "_Old", "_old" and "_OLd", are part of the keys. Evening them
    // out would make an existing profile read as fresh.
    const std::vector<Row> rows = {
        {P::arrow_in_life, "Arrow_In_Life", P::arrow_in_life_old, "Arrow_In_Life_Old",
         P::award_arrow_in_life, "Award_Arrow_In_Life", 20, 200},
        {P::watch_video_in_life, "Watch_Video_In_Life", P::watch_video_in_life_old, "Watch_Video_In_Life_old",
         P::award_watch_video_in_life, "Award_Watch_Video_In_Life", 3, 500},
        {P::online_in_life, "Online_In_Life", P::online_in_life_old, "Online_In_Life_OLd",
         P::award_online_in_life, "Award_Online_In_Life", 5, 500},
        {P::save_princess_in_life, "Save_princess_in_life", P::save_princess_in_life_old, "Save_princess_in_life_old",
         P::award_save_princess_in_life, "Award_Save_princess_in_life", 2, 300},
        {P::open_gold_in_life, "Open_gold_in_life", P::open_gold_in_life_old, "Open_gold_in_life_old",
         P::award_open_gold_in_life, "Award_Open_gold_in_life", 2, 300},
        {P::kill_enemy_in_life, "Kill_enemy_in_life", P::kill_enemy_in_life_old, "Kill_enemy_in_life_old",
         P::award_kill_enemy_in_life, "Award_Kill_enemy_in_life", 2, 300},
        {P::death_in_life, "Death_in_life", P::death_in_life_old, "Death_in_life_old",
         P::award_death_in_life, "Award_Death_in_life", 3, 200},
        {P::fire_to_nail_in_life, "Fire_to_nail_in_life", P::fire_to_nail_in_life_old, "Fire_to_nail_in_life_old",
         P::award_fire_to_nail_in_life, "Award_Fire_to_nail_in_life", 20, 200},
        {P::lava_to_water_in_life, "Lava_to_water_in_life", P::lava_to_water_in_life_old, "Lava_to_water_in_life_old",
         P::award_lava_to_water_in_life, "Award_Lava_to_water_in_life", 5, 10},
        {P::win_five_game_in_life, "Win_five_game_in_life", P::win_five_game_in_life_old, "Win_five_game_in_life_old",
         P::award_win_five_game_in_life, "Award_Win_five_game_in_life", 5, 10},
    };
    for (const Row& row : rows) {
        ExpectBoundTo(row.target, row.targetKey, row.firstTarget);
        // The old target starts equal to the target, so both are checked against the same number:
        // for arrows 20 and 20, with an award of 200.
        ExpectBoundTo(row.old, row.oldKey, row.firstTarget);
        ExpectBoundTo(row.award, row.awardKey, row.firstAward);
    }
}

TEST_F(PlayerDataTest, IrregularKeysAreSpelledAsSavedProfilesHoldThem) {
    struct Bound {
        IntPref& property;
        const char* key;
        int fresh;
    };
    // These keys can't be derived from the member names. For example, fire_20_arows is stored
    // under "Fire_20_arow", without the last letter, while fire_60_arows keeps it.
    const std::vector<Bound> properties = {
        {P::gold, "Gold", 0},
        {P::level_current_save_people, "Level_Save_People", 1},
        {P::stick_man_select, "Stick_man_select", 0},
        {P::day_game, "Day_game", 0},
        {P::select_mission, "Select_Mission", 0},
        {P::fire_20_arows, "Fire_20_arow", 0},
        {P::fire_60_arows, "Fire_60_arows", 0},
        {P::complete_time_online_300s, "complete_time_online_300s", 0},
        {P::mission_complete_daily, "Mission_Complete_Daily", 0},
        {P::isSound, "Setting_Sound", 1},  // both switches on for a new player
        {P::isTheme, "Setting_Music", 1},
    };
    for (const Bound& bound : properties) ExpectBoundTo(bound.property, bound.key, bound.fresh);
}

TEST_F(PlayerDataTest, NumberedFamiliesAreReachableByNameAndByNumber) {
    struct Family {
        // The accessor returns a reference, which lets the test compare addresses and write
        // through the result.
        IntPref& (*byNumber)(int);
        int size;
        const char* keyPrefix;
        IntPref& first;
        IntPref& last;
    };
    const std::vector<Family> families = {
        {&P::stick_man, 20, "Stick_man", P::stick_man1, P::stick_man20},
        {&P::ID_Mission, 6, "Miss", P::ID_Mission1, P::ID_Mission6},
        {&P::GetMission, 6, "GetMission", P::GetMission1, P::GetMission6},
    };
    for (const Family& family : families) {
        // Comparing addresses shows that the numbered accessor hands out the very object behind
        // the named member, not a second property bound to the same key.
        EXPECT_EQ(&family.byNumber(1), &family.first);
        EXPECT_EQ(&family.byNumber(family.size), &family.last);
        // Numbers start at 1 and include the size, and the key is the prefix with the number
        // added, so stick_man(12) is kept under "Stick_man12". The temporary string lives until
        // the call returns, which is as long as the key pointer is needed.
        for (int n = 1; n <= family.size; ++n)
            ExpectBoundTo(family.byNumber(n), (family.keyPrefix + std::to_string(n)).c_str(), 0);
    }
}

TEST_F(PlayerDataTest, IncrementsAndCopiesGoThroughTheStore) {
    P::gold = P::gold + 250;
    P::gold = P::gold + 250;
    EXPECT_EQ(P::gold, 500);
    // Assigning one property to another copies the value and leaves the bindings alone: the 500
    // from gold must arrive under "Diamond".
    P::diamond = P::gold;
    EXPECT_EQ(Prefs::Instance().GetInt("Diamond"), 500);
    P::gold = P::gold - 600;  // no clamp: callers check prices before they subtract
    EXPECT_EQ(P::gold, -100);
}

TEST_F(PlayerDataTest, WritesSurviveReopeningTheStore) {
    const fs::path file = Paths::UserDataDir() / "player-data-tests" / "prefs.sqlite";
    // Leftovers of an earlier run would break the check that diamond, which this test does not
    // write, still reads 0.
    fs::remove_all(file.parent_path());
    Prefs::Open(file);
    P::gold = 1234;
    P::level_current_kill_enemy = 7;
    P::stick_man(12) = 1;

    // Opening the same path again replaces the current store, so the values below have to come
    // from the file.
    Prefs::Open(file);
    EXPECT_EQ(P::gold, 1234);
    EXPECT_EQ(P::level_current_kill_enemy, 7);
    // Written through the number and read through the name, so both ways must also agree after a
    // reopen.
    EXPECT_EQ(P::stick_man12, 1);
    EXPECT_EQ(P::diamond, 0);
}

// A power cut can take the journal's last commits; what matters most is in the file itself at once.
TEST_F(PlayerDataTest, BalancesUnlocksAndTheDailyResetAreSyncedToTheFileAtOnce) {
    const fs::path folder = Paths::UserDataDir() / "player-data-tests-durable";
    fs::remove_all(folder);
    const fs::path file = folder / "prefs.sqlite";
    Prefs::Open(file);
    P::gold = 250;
    P::diamond = 3;
    P::level_current_get_gold = 4;
    P::date_game = 20261224;

    // The copy is taken while the store is still open, before a close could move journal contents
    // into the database file. A value that was only in the journal would read as its default from
    // the copy, such as 0 for gold.
    const fs::path copy = folder / "file-alone.sqlite";
    fs::copy_file(file, copy);
    Prefs::Open(copy);  // the database file without its journal
    EXPECT_EQ(P::gold, 250);
    EXPECT_EQ(P::diamond, 3);
    EXPECT_EQ(P::level_current_get_gold, 4);
    EXPECT_EQ(P::date_game, 20261224);
}

// The progress behind the missions and achievements is kept under keys of our own, so a restart
// loses none of what the player can see.
TEST_F(PlayerDataTest, ProgressCountersAreBoundToTheirOwnKeys) {
    // These counters are checked with a default of 0. The two clocks carry fractions of a second,
    // so their keys are compared separately after the loop.
    struct Row {
        IntPref& counter;
        const char* key;
    };
    for (const Row& row : {
             Row{P::mode1, "Played_Save_People_Today"},
             Row{P::mode2, "Played_Get_Gold_Today"},
             Row{P::mode3, "Played_Kill_Enemy_Today"},
             Row{P::number_arrow_in_life, "Number_Arrow_In_Life"},
             Row{P::number_watch_video_in_life, "Number_Watch_Video_In_Life"},
             Row{P::number_save_princess_in_life, "Number_Save_Princess_In_Life"},
             Row{P::number_open_gold_in_life, "Number_Open_Gold_In_Life"},
             Row{P::number_kill_enemy_in_life, "Number_Kill_Enemy_In_Life"},
             Row{P::number_death_lava_in_life, "Number_Death_Lava_In_Life"},
             Row{P::number_fire_to_nail_in_life, "Number_Fire_To_Nail_In_Life"},
             Row{P::number_lava_to_water_in_life, "Number_Lava_To_Water_In_Life"},
             Row{P::number_win_five_game_in_life, "Number_Win_Five_Game_In_Life"},
         }) {
        ExpectBoundTo(row.counter, row.key, 0);
    }
    EXPECT_STREQ(P::time_online_300s.key(), "Time_Online_300s_Today");
    EXPECT_STREQ(P::number_online_in_life.key(), "Number_Online_In_Life");
}

TEST_F(PlayerDataTest, TheClocksReachTheStoreOnWholeSecondsAndWhenSaved) {
    // A plain assignment is stored at once. The additions that follow collect in memory, so the
    // property and the store can differ for a while.
    P::number_online_in_life = 10;
    P::number_online_in_life += 0.5f;
    EXPECT_FLOAT_EQ(P::number_online_in_life, 10.5f);
    EXPECT_FLOAT_EQ(Prefs::Instance().GetFloat("Number_Online_In_Life"), 10) << "not every frame";
    P::number_online_in_life += 0.25f;
    EXPECT_FLOAT_EQ(Prefs::Instance().GetFloat("Number_Online_In_Life"), 10);
    // The sum goes from 10.75 to 11.25 and so passes 11, which triggers the write. The full 11.25
    // is stored, not the rounded second.
    P::number_online_in_life += 0.5f;
    EXPECT_FLOAT_EQ(Prefs::Instance().GetFloat("Number_Online_In_Life"), 11.25f) << "a whole second was passed";
    P::number_online_in_life += 0.5f;
    // 11.75 has not passed the next whole second, so without this call the store would still hold
    // 11.25.
    PlayerData::SavePlayClock();
    EXPECT_FLOAT_EQ(Prefs::Instance().GetFloat("Number_Online_In_Life"), 11.75f);
    P::time_online_300s += 0.5f;
    P::number_online_in_life += 0.1f;
    // The reset drops what is only in memory: the clock stood at 11.85 and falls back to the
    // stored 11.75, and the 0.5 on the other clock was never written, so it reads 0.
    PlayerData::ResetPlayState();
    EXPECT_FLOAT_EQ(P::number_online_in_life, 11.75f) << "a restart loses only what was not yet written";
    EXPECT_FLOAT_EQ(P::time_online_300s, 0);
}

TEST_F(PlayerDataTest, RestartStartsThePlayStateOverAndKeepsTheProfileAndTheProgress) {
    const fs::path file = Paths::UserDataDir() / "player-data-restart" / "prefs.sqlite";
    fs::remove_all(file.parent_path());
    Prefs::Open(file);
    IntPref* const progress[] = {
        &P::number_arrow_in_life,         &P::number_watch_video_in_life,  &P::number_save_princess_in_life,
        &P::number_open_gold_in_life,     &P::number_kill_enemy_in_life,   &P::number_death_lava_in_life,
        &P::number_fire_to_nail_in_life,  &P::number_lava_to_water_in_life, &P::number_win_five_game_in_life,
        &P::mode1,                        &P::mode2,                       &P::mode3,
    };
    // The selected levels are plain integers with no key, which is why they return to 1 while the
    // counters above keep their 9.
    int* const selections[] = {&P::level_select_save_people, &P::level_select_get_gold, &P::level_select_kill_enemy};
    P::mode = P::MODE_GAME::KILL_ENEMY;
    for (IntPref* counter : progress) *counter = 9;
    for (int* field : selections) *field = 5;
    P::number_online_in_life = 42.5f;
    P::time_online_300s = 120;
    // The assignment stored 120, but adding 0.25 passes no whole second. The 120.25 expected after
    // the restart depends on the save in the next line.
    P::time_online_300s += 0.25f;
    PlayerData::SavePlayClock();  // the exit
    P::complete_level_40s = P::all_arrow_to_nail = P::isPopuptime = true;
    // These values differ from the starting ones, so the checks after the reset can tell a
    // restored value from one that was left alone.
    P::bonus_win_level = P::bonus_complete_level_40s = P::bonus_all_arrow_to_nail = 1;
    P::number_mission_stickman_complete = 1;
    P::isSound = P::isTheme = 0;
    P::arrow_in_life = 40;

    // Together these two calls imitate a new process: the values in memory start over, then the
    // profile is read from the file again.
    PlayerData::ResetPlayState();
    Prefs::Open(file);

    EXPECT_EQ(P::mode, P::MODE_GAME::NONE);
    for (IntPref* counter : progress) EXPECT_EQ(*counter, 9) << counter->key() << " keeps counting across restarts";
    for (int* field : selections) EXPECT_EQ(*field, 1);
    EXPECT_FLOAT_EQ(P::number_online_in_life, 42.5f);
    EXPECT_FLOAT_EQ(P::time_online_300s, 120.25f);
    EXPECT_FALSE(P::complete_level_40s || P::all_arrow_to_nail || P::isPopuptime);
    EXPECT_EQ(P::bonus_win_level, 250);
    EXPECT_EQ(P::bonus_complete_level_40s, 150);
    EXPECT_EQ(P::bonus_all_arrow_to_nail, 250);
    EXPECT_EQ(P::number_mission_stickman_complete, 15);
    EXPECT_EQ(P::isSound, 0) << "the player's switches outlive a restart";
    EXPECT_EQ(P::isTheme, 0);
    EXPECT_EQ(P::arrow_in_life, 40) << "the persisted target outlives a restart";
}

}  // namespace
}  // namespace velmora
