#pragma once
// Replays: recorded presses, drags and releases played into a level through the real
// pointer path (the UI event system, DragScreen, PlayerController), headless, with a fixed
// seed, a fresh in-memory profile and ads that never fill. At the end one JSON line tells
// the outcome; the run passes when it is what the file expects.
//
// A replay file:
//   {"version": 1, "level": "save_people/03" (or "level_file": PATH), "seed": 7,
//    "inputs": [{"t": 0.50, "down": [x, y]}, {"t": 0.60, "drag": [x, y]}, {"t": 0.90, "up": true}],
//    "expect": "win" | "lose:lava" | "lose" | "none", "max_seconds": 120}
// `t` is in scaled seconds since the level's first frame; points are canvas pixels of the
// 1920 x 1080 canvas, origin at the top left, y down. The replay ends 3 s after an ending,
// or at max_seconds.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/level/RecordedInputs.hpp"

namespace velmora {

class Engine;

struct ReplayFile {
    static constexpr int kVersion = 1;

    std::filesystem::path source;
    std::string level;                  // "save_people/03"; or the level file's name
    PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
    int levelNumber = 1;
    std::filesystem::path levelFile;    // set when the replay names a file instead of a level
    std::uint64_t seed = 0;
    std::vector<ReplayInput> inputs;
    std::string expect;                 // "win", "win:meet", "lose", "lose:lava", "none", ...
    float maxSeconds = 120;
    // kill_enemy: each monster's facing set, not drawn (bit i set: the i-th monster, in marker
    // order, faces right); nothing: drawn by the seed. Tests and the level tools set it; no file does.
    std::optional<std::uint32_t> facings;

    // Reads and checks a replay file; on failure `error` holds one line naming the file and the field.
    static std::optional<ReplayFile> Load(const std::filesystem::path& file, std::string& error);
    // The same from text; `file` is where the replay stands (a relative "level_file" is read
    // beside it) and names it in the error line.
    static std::optional<ReplayFile> Parse(std::string_view text, const std::filesystem::path& file, std::string& error);
};

struct ReplayResult {
    std::string level;
    LevelOutcome outcome;
    int arrowsLeft = 0;
    std::vector<std::pair<std::string, int>> counters;  // the counters this level moved, by how much
    bool complete_level_40s = false;
    bool all_arrow_to_nail = false;
    bool matches = false;  // the outcome is what the file expects
    // Cost of the run, for the benchmarks.
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    double worstFrameSeconds = 0;  // of the frames after the first
    double startFrameSeconds = 0;  // the first frame: the scene built, the level laid out, the actors spawned

    std::string ToJsonLine() const;
};

// Whether an outcome meets an expectation: "win" or "lose" alone accepts any reason.
bool OutcomeMatches(const LevelOutcome& outcome, const std::string& expect);

// Pushes one recorded input into the pointer queue, as a finger would make it; `pointer` is
// where the finger is (canvas pixels, y down), kept between calls for the release.
void PushRecordedInput(const ReplayInput& input, Vector2& pointer);

class ReplayRunner {
public:
    ReplayRunner() = delete;

    // Sets the process up for an unattended run of the replay's level, as every run that no
    // player watches needs (replays, the level tools, the benchmarks): a fresh in-memory profile
    // in which the ad question is already answered (so no card takes the pointer), ads that
    // never fill, the seed, and the level selected.
    static void StartUnattended(const ReplayFile& replay);

    // Plugs a headless platform that draws only the frames a screenshot shows into `engine` and
    // registers the game's scenes: what every unattended run plays in. False when the platform
    // cannot start.
    static bool InstallUnattended(Engine& engine);

    // Sets the running engine up to play the replay: the profile, the ads, the seed, the level
    // selection and the driver that feeds the inputs and, at the end, prints the line, sets the
    // exit code and quits. Returns the scene to load.
    static std::string Prepare(Engine& engine, const ReplayFile& replay);

    // Plays a replay to its end in an engine of its own (headless, no frames drawn) and gives
    // the result; for the end-to-end tests and the benchmarks. `print` also writes the line.
    static ReplayResult Play(const ReplayFile& replay, bool print = false);

    // The exit code of the last replay that ended in this process: 0 when it matched, 1 when
    // not; 0 when none ran.
    static int exitCode();
};

}  // namespace velmora
