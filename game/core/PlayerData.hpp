#pragma once
// The player's progress and the state carried between scenes. The profile half persists every
// property under its own key of the preference store; the play-state half lives for one run.
// Main thread only.
#include <cstdint>

namespace velmora {

// One persisted integer of the profile, bound to its key: reading it reads the store, assigning it
// writes the store at once. `PlayerData::gold = PlayerData::gold + 250;` is the way to add.
class IntPref {
public:
    // Balances, unlocks and the daily reset are what a player would miss after a power cut: their
    // writes are synced to the disk at once, not only at the next checkpoint.
    enum class Durability { Committed, Synced };

    constexpr IntPref(const char* key, int def, Durability durability = Durability::Committed)
        : key_(key), def_(def), durability_(durability) {}
    // A copy would be a second handle on the same key rather than a snapshot of its value, so
    // there is none; keep a value with `int before = PlayerData::gold;`.
    IntPref(const IntPref&) = delete;

    operator int() const;
    IntPref& operator=(int value);
    IntPref& operator=(const IntPref& other);  // writes the other's value under this key
    IntPref& operator+=(int n) { return *this = *this + n; }

    const char* key() const { return key_; }
    int defaultValue() const { return def_; }

private:
    const char* key_;
    int def_;
    Durability durability_;
};

// Seconds of play kept in the profile. They grow every frame, yet reach the store only when the
// count passes a whole second and when `Save` is called (a scene change, the exit): the disk is
// not written every frame, and a restart loses less than a second.
class SecondsPref {
public:
    constexpr explicit SecondsPref(const char* key) : key_(key) {}
    SecondsPref(const SecondsPref&) = delete;
    SecondsPref& operator=(const SecondsPref&) = delete;

    operator float() const;                 // the stored seconds and those not yet written
    SecondsPref& operator=(float seconds);  // writes at once
    SecondsPref& operator+=(float dt);      // writes when a whole second is passed
    void Save();
    // Drops what was not yet written, as a restart would; a reopened profile is read afresh.
    void Forget() { unsaved_ = 0; }

    const char* key() const { return key_; }

private:
    const char* key_;
    float unsaved_ = 0;
};

class PlayerData {
public:
    // Kill-enemy is 2 and get-gold 3: stored mission progress and scene code rely on these numbers.
    enum class MODE_GAME : int32_t { NONE = 0, SAVE_PEOPLE = 1, KILL_ENEMY = 2, GET_GOLD = 3 };

    // Daily mission ids, as stored in the "Miss1".."Miss6" slots.
    enum class MISSION_GAME : int32_t {
        mission_20_arrows = 0,
        mission_complete_5_game = 1,
        mission_complete_3_level = 2,
        mission_play_three_mode = 3,
        mission_kill_2_enemy = 4,
        mission_kill_time_online_300s = 5,
        complete_2_mission = 6,
        mission_complete_15_level = 7,
        mission_complete_each_mode_3_level = 8,
        mission_fire_60_arows = 9,
    };

    PlayerData() = delete;

    // ---- Profile: currency and campaign progress ----
    static inline IntPref gold{"Gold", 0, IntPref::Durability::Synced};
    static inline IntPref diamond{"Diamond", 0, IntPref::Durability::Synced};
    static inline IntPref level_current_save_people{"Level_Save_People", 1, IntPref::Durability::Synced};
    static inline IntPref level_current_get_gold{"Level_Get_Gold", 1, IntPref::Durability::Synced};
    static inline IntPref level_current_kill_enemy{"Level_Kill_Enemy", 1, IntPref::Durability::Synced};

