#pragma once
// The level report (`velmora --level-report PATH...`): per level, the shots its solution needs,
// the arrows given, each shot's widest band of winning aims (the aim search turning that shot
// of NN.solution.json while the others stay as recorded), the pins the solution moves and its
// time, and for kill_enemy the share of a full circle of first shots that wins with that shot
// alone. It is the measured ramp of the campaigns: the table in data/levels/DESIGN.md is
// written from it, never by hand.
//
// Measuring every band takes minutes, so each level's row is kept in data/levels/
// level-report.json under a hash of the level's and its solution's contents, and measured
// again only when they change or the solution no longer plays as the row says (a change to the
// physics). The check (`--check`, run by CTest) measures nothing: it plays each solution once
// and compares the table with the guide's.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/PlayerData.hpp"

namespace velmora {

// The widest run of winning aims around one recorded shot.
struct ShotBand {
    float degrees = 0;
    float pixels = 0;      // at the finger, for the shot's drag length
    bool atLeast = false;  // the search reached its limit on a side without a miss
};

struct LevelReportRow {
    std::string level;  // "save_people/03": the file's folder and name
    PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
    int number = 0;  // 0 for a file not numbered NN
    std::string hash;  // of the level's and its solution's contents
    int shots = 0;
    int arrows = 0;
    std::vector<ShotBand> bands;  // one per shot of the solution
    std::string pinsMoved;        // "tap gate", "gate*2"
    float time = 0;               // the solution's ending, seconds of play
    bool wins = false;            // the solution wins (kill_enemy: whichever way the monsters face)
    std::optional<float> firstShotWins;  // kill_enemy: the share of first shots that win alone

    int page() const;
    std::optional<float> NarrowestPixels() const;
};

class LevelDesignReport {
public:
    LevelDesignReport() = delete;

    // Measures one level from its file and the solution beside it; nothing, with `error`
    // saying why (one line naming the file), when either cannot be read.
    static std::optional<LevelReportRow> Measure(const std::filesystem::path& levelFile, std::string& error);

    // The table as the design guide holds it, by mode, with the page medians of each mode.
    static std::string Table(const std::vector<LevelReportRow>& rows);

    // Prints the table of the level files the paths name, measuring the levels whose kept rows
    // are missing or stale and keeping what it measured; over the shipped folder alone it also
    // writes the table into the design guide. With `check` it measures and writes nothing and
    // fails when a kept row or the guide's table is stale. Returns the exit code.
    // The guide (DESIGN.md) and the kept rows (level-report.json) stand in `folder`.
    static int Run(const std::vector<std::filesystem::path>& paths, bool check, const std::filesystem::path& folder = ShippedFolder());

    static std::filesystem::path ShippedFolder();  // data/levels
};

}  // namespace velmora
