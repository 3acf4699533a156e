/*
 * Keeps the one level under edit and takes it from opening through test-plays to a proven, saved
 * file. Open clears whatever belonged to the level before. A winning test-play stores its inputs
 * with the text of the level it won; Prove replays them from files on disk, and Save writes level,
 * solution and ready mark side by side. Both solution and proof are checked against the level's
 * whole text, so an edit switches them off without any call. Save and Prove need an open level.
 */
#include "game/editor/EditorSession.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "engine/core/DataReader.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/SafeFile.hpp"
#include "game/editor/GameAside.hpp"
#include "game/level/InputRecorder.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/AimSearch.hpp"
#include "game/screens/LevelHelp.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {

EditorSession& EditorSession::Get() {
    static EditorSession session;
    return session;
}

void EditorSession::StartNew() {
    EditorLevel level;
    level.settings.name = "My level";
    Open(std::move(level));
}

std::string EditorSession::OpenFile(const std::filesystem::path& file) {
    const LevelLoadResult loaded = LevelLoader::LoadFile(file, LevelPieceTable());
    if (!loaded) return loaded.error;
    Open(EditorLevel::FromFile(*loaded.level));
    // Open clears this flag when it is given no store name, so it is set afterwards.
    openedByChoice_ = true;
    return {};
}

void EditorSession::Open(EditorLevel level, std::string name) {
    // The file name is built before name is moved into storeName on the next line.
    commands_.emplace(std::move(level), name.empty() ? std::filesystem::path("level.json") : std::filesystem::path(name + ".json"));
    storeName = std::move(name);
    selected = 0;
    testPlays_.clear();
    solution_.reset();
    solutionLevel_.clear();
    proof_ = {};
    openedByChoice_ = !storeName.empty();
}

void EditorSession::EnsureOpen() {
    if (!isOpen()) StartNew();
}

void EditorSession::RecordTestPlay(std::vector<ReplayInput> inputs, const LevelOutcome& outcome) {
    if (outcome.kind == LevelOutcome::Kind::Win && isOpen()) {
        // Copied, because the same inputs are moved into the record below. A play that was not won
        // is recorded too but leaves the earlier solution alone.
        solution_ = inputs;
        solutionLevel_ = commands().level().Text();
    }
    testPlays_.push_back({std::move(inputs), outcome});
}

void EditorSession::AdoptSolution(std::vector<ReplayInput> inputs) {
    if (!isOpen()) return;
    solution_ = std::move(inputs);
    solutionLevel_ = commands().level().Text();
}

// An edit withholds the stored inputs without dropping them, so undoing back to the winning text
// brings the solution back. The pointer is into the session and does not outlive the next Open.
const std::vector<ReplayInput>* EditorSession::solution() const {
    if (!solution_ || !commands_ || solutionLevel_ != commands_->level().Text()) return nullptr;
    return &*solution_;
}

// Writes the stored inputs without checking them against the level, so callers ask solution()
// first. With none stored, the list is empty.
std::string EditorSession::SolutionText(const std::string& levelFileName) const {
    std::ostringstream out;
    out << "{\n  \"version\": 1,\n  \"level_file\": \"" << levelFileName << "\",\n  \"seed\": 0,\n  \"expect\": \"win\",\n"
        << "  \"inputs\": " << RecordedInputsJson(solution_ ? *solution_ : std::vector<ReplayInput>{}) << "\n}\n";
    return out.str();
}

LevelStoreResult EditorSession::Save(const LevelStore& store) {
    if (storeName.empty()) {
        // A name of its own, not one of the levels already kept.
        const std::vector<std::string> taken = store.Names();
        const std::string base = StoreNameFor(commands().level().settings.name);
        std::string name = base;
        // With "my-level" and "my-level-2" taken, n = 2 gives a name still taken and n = 3 gives
        // "my-level-3", which ends the search.
        for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n) name = base + "-" + std::to_string(n);
        storeName = name;
    }
    LevelStoreResult saved = store.Save(storeName, commands().level());
    if (!saved) return saved;
    commands().SetDisplayName(saved.file.filename());
    const std::filesystem::path solutionFile = SolutionFileOf(saved.file);
    std::error_code ignored;
    // The old mark goes before the solution is touched, and a new one is written only after the
    // solution's write succeeds, so a failed write is not followed by a mark.
    std::filesystem::remove(ReadyMarkOf(saved.file), ignored);
    if (solution()) {
        const std::string solutionText = SolutionText(saved.file.filename().string());
        if (WriteFileReplacing(solutionFile, solutionText, saved.error) && ready()) {
            WriteFileReplacing(ReadyMarkOf(saved.file), ReadyMarkText(commands().level().Text(), solutionText), saved.error);
        }
    } else {
        // A solution kept from before the level changed no longer proves it.
        std::filesystem::remove(solutionFile, ignored);
    }
    return saved;
}