    // ---- Profile: outfits; 1 when the outfit of that number is owned ----
    static inline IntPref stick_man1{"Stick_man1", 0};
    static inline IntPref stick_man2{"Stick_man2", 0};
    static inline IntPref stick_man3{"Stick_man3", 0};
    static inline IntPref stick_man4{"Stick_man4", 0};
    static inline IntPref stick_man5{"Stick_man5", 0};
    static inline IntPref stick_man6{"Stick_man6", 0};
    static inline IntPref stick_man7{"Stick_man7", 0};
    static inline IntPref stick_man8{"Stick_man8", 0};
    static inline IntPref stick_man9{"Stick_man9", 0};
    static inline IntPref stick_man10{"Stick_man10", 0};
    static inline IntPref stick_man11{"Stick_man11", 0};
    static inline IntPref stick_man12{"Stick_man12", 0};
    static inline IntPref stick_man13{"Stick_man13", 0};
    static inline IntPref stick_man14{"Stick_man14", 0};
    static inline IntPref stick_man15{"Stick_man15", 0};
    static inline IntPref stick_man16{"Stick_man16", 0};
    static inline IntPref stick_man17{"Stick_man17", 0};
    static inline IntPref stick_man18{"Stick_man18", 0};
    static inline IntPref stick_man19{"Stick_man19", 0};
    static inline IntPref stick_man20{"Stick_man20", 0};
    static IntPref& stick_man(int number);  // 1..20
    // The id of the outfit the hero wears.
    static inline IntPref stick_man_select{"Stick_man_select", 0};

    // ---- Profile: settings; the effects and the music, on (1) or off (0), kept across restarts ----
    static inline IntPref isSound{"Setting_Sound", 1};
    static inline IntPref isTheme{"Setting_Music", 1};
    // The guide line shows all its dots rather than the weapon's reach; off (0) by default.
    static inline IntPref aimAssist{"Setting_Aim_Assist", 0};
    // Less motion: no camera swing, no spinning rays, no bouncing, shorter fades; off by default.
    static inline IntPref lessMotion{"Setting_Less_Motion", 0};
    // Larger text: 100, 125 or 150 (per cent of every label's size).
    static inline IntPref textSize{"Setting_Text_Size", 100};
    // The frame counter in a corner (frames per second, draw calls); off by default.
    static inline IntPref showFps{"Setting_Show_FPS", 0};

    // ---- Profile: daily missions ----
    static inline IntPref day_game{"Day_game", 0};
    // The full date (YYYYMMDD) of the last daily reset: the day of the month alone would let a
    // player who returns on the same day number a month later keep last month's missions.
    static inline IntPref date_game{"Date_game_full", 0, IntPref::Durability::Synced};
    static inline IntPref select_mission{"Select_Mission", 0};
    static inline IntPref ID_Mission1{"Miss1", 0};
    static inline IntPref ID_Mission2{"Miss2", 0};
    static inline IntPref ID_Mission3{"Miss3", 0};
    static inline IntPref ID_Mission4{"Miss4", 0};
    static inline IntPref ID_Mission5{"Miss5", 0};
    static inline IntPref ID_Mission6{"Miss6", 0};
    static IntPref& ID_Mission(int slot);  // 1..6, a MISSION_GAME value
    static inline IntPref GetMission1{"GetMission1", 0};
    static inline IntPref GetMission2{"GetMission2", 0};
    static inline IntPref GetMission3{"GetMission3", 0};
    static inline IntPref GetMission4{"GetMission4", 0};
    static inline IntPref GetMission5{"GetMission5", 0};
    static inline IntPref GetMission6{"GetMission6", 0};
    static IntPref& GetMission(int slot);  // 1..6, 1 once that slot's reward was claimed today
    static inline IntPref fire_20_arows{"Fire_20_arow", 0};
    static inline IntPref fire_60_arows{"Fire_60_arows", 0};
    static inline IntPref complete_5_game{"Complete_5_game", 0};
    static inline IntPref complete_15_level{"Complete_15_level", 0};
    static inline IntPref complete_3_level_save_people{"Complete_3_level_save_people", 0};
    static inline IntPref complete_3_level_get_gold{"Complete_3_level_get_gold", 0};
    static inline IntPref complete_3_level_kill_enemy{"Complete_3_level_kill_enemy", 0};
    static inline IntPref kill_2_enemy{"Kill_2_enemy", 0};
    static inline IntPref complete_time_online_300s{"complete_time_online_300s", 0};
    // Claimed missions counted towards the mission-reward outfit; the daily reset keeps it.
    static inline IntPref mission_complete_daily{"Mission_Complete_Daily", 0};
    // 1 once a save-people, get-gold or kill-enemy level was started today (the three-modes
    // mission), and the seconds played today towards the 300-second mission. Kept in the
    // profile so a restart on the same day loses no progress; the daily reset clears them.
    static inline IntPref mode1{"Played_Save_People_Today", 0};
    static inline IntPref mode2{"Played_Get_Gold_Today", 0};
    static inline IntPref mode3{"Played_Kill_Enemy_Today", 0};
    static inline SecondsPref time_online_300s{"Time_Online_300s_Today"};

