/*
 * Follows one try of a level and passes each step to the profile's counts and the analytics
 * bridge. The owner must set level, mode and levelNumber before Start, which counts the try;
 * Update then polls the controller until it reports an ending. Retries, hints and skips arrive
 * through static calls that find the funnel through current, and are only sent, not counted here.
 * PrintTable needs no funnel and reads the stored counts.
 */
#include "game/level/LevelFunnel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "game/core/LevelStats.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/services/QNBridge.hpp"

namespace velmora {

void LevelFunnel::Awake() { current = this; }

void LevelFunnel::OnDestroy() {
    // Clears current only if it is still this one, so a funnel that woke before the old one was
    // destroyed stays in place.
    if (current.get() == this) current.reset();
}

void LevelFunnel::Start() {
    if (!counted()) return;
    level_stats::CountTry(mode, levelNumber);
    Send("level_start");
}

// The controller decides the ending; the funnel notes it on the frame it is reached.
void LevelFunnel::Update() {
    if (ended_ || !level || !level->levelOutcome().ended()) return;
    // Set before the counted check, so an ending is handled once, even for a level that is not
    // counted.
    ended_ = true;
    if (!counted()) return;
    const LevelOutcome& outcome = level->levelOutcome();
    if (outcome.kind == LevelOutcome::Kind::Win) {
        // The stars come from PlayerData's values for the level just won, so they must be read
        // before another level changes them.
        const int stars = level_stats::StarsOfWin(PlayerData::all_arrow_to_nail, PlayerData::complete_level_40s);
        level_stats::CountWin(mode, levelNumber, outcome.time, stars);
        Send("level_win");
    } else {
        level_stats::CountLoss(mode, levelNumber, outcome.reason);
        Send("level_lose", level_stats::CountedReason(outcome.reason));
    }
}

void LevelFunnel::Retried() {
    if (current) current->Send("level_retry");
}
void LevelFunnel::HintTaken() {
    if (current) current->Send("level_hint");
}
void LevelFunnel::Skipped() {
    if (current) current->Send("level_skip");
}

int LevelFunnel::PrintTable(std::ostream& out) {
    using MODE = PlayerData::MODE_GAME;
    // Right-aligns text: "12" in width 5 gets three spaces. Text that fills its column still gets
    // one, so neighbours never run together.
    const auto cell = [&out](std::string_view text, int width) {
        out << std::string(width > static_cast<int>(text.size()) ? width - text.size() : 1, ' ') << text;
    };
    out << "mode       ";
    cell("level", 5);
    for (const char* column : {"tries", "wins", "losses"}) cell(column, 8);
    // A reason's column is its name's length, at least 5, plus 2: four letters give 7, seven give
    // 9. The rows below must use the same sum to line up.
    for (std::string_view reason : kLossReasons) cell(reason, static_cast<int>(std::max<std::size_t>(reason.size(), 5)) + 2);
    cell("best time", 11);
    cell("stars", 7);
    out << '\n';

    int rows = 0;
    for (MODE mode : {MODE::SAVE_PEOPLE, MODE::GET_GOLD, MODE::KILL_ENEMY}) {
        for (int level = 1; level <= LevelCount(mode); ++level) {
            const LevelStats stats = level_stats::Of(mode, level);
            // Levels with no try, win or loss get no row.
            if (stats.tries == 0 && stats.wins == 0 && stats.lossCount() == 0) continue;
            ++rows;
            const std::string name(LevelFolderName(mode));
            out << name << std::string(name.size() < 11 ? 11 - name.size() : 1, ' ');
            cell(std::to_string(level), 5);
            for (int count : {stats.tries, stats.wins, stats.lossCount()}) cell(std::to_string(count), 8);
            for (std::size_t i = 0; i < kLossReasons.size(); ++i) {
                cell(std::to_string(stats.losses[i]), static_cast<int>(std::max<std::size_t>(kLossReasons[i].size(), 5)) + 2);
            }
            char best[32] = "-";
            // A best time of 0 means none yet and keeps the dash.
            if (stats.bestTime > 0) std::snprintf(best, sizeof best, "%.1f s", stats.bestTime);
            cell(best, 11);
            cell(std::to_string(stats.stars), 7);
            out << '\n';
        }
    }
    if (rows == 0) out << "(no level has been played on this profile yet)\n";
    return rows;
}

void LevelFunnel::Send(std::string_view event, std::string_view reason) const {
    QNBridge* bridge = QNBridge::instance.get();
    // Checked again here because the static calls come straight to Send.
    if (!bridge || !counted()) return;
    const float seconds = level ? level->levelTime() : 0;
    EventParameters parameters{
        {"level", std::int64_t{levelNumber}},
        {"mode", std::string(LevelFolderName(mode))},
        {"time", std::round(seconds * 10) / 10.0},  // tenths are plenty, and keep the lines short
        {"arrows_left", std::int64_t{level ? level->arrowsLeft() : 0}},
    };
    // Only a loss passes a reason; other events go out without that key.
    if (!reason.empty()) parameters.push_back({"reason", std::string(reason)});
    bridge->LogGameEvent(event, parameters);
}

}  // namespace velmora