const LevelProof& EditorSession::Prove() {
    proof_ = {};
    proof_.levelText = commands().level().Text();
    if (!solution()) {
        proof_.line = "Not ready: win a test-play of the level as it is now; its shots become the solution.";
        return proof_;
    }
    // The level and its solution are proven from files of their own, as the level tools read them.
    const std::filesystem::path folder = Paths::UserDataDir() / "editor" / "proof";
    const std::filesystem::path levelFile = folder / "level.json";
    std::string written;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (!WriteFileReplacing(levelFile, proof_.levelText, written) ||
        !WriteFileReplacing(SolutionFileOf(levelFile), SolutionText(levelFile.filename().string()), written)) {
        proof_.line = "Not ready: " + written;
        return proof_;
    }
    const std::filesystem::path& saved = levelFile;
    std::string error;
    std::optional<LevelReportRow> row;
    {
        // Lives only inside these braces: its destructor puts the game back before the result is
        // read or anything is saved.
        const GameAside aside;
        row = LevelDesignReport::Measure(saved, error);
    }
    if (!row) {
        proof_.line = "Not ready: " + error;
        return proof_;
    }
    proof_.ready = row->wins;
    proof_.bands = row->bands;
    std::ostringstream line;
    if (!row->wins) {
        line << "Not ready: the recorded solution does not win when replayed"
             << (row->mode == PlayerData::MODE_GAME::KILL_ENEMY ? " whichever way the monsters face" : "") << "; win it again.";
    } else {
        line << "Ready: the solution wins when replayed. Bands:";
        for (std::size_t i = 0; i < row->bands.size(); ++i) {
            const ShotBand& band = row->bands[i];
            // Degrees are rounded to a tenth (3.14 becomes 31.4, 31, then 3.1) and pixels to whole
            // ones, but FRAGILE is judged on the unrounded pixels.
            line << " shot " << i + 1 << " " << std::round(band.degrees * 10) / 10 << "\xC2\xB0 " << std::round(band.pixels) << " px"
                 << (band.pixels < kFragileBandPixels ? " FRAGILE" : "") << (i + 1 < row->bands.size() ? "," : "");
        }
    }
    proof_.line = line.str();
    // A level already saved as it is now is marked ready where it is kept.
    if (proof_.ready && !storeName.empty()) {
        const LevelStore store;
        std::string kept;
        const std::optional<std::string> text = ReadDataFileText(store.FileOf(storeName), kept);
        // Saving again is what writes the mark, as ready() now holds. The comparison keeps unsaved
        // edits out of the kept file, which proving leaves alone when its text differs.
        if (text && *text == proof_.levelText) Save(store);
    }
    return proof_;
}

bool EditorSession::ready() const { return proof_.ready && commands_ && proof_.levelText == commands_->level().Text(); }

namespace {
// The product wraps at 64 bits, as unsigned arithmetic does. Marks on disk hold these values, so
// changing a constant or the order of the steps makes earlier marks stop matching.
std::string Digest(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}
}  // namespace

std::filesystem::path ReadyMarkOf(const std::filesystem::path& levelFile) {
    std::filesystem::path mark = levelFile;
    mark.replace_extension(".ready");
    return mark;
}

std::string ReadyMarkText(const std::string& levelText, const std::string& solutionText) {
    return "level " + Digest(levelText) + "\nsolution " + Digest(solutionText) + "\n";
}

// Works the mark out afresh from the two files and compares it whole, so a change to either one
// ends the ready state. An unreadable file counts as not ready.
bool IsReadyOnDisk(const std::filesystem::path& levelFile) {
    std::string ignored;
    const std::optional<std::string> mark = ReadDataFileText(ReadyMarkOf(levelFile), ignored);
    const std::optional<std::string> level = ReadDataFileText(levelFile, ignored);
    const std::optional<std::string> solution = ReadDataFileText(SolutionFileOf(levelFile), ignored);
    return mark && level && solution && *mark == ReadyMarkText(*level, *solution);
}

std::string StoreNameFor(const std::string& title) {
    std::string name;
    bool gap = false;
    for (const unsigned char c : title) {
        if (std::isalnum(c)) {
            // The dash waits for the next letter or digit, so gaps at either end add none: " My --
            // Level!" gives "my-level".
            if (gap && !name.empty()) name += '-';
            name += static_cast<char>(std::tolower(c));
            gap = false;
        } else {
            gap = true;
        }
        // Tested after each character, so a name can reach 41: with 39 written, a gap adds dash
        // and letter together.
        if (name.size() >= 40) break;
    }
    return name.empty() ? "level" : name;
}

}  // namespace velmora
