#pragma once
// The level being made, kept for the whole run: it outlives the editor's scene, so a test-play
// and the way back, or a trip to the menu, find the level and its undo history as they were.
// With it: every test-play's recording, the solution (the inputs of a winning test-play), and
// the proof that the solution wins when replayed headless, which makes the level "ready".
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/editor/EditorCommands.hpp"
#include "game/editor/LevelStore.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/level/RecordedInputs.hpp"
#include "game/replay/LevelDesignReport.hpp"

namespace velmora {

struct TestPlayRecord {
    std::vector<ReplayInput> inputs;
    LevelOutcome outcome;  // none: left before it ended
};

struct LevelProof {
    std::string levelText;     // the level as it was proven
    bool ready = false;        // its solution replayed headless to a win (kill_enemy: every facing)
    std::string line;          // what the proof found, one line
    std::vector<ShotBand> bands;  // each shot's widest band of winning aims
};

class EditorSession {
public:
    static EditorSession& Get();

    // A level from nothing: a save_people level with no pieces yet.
    void StartNew();
    // A level file to edit; one line naming the file and the field when the loader refuses it.
    std::string OpenFile(const std::filesystem::path& file);
    void Open(EditorLevel level, std::string storeName = {});
    // Opens a new level unless one is open already.
    void EnsureOpen();
    // Whether the coming visit to the editor opens a level the player chose (one of theirs, a
    // file) rather than a new one: answered once, to that visit.
    bool TakeOpenedByChoice() { return std::exchange(openedByChoice_, false); }

    EditorCommands& commands() { return *commands_; }
    bool isOpen() const { return commands_.has_value(); }

    // A test-play ended or was left; a win's inputs become the solution of the level as it is.
    void RecordTestPlay(std::vector<ReplayInput> inputs, const LevelOutcome& outcome);
    const std::vector<TestPlayRecord>& testPlays() const { return testPlays_; }
    // A solution kept with a saved level, taken back with it for editing.
    void AdoptSolution(std::vector<ReplayInput> inputs);
    // The solution, while the level is still the one it won.
    const std::vector<ReplayInput>* solution() const;
    // The solution as a replay file of the level file `levelFileName` (beside it).
    std::string SolutionText(const std::string& levelFileName) const;

    // Saves the level (and its solution, when it has one) under its name in `store`; the name
    // comes from the level's own on the first save.
    LevelStoreResult Save(const LevelStore& store);
    // Replays the solution headless, in engines of their own, on the level as it is (kill_enemy:
    // for every way its monsters can face) and measures each shot's band of winning aims; the
    // game is set aside meanwhile.
    const LevelProof& Prove();
    // Ready: proven, and not changed since.
    bool ready() const;
    const LevelProof& proof() const { return proof_; }

    std::string storeName;  // its name in the player's levels folder; empty until saved
    int selected = 0;       // the piece selected on the stage (0: none), kept over a test-play

private:
    std::optional<EditorCommands> commands_;
    std::vector<TestPlayRecord> testPlays_;
    std::optional<std::vector<ReplayInput>> solution_;
    std::string solutionLevel_;  // the text of the level the solution won
    LevelProof proof_;
    bool openedByChoice_ = false;
};

// What a proven level's save leaves beside it (NAME.ready): a digest of the level and of the
// solution that was proven, so the level shows as ready only while both are the ones proven.
std::filesystem::path ReadyMarkOf(const std::filesystem::path& levelFile);
std::string ReadyMarkText(const std::string& levelText, const std::string& solutionText);
bool IsReadyOnDisk(const std::filesystem::path& levelFile);

// A file name for a level called `title`: its letters and digits, lower case, words joined by
// '-', never empty ("My First Level!" -> "my-first-level").
std::string StoreNameFor(const std::string& title);

}  // namespace velmora
