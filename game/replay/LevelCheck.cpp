#include "game/replay/LevelCheck.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

#include "engine/core/Core.hpp"
#include "engine/path/GridGraph.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/templates/LevelTemplates.hpp"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Past the slide itself, so that the pins' rescans of the graph have happened.
constexpr float kSlidesOver = Nail::kSlideWait + 0.2f;

std::string Where(Vector2 p) {
    std::ostringstream out;
    out << '(' << p.x << ", " << p.y << ')';
    return out.str();
}

// Accepts names made of digits alone: 12.json counts, level12.json does not. The characters are
// taken as unsigned because isdigit is undefined for negative values.
bool IsLevelFileName(const fs::path& file) {
    const std::string stem = file.stem().string();
    return file.extension() == ".json" && !stem.empty() &&
           std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Lays the level out in a world of its own, slides every blocking pin as an arrow would and
// searches the graph the pins leave behind; an empty string when the way is open.
std::string FindTheWay(const LevelFile& level) {
    const PieceDesc* hero = level.FindMarker(MarkerKind::Hero);
    const PieceDesc* goal = level.FindMarker(MarkerKind::Goal);
    if (!hero || !goal) return {};  // the loader has said so already

    Engine engine;
    engine.AddSystem<PhysicsSystem>();
    engine.AddSystem<TweenSystem>();
    const auto layout = LevelTemplates::Make(level);
    GameObject* root = Instantiate(layout.get(), Vector3{0, 0, 0});
    engine.Step();  // the graph scans when it starts
    // Pins not listed in `nailFinal` stay where they are, so a route that needs one of them moved
    // counts as blocked.
    for (Nail* pin : Scene::FindObjectsOfType<Nail>()) {
        const std::string& name = pin->gameObject().name();
        if (std::find(level.nailFinal.begin(), level.nailFinal.end(), name) != level.nailFinal.end()) {
            pin->StartSequence(pin->MoveWhenCollider());
        }
    }
    // 1.4 s at 60 frames a second is 84 frames, 12 more than the 72 of the slide wait. Searching
    // sooner would use a graph that still has the pins in it.
    engine.RunFrames(static_cast<int>(kSlidesOver * 60));

    const GridGraph* graph = root ? root->GetComponentInChildren<GridGraph>() : nullptr;
    if (!graph) return "graph: the layout has no path graph";
    // Both ends are tested before the search, so the message can name the marker at fault; an
    // empty path alone would not tell which end is bad.
    if (!graph->SnapToStandable(hero->at)) return hero->field + ".at: the hero has no ground below " + Where(hero->at) + " to stand on";
    if (!graph->SnapToStandable(goal->at)) return goal->field + ".at: no ground below the goal at " + Where(goal->at);
    if (graph->FindPath(hero->at, goal->at).empty()) {
        return "markers: no path from the hero at " + Where(hero->at) + " to the goal at " + Where(goal->at) +
               (level.nailFinal.empty() ? "" : " once the blocking pins have slid away") +
               " (he hops up to 4 and across 3, drops up to 30, and needs 10 of headroom)";
    }
    return {};
}

// What each mode needs of the hero's way. The princess is only reached on foot, so a
// save_people level needs blocking pins to start the walk and a path once they are gone. A
// get_gold hero walks to the chest only once his blocking pins are struck: with none he never
// walks (the chest must fall onto him), so no path is needed. A kill_enemy hero never walks.
std::string CheckTheWay(const LevelFile& level) {
    switch (level.mode) {
        case PlayerData::MODE_GAME::SAVE_PEOPLE:
            if (level.nailFinal.empty()) return "nailFinal: the walk begins when the last of these pins is hit; with none the hero never sets off";
            return FindTheWay(level);
        case PlayerData::MODE_GAME::GET_GOLD: return level.nailFinal.empty() ? std::string() : FindTheWay(level);
        case PlayerData::MODE_GAME::KILL_ENEMY:
        case PlayerData::MODE_GAME::NONE: return {};
    }
    return {};
}

}  // namespace

LevelCheckReport LevelCheck::Run(const fs::path& file) { return Report(file, LevelLoader::LoadFile(file, LevelPieceTable())); }

LevelCheckReport LevelCheck::RunText(std::string_view text, const fs::path& displayName) {
    return Report(displayName, LevelLoader::Parse(text, displayName.string(), LevelPieceTable()));
}

LevelCheckReport LevelCheck::Report(const fs::path& file, const LevelLoadResult& loaded) {
    LevelCheckReport report;
    report.file = file;
    if (!loaded) {
        report.error = loaded.error;
        return report;
    }
    const LevelFile& level = *loaded.level;
    report.warnings = level.warnings;
    if (std::string reason = CheckTheWay(level); !reason.empty()) report.error = file.string() + ": " + reason;
    return report;
}

std::vector<fs::path> LevelCheck::LevelFilesIn(const fs::path& path) {
    std::error_code error;
    // A path that is not a folder is returned unfiltered, even if it is missing or its name is not
    // a number, so that loading it gives the verdict.
    if (!fs::is_directory(path, error)) return {path};
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
        if (entry.is_regular_file() && IsLevelFileName(entry.path())) files.push_back(entry.path());
    }
    // Folder iteration has no fixed order, so sorting keeps the output the same between runs.
    // Paths compare as text: 10.json comes before 2.json.
    std::sort(files.begin(), files.end());
    return files;
}

int LevelCheck::RunAndPrint(const std::vector<fs::path>& paths, bool strict) {
    bool passed = true;
    int checked = 0;
    for (const fs::path& path : paths) {
        const std::vector<fs::path> files = LevelFilesIn(path);
        if (files.empty()) {
            std::cout << path.string() << ": no level files (NN.json) in this folder\n";
            passed = false;
        }
        for (const fs::path& file : files) {
            const LevelCheckReport report = Run(file);
            for (const std::string& warning : report.warnings) std::cout << "warning: " << warning << '\n';
            if (!report.error.empty()) {
                std::cout << report.error << '\n';
            } else if (strict && !report.warnings.empty()) {
                std::cout << file.string() << ": " << report.warnings.size() << " warning(s), and --strict fails on them\n";
            } else {
                std::cout << "ok " << file.string() << '\n';
            }
            // One failure keeps `passed` false, yet the loop goes on so that the remaining files
            // are reported too.
            passed = passed && report.passed(strict);
            ++checked;
        }
    }
    std::cout << std::flush;
    // The result serves as an exit code: 0 needs at least one file checked and no failure, so an
    // empty list of paths gives 1.
    return passed && checked > 0 ? 0 : 1;
}

}  // namespace velmora
