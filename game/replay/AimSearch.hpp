#pragma once
// The aim search of the level tools and the level report: a level played from a fresh start
// once per candidate shot (and once per seed and monster facing asked for), what each
// candidate did, and the bands of neighbouring aims that all end as wanted, with their width
// in degrees and in pixels at the finger. Every play gets an engine, a profile, a seed and a
// scene of its own, so no candidate is changed by the ones played before it.
#include <cstdint>
#include <filesystem>
#include <functional>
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

struct LevelFile;

// A band narrower than this at the finger needs a steadier hand than a player has.
constexpr float kFragileBandPixels = 10;

// A shot as the tools write it: a press at canvas pixel `press` (1920 x 1080, y down) and a drag
// of `length` pixels; `angle` is the way the arrow goes (0 towards +x, 90 straight up).
struct AimShot {
    Vector2 press{960, 540};
    float angle = 0;
    float length = 220;
    float t = -1;  // when the finger presses; below 0: 2 s after the shot before (the first at 0.5 s)
};

// The inputs of the shots as a replay holds them (and as mkreplay.py writes them): a press,
// three drags 0.05 s apart and the release 0.3 s after the press.
std::vector<ReplayInput> ShotInputs(const std::vector<AimShot>& shots);

// Which way the monsters of a kill_enemy level face while a level is played.
struct FacingChoice {
    enum class Kind { Drawn, All, Fixed };
    Kind kind = Kind::Drawn;
    std::uint32_t facesRight = 0;  // Fixed: bit i set, the i-th monster faces right

    // "drawn" (by the seed), "all" (every combination) or one letter per monster in marker order
    // ("LRL"); nothing, with `error` saying why, for anything else.
    static std::optional<FacingChoice> Parse(std::string_view text, int monsters, std::string& error);
};

// The monsters' facings as letters in marker order: "LRL".
std::string FacingLetters(std::uint32_t facesRight, int monsters);
// The monster markers of a level.
int MonsterCount(const LevelFile& level);

// One way a level is played: a seed and, if set, the monsters' facings.
struct PlayVariant {
    std::uint64_t seed = 1;
    std::optional<std::uint32_t> facings;  // bit i set: the i-th monster faces right

    std::string Name(int monsters) const;  // "seed 3", "seed 3 facing LR"
};

// Every seed with every facing the choice names (the facings vary fastest). At most 16
// monsters for "all" (65,536 combinations).
std::vector<PlayVariant> PlayVariants(const std::vector<std::uint64_t>& seeds, const FacingChoice& facings, int monsters);

// One play of a level from a fresh start.
struct ShotPlay {
    std::filesystem::path levelFile;
    PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
    PlayVariant variant;
    std::vector<ReplayInput> inputs;
    float settle = 12;  // the play stops this long after the last input (or 0.1 s after an ending)
    std::function<void(float levelTime)> watch;  // called once a frame while the level runs
};

struct PlayedShots {
    bool levelOpened = false;
    LevelOutcome outcome;  // none when the level had not ended when the play stopped
    int arrowsLeft = 0;
    int monstersAlive = 0;
    std::vector<std::pair<std::string, int>> pinsMoved;  // each pin set moving, by name, and how often
    float lastPinMoved = 0;  // level time the last pin was set moving

    std::string PinsText() const;  // "gate tap*2"
};

// Plays the inputs into the level in an engine of its own, headless, as a replay plays.
PlayedShots PlayShots(const ShotPlay& play);

// One candidate last shot and what it did in each of the plays it got.
struct AimCandidate {
    float angle = 0;
    float length = 0;
    std::vector<PlayedShots> plays;  // one per variant, stopping at the first that missed
    bool wanted = false;             // every variant ended as wanted
    std::size_t missedVariant = 0;   // the variant that missed, when not wanted
};

// A run of neighbouring angles, at one drag length, that all end as wanted.
struct AimBand {
    float length = 0;
    float first = 0, last = 0;  // degrees
    int aims = 0;

    float Degrees() const { return last - first; }
    // How far the finger may stray across the band at the end of a drag of `length` pixels.
    float Pixels() const;
    float Middle() const { return (first + last) / 2; }
    bool Fragile() const { return Pixels() < kFragileBandPixels; }
};

class AimSearch {
public:
    AimSearch() = delete;

    struct Setup {
        std::filesystem::path levelFile;
        PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
        float settle = 12;
        std::string expect = "win";
        std::vector<PlayVariant> variants{PlayVariant{}};
        // The inputs of a candidate whose last shot goes at `angle` with a drag of `length`.
        std::function<std::vector<ReplayInput>(float angle, float length)> inputsOf;
        std::function<void(const AimCandidate&)> onCandidate;  // told as each candidate is done
        std::function<void(float levelTime)> watch;            // handed to every play
    };

    // Plays every angle at every length, each from a fresh start.
    static std::vector<AimCandidate> Run(const Setup& setup, const std::vector<float>& angles, const std::vector<float>& lengths);
    // The bands of the grid, per length in the order given.
    static std::vector<AimBand> Bands(const std::vector<AimCandidate>& tried, const std::vector<float>& angles,
                                      const std::vector<float>& lengths);
    // The widest band (by degrees, then by aims), or null when there is none.
    static const AimBand* Widest(const std::vector<AimBand>& bands);
};

}  // namespace velmora