    // ---- Profile: lifetime achievements; the current target, the previous tier's target and the
    // current tier's award of each. The keys' irregular spellings are what existing profiles hold. ----
    static inline IntPref arrow_in_life{"Arrow_In_Life", 20};
    static inline IntPref arrow_in_life_old{"Arrow_In_Life_Old", 20};
    static inline IntPref award_arrow_in_life{"Award_Arrow_In_Life", 200};
    static inline IntPref watch_video_in_life{"Watch_Video_In_Life", 3};
    static inline IntPref watch_video_in_life_old{"Watch_Video_In_Life_old", 3};
    static inline IntPref award_watch_video_in_life{"Award_Watch_Video_In_Life", 500};
    static inline IntPref online_in_life{"Online_In_Life", 5};
    static inline IntPref online_in_life_old{"Online_In_Life_OLd", 5};
    static inline IntPref award_online_in_life{"Award_Online_In_Life", 500};
    static inline IntPref save_princess_in_life{"Save_princess_in_life", 2};
    static inline IntPref save_princess_in_life_old{"Save_princess_in_life_old", 2};
    static inline IntPref award_save_princess_in_life{"Award_Save_princess_in_life", 300};
    static inline IntPref open_gold_in_life{"Open_gold_in_life", 2};
    static inline IntPref open_gold_in_life_old{"Open_gold_in_life_old", 2};
    static inline IntPref award_open_gold_in_life{"Award_Open_gold_in_life", 300};
    static inline IntPref kill_enemy_in_life{"Kill_enemy_in_life", 2};
    static inline IntPref kill_enemy_in_life_old{"Kill_enemy_in_life_old", 2};
    static inline IntPref award_kill_enemy_in_life{"Award_Kill_enemy_in_life", 300};
    static inline IntPref death_in_life{"Death_in_life", 3};
    static inline IntPref death_in_life_old{"Death_in_life_old", 3};
    static inline IntPref award_death_in_life{"Award_Death_in_life", 200};
    static inline IntPref fire_to_nail_in_life{"Fire_to_nail_in_life", 20};
    static inline IntPref fire_to_nail_in_life_old{"Fire_to_nail_in_life_old", 20};
    static inline IntPref award_fire_to_nail_in_life{"Award_Fire_to_nail_in_life", 200};
    static inline IntPref lava_to_water_in_life{"Lava_to_water_in_life", 5};
    static inline IntPref lava_to_water_in_life_old{"Lava_to_water_in_life_old", 5};
    static inline IntPref award_lava_to_water_in_life{"Award_Lava_to_water_in_life", 10};
    static inline IntPref win_five_game_in_life{"Win_five_game_in_life", 5};
    static inline IntPref win_five_game_in_life_old{"Win_five_game_in_life_old", 5};
    static inline IntPref award_win_five_game_in_life{"Award_Win_five_game_in_life", 10};

