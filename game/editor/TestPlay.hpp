#pragma once
// Playing the level being made, at once, in its mode's gameplay scene: the level is written to
// a file of its own beside the player's levels, a fresh profile in memory stands in for the
// player's (a test-play pays no coins and moves no counter), and every way out of the level leads
// back to the editor, where the player's profile is put back. Each test-play's pointer input is
// recorded in the replay format; the inputs of a win become the level's solution.
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

class Engine;

class TestPlay {
public:
    TestPlay() = delete;

    // Sets the level up to be played and names the scene to load; nothing, with `error` saying
    // why in one line, when the level cannot be played (the check's error, a file not written).
    static std::optional<std::string> Begin(Engine& engine, std::string& error);
    // The same for a level kept in the player's folder (played from "My levels", where the way
    // back leads): a fresh profile too, so an own or imported level pays no coins and moves no
    // mission or achievement; its tries are not recorded.
    static std::optional<std::string> BeginKept(Engine& engine, const std::filesystem::path& levelFile, std::string wayBack,
                                                std::string& error);
    // Back in the editor: the player's profile and the usual ways out of a level again. Nothing
    // when no test-play was running.
    static void End();
    static bool running();

    // Where the level is written while it is tried out.
    static std::filesystem::path File();
};

}  // namespace velmora
