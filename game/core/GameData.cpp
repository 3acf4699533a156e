/*
 * Serves template prefabs by id and keeps the daily mission progress, whose counters live in
 * PlayerData and not in this object. On waking, the first hub registers itself, clears the daily
 * counters if the stored date is not today's, and draws six missions if none are drawn yet. The
 * play clock then adds each frame's time to the online counters. CheckMissionInGame tells from
 * those counters whether a goal is met, and SetInitialMission clears a mission's counters only
 * when it is.
 */
#include "game/core/GameData.hpp"

#include <string>

#include "game/characters/Stickman.hpp"
#include "game/core/PlayerData.hpp"
#include "game/shooting/Bow.hpp"

namespace velmora {

namespace {

// Local time is used, so the day changes at the player's own midnight.
std::tm LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Finds the first template whose T component carries the id, so with duplicate ids the earlier
// entry wins. Empty entries and templates without a T are skipped, and an unknown id gives null.
template <typename T>
const Prefab* FindById(const std::vector<const Prefab*>& storage, int id) {
    for (const Prefab* prefab : storage) {
        if (!prefab) continue;
        if (const T* component = prefab->GetComponent<T>(); component && component->ID == id) return prefab;
    }
    return nullptr;
}

}  // namespace

void GameData::Awake() {
    if (instance) return;  // a later hub stays inert
    instance = this;
    DontDestroyOnLoad(gameObject());
    // The order matters: on a new day CheckTime sets select_mission back to 0, and only then does
    // SelectMissionInGame draw again. The other way round, the old draw would still count as done.
    CheckTime();
    SelectMissionInGame();
}

const Prefab* GameData::GetStickmanPrefab(int id, bool isPlayer) const {
    // The two lists are searched separately, so the same id can stand for one template in each.
    return FindById<Stickman>(isPlayer ? stickStoragePlayer : stickStoragePeople, id);
}

const Prefab* GameData::GetBowPrefab(int id) const { return FindById<Bow>(bowStorage, id); }

const Prefab* GameData::GetArrowPrefab(int id) const {
    // Arrows are found by position and not by an ID field. The size is cast to int so that a
    // negative id compares as negative instead of turning into a huge unsigned number.
    if (id < 0 || id >= static_cast<int>(arrowStorage.size())) {
        Log::Error("no arrow template at position ", id, " of the catalogue");
        return nullptr;
    }
    return arrowStorage[static_cast<std::size_t>(id)];
}

int GameData::GetOutfitWeaponId(int outfitId) const {
    if (outfitId < 0 || outfitId >= static_cast<int>(weaponOfOutfit.size())) return 0;
    return weaponOfOutfit[static_cast<std::size_t>(outfitId)];
}

void GameData::CheckTime() {
    const std::tm now = today ? today() : LocalToday();
    const int day = now.tm_mday;
    // Packs the date into one number that differs for every day, unlike the day of the month.
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 become 20240305.
    const int date = (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday;
    // Profiles from before the full date was kept fall back to the day of the month once.
    const bool sameDay = PlayerData::date_game != 0 ? PlayerData::date_game == date : PlayerData::day_game == day;
    if (sameDay) {
        // Gives a profile that matched by the day of the month its full date, so the next
        // comparison uses that.
        PlayerData::date_game = date;
        return;
    }
    PlayerData::day_game = day;
    PlayerData::date_game = date;
    PlayerData::fire_20_arows = 0;
    PlayerData::complete_5_game = 0;
    PlayerData::complete_3_level_save_people = 0;
    PlayerData::complete_3_level_get_gold = 0;
    PlayerData::complete_3_level_kill_enemy = 0;
    PlayerData::kill_2_enemy = 0;
    PlayerData::time_online_300s = 0;
    PlayerData::complete_15_level = 0;
    PlayerData::fire_60_arows = 0;
    PlayerData::complete_time_online_300s = 0;
    PlayerData::select_mission = 0;
    for (int slot = 1; slot <= 6; ++slot) PlayerData::GetMission(slot) = 0;
    // Kept in the profile so a restart keeps them within the day; a new day starts them over.
    PlayerData::mode1 = 0;
    PlayerData::mode2 = 0;
    PlayerData::mode3 = 0;
}

void GameData::OnDestroy() {
    if (instance.get() == this) PlayerData::SavePlayClock();  // the process is ending
}

void GameData::SetTimePlayGame() {
    // A new scene has loaded: the seconds not yet written are saved with it.
    const float sinceLoad = Time::timeSinceLevelLoad();
    // The time since loading only falls when a scene has replaced another, for example from 42 to
    // 0.02 seconds.
    if (sinceLoad < sinceSceneLoad_) PlayerData::SavePlayClock();
    sinceSceneLoad_ = sinceLoad;

    const float dt = Time::deltaTime();
    bool hasOnlineMission = false;
    for (int slot = 1; slot <= 6; ++slot) {
        hasOnlineMission |= PlayerData::ID_Mission(slot) == static_cast<int>(PlayerData::MISSION_GAME::mission_kill_time_online_300s);
    }
    // Seconds count only while the online mission is in one of the six slots and its flag is still
    // 0. The flag is set on the first update that finds 300 or more, one update after the last
    // addition.
    if (hasOnlineMission && PlayerData::complete_time_online_300s == 0) {
        if (PlayerData::time_online_300s < 300) {
            PlayerData::time_online_300s += dt;
        } else {
            PlayerData::complete_time_online_300s = 1;
        }
    }
    PlayerData::number_online_in_life += dt;

    const bool inMenu = Engine::Instance().scenes().GetActiveScene().name().find("menu") != std::string::npos;
    // online_in_life is in minutes and the counter in seconds, so a value of 10 is reached at 600.
    // isPopuptime keeps the message from returning on each later frame.
    if (inMenu && PlayerData::number_online_in_life >= PlayerData::online_in_life * 60.0f && !PlayerData::isPopuptime) {
        PlayerData::isPopuptime = true;
        if (menuPopup) menuPopup("Online " + std::to_string(static_cast<int>(PlayerData::online_in_life)) + " minutes");
    }
}

void GameData::SelectMissionInGame() {
    // The mark is kept in PlayerData, so waking again on the same day keeps the missions already
    // drawn.
    if (PlayerData::select_mission != 0) return;
    PlayerData::select_mission = 1;
    std::vector<int> remaining{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int slot = 1; slot <= 6; ++slot) {
        const int index = Random::Range(0, static_cast<int>(remaining.size()));
        PlayerData::ID_Mission(slot) = remaining[static_cast<std::size_t>(index)];
        // Removing the drawn id keeps the six missions distinct. If index 3 yields 3 on the first
        // draw, the same index yields 4 on the second. Ten ids for six draws leave five to choose
        // from at the last.
        remaining.erase(remaining.begin() + index);
    }
}

bool GameData::CheckMissionInGame(int idMission) const {
    using M = PlayerData::MISSION_GAME;
    // An id that matches no case falls through to the final return and counts as not met.
    switch (static_cast<M>(idMission)) {
        case M::mission_20_arrows: return PlayerData::fire_20_arows >= 20;
        case M::mission_complete_5_game: return PlayerData::complete_5_game >= 5;
        case M::mission_complete_3_level:
            return PlayerData::complete_3_level_save_people >= 3 && PlayerData::complete_3_level_get_gold >= 3 &&
                   PlayerData::complete_3_level_kill_enemy >= 3;
        case M::mission_play_three_mode: return PlayerData::mode1 >= 1 && PlayerData::mode2 >= 1 && PlayerData::mode3 >= 1;
        case M::mission_kill_2_enemy: return PlayerData::kill_2_enemy >= 2;
        case M::mission_kill_time_online_300s: return PlayerData::time_online_300s >= 300.0f;
        case M::complete_2_mission: return false;  // judged by the missions screen over the other slots
        case M::mission_complete_15_level: return PlayerData::complete_15_level >= 15;
        case M::mission_complete_each_mode_3_level:
            return PlayerData::complete_3_level_save_people >= 3 || PlayerData::complete_3_level_get_gold >= 3 ||
                   PlayerData::complete_3_level_kill_enemy >= 3;
        case M::mission_fire_60_arows: return PlayerData::fire_60_arows >= 60;
    }
    return false;
}

void GameData::SetInitialMission(int idMission) {
    // Progress short of the goal is kept; only a mission whose goal is met starts over.
    if (!CheckMissionInGame(idMission)) return;
    using M = PlayerData::MISSION_GAME;
    switch (static_cast<M>(idMission)) {
        case M::mission_20_arrows: PlayerData::fire_20_arows = 0; break;
        case M::mission_complete_5_game: PlayerData::complete_5_game = 0; break;
        // Both missions read the same three counters, so clearing them for one also restarts the
        // other.
        case M::mission_complete_3_level:
        case M::mission_complete_each_mode_3_level:
            PlayerData::complete_3_level_save_people = 0;
            PlayerData::complete_3_level_get_gold = 0;
            PlayerData::complete_3_level_kill_enemy = 0;
            break;
        case M::mission_play_three_mode:
            PlayerData::mode1 = 0;
            PlayerData::mode2 = 0;
            PlayerData::mode3 = 0;
            break;
        case M::mission_kill_2_enemy: PlayerData::kill_2_enemy = 0; break;
        // Only the seconds are cleared. While complete_time_online_300s is 1 the play clock adds
        // nothing to them, and CheckTime sets that flag back to 0 on a new day.
        case M::mission_kill_time_online_300s: PlayerData::time_online_300s = 0; break;
        case M::complete_2_mission: break;
        case M::mission_complete_15_level: PlayerData::complete_15_level = 0; break;
        case M::mission_fire_60_arows: PlayerData::fire_60_arows = 0; break;
    }
}

}  // namespace velmora