    // ---- Profile: the progress of each achievement since its last claim, kept across restarts ----
    static inline IntPref number_arrow_in_life{"Number_Arrow_In_Life", 0};
    static inline IntPref number_watch_video_in_life{"Number_Watch_Video_In_Life", 0};
    static inline SecondsPref number_online_in_life{"Number_Online_In_Life"};
    static inline IntPref number_save_princess_in_life{"Number_Save_Princess_In_Life", 0};
    static inline IntPref number_open_gold_in_life{"Number_Open_Gold_In_Life", 0};
    static inline IntPref number_kill_enemy_in_life{"Number_Kill_Enemy_In_Life", 0};
    static inline IntPref number_death_lava_in_life{"Number_Death_Lava_In_Life", 0};
    static inline IntPref number_fire_to_nail_in_life{"Number_Fire_To_Nail_In_Life", 0};
    static inline IntPref number_lava_to_water_in_life{"Number_Lava_To_Water_In_Life", 0};
    static inline IntPref number_win_five_game_in_life{"Number_Win_Five_Game_In_Life", 0};
    // Writes the two clocks' unwritten seconds.
    static void SavePlayClock();

    // A level's hint is paid for (a video or coins) until the level is won; then the next hint
    // of that level costs again.
    static bool HintPaid(MODE_GAME mode, int level);
    static void SetHintPaid(MODE_GAME mode, int level, bool paid);
    // The tutorial hand of a mode's first level shows until the mode's first win.
    static bool TutorialDone(MODE_GAME mode);
    static void SetTutorialDone(MODE_GAME mode);

private:
    // The play state's start values, written once: the public fields below alias these members, so
    // ResetPlayState puts every one of them back with a single assignment.
    struct PlayState {
        MODE_GAME mode = MODE_GAME::NONE;
        int level_select_save_people = 1;
        int level_select_get_gold = 1;
        int level_select_kill_enemy = 1;
        bool complete_level_40s = false;
        bool all_arrow_to_nail = false;
        int bonus_win_level = 250;
        int bonus_complete_level_40s = 150;
        int bonus_all_arrow_to_nail = 250;
        int number_mission_stickman_complete = 15;
        bool isPopuptime = false;
        MODE_GAME hint_mode = MODE_GAME::NONE;
        int hint_level = 0;
        bool open_campain_on_menu = false;
        bool open_shop_on_menu = false;
        bool consent_asked_later = false;
    };
    static PlayState playState_;

public:
    // ---- Play state: not persisted, back to its start values on every launch ----
    // Puts the play state back to what a new process starts with (the clocks' unwritten seconds
    // are dropped).
    static void ResetPlayState();

    static inline MODE_GAME& mode = playState_.mode;
    static inline int& level_select_save_people = playState_.level_select_save_people;
    static inline int& level_select_get_gold = playState_.level_select_get_gold;
    static inline int& level_select_kill_enemy = playState_.level_select_kill_enemy;
    static inline bool& complete_level_40s = playState_.complete_level_40s;
    static inline bool& all_arrow_to_nail = playState_.all_arrow_to_nail;
    static inline int& bonus_win_level = playState_.bonus_win_level;
    static inline int& bonus_complete_level_40s = playState_.bonus_complete_level_40s;
    static inline int& bonus_all_arrow_to_nail = playState_.bonus_all_arrow_to_nail;
    static inline int& number_mission_stickman_complete = playState_.number_mission_stickman_complete;
    static inline bool& isPopuptime = playState_.isPopuptime;
    // The level opened from its hint button (mode and level): while its hint is paid for, it
    // shows the recorded solution shot by shot, on every try until it is won.
    static inline MODE_GAME& hint_mode = playState_.hint_mode;
    static inline int& hint_level = playState_.hint_level;
    // Set when the player leaves a level (Home, or Back from a result screen): the menu then
    // opens on the mode's campaign map instead of the start screen, once.
    static inline bool& open_campain_on_menu = playState_.open_campain_on_menu;
    // Set when a player short of coins in a level asks for the shop: the menu then opens on the
    // shop's coin page, once.
    static inline bool& open_shop_on_menu = playState_.open_shop_on_menu;
    // Esc on the ads and analytics question: "ask me later", so not again in this run; the
    // question comes back at the next launch until it is answered.
    static inline bool& consent_asked_later = playState_.consent_asked_later;
};

inline PlayerData::PlayState PlayerData::playState_{};

}  // namespace velmora
