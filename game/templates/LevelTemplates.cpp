/*
 * Turns level files into templates that build a playable layout under one root object, and decides
 * which file a mode's level number is played from. Load goes through LoadOnce, which parses the
 * file, has Make wrap the parsed level in a Prefab and keeps the outcome by path; the prefab later
 * runs BuildLayout on the root it is given. Two process-wide maps hold the state, the loaded
 * levels and the override files, and PlayedFileOf, LoadMode and TitleOf look at the overrides
 * first.
 */
#include "game/templates/LevelTemplates.hpp"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <map>

#include "engine/core/DataReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/path/GridGraph.hpp"
#include "engine/physics/Layers.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/level/LevelMapGetGold.hpp"
#include "game/level/LevelMapKillEnemy.hpp"
#include "game/level/LevelMapSavePeople.hpp"
#include "game/level/LevelTheme.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// What the builders made, gathered for the descriptor.
struct BuiltLayout {
    std::vector<Ref<Transform>> lava, water, bombs, monsters;
    std::map<std::string, Ref<Nail>, std::less<>> slidingPins;
};

// The hero is 10 units tall and 3 wide; it steps up 1, drops up to 30 and hops 3 across.
MovementRules HeroMovement(float cell) {
    // Rounds a length up to whole cells, at least one. With cells of 0.5 the hero needs 20 cells
    // of height and 6 of width; with cells of 3, 10 units make 4 cells. The small subtraction
    // keeps a quotient that float error leaves a hair above a whole number from costing an extra
    // cell.
    const auto cells = [cell](float units) { return std::max(1, static_cast<int>(std::ceil(units / cell - 1e-3f))); };
    MovementRules rules;
    rules.clearanceHeight = cells(10);
    rules.clearanceWidth = cells(3);
    rules.maxStepUp = cells(1);
    rules.maxDrop = cells(30);
    rules.maxJumpGap = cells(3);
    rules.maxJumpRise = cells(4);
    return rules;
}

// The layout stands at the origin, so its local coordinates are the world's.
GridGraph& AddPathGraph(GameObject& root, const GraphRect& rect) {
    GameObject& object = root.CreateChild("AstarPath");
    auto& graph = object.AddComponent<GridGraph>();
    graph.center = rect.center;
    graph.cellSize = rect.cell;
    // Rounded to the nearest cell, not up: 40 by 30 units at 0.5 make 80 by 60 cells. A rectangle
    // thinner than half a cell still gets one.
    graph.width = std::max(1, static_cast<int>(std::lround(rect.size.x / rect.cell)));
    graph.height = std::max(1, static_cast<int>(std::lround(rect.size.y / rect.cell)));
    graph.obstacleMask = LayerBit(LayerMask::NameToLayer("Map"));
    graph.movement = HeroMovement(rect.cell);
    return graph;
}

void BuildMarkers(GameObject& root, const LevelFile& level, std::span<const PieceRow> table, BuiltLayout& built) {
    // Each piece name must have a row in the table, since the row is used at once; LoadOnce hands
    // the parser this same table.
    const auto build = [&](const PieceDesc& desc) -> GameObject& { return FindPieceRow(table, desc.piece)->build(root, desc); };
    // The controllers read the hero at child 0 and the goal at child 1.
    if (const PieceDesc* hero = level.FindMarker(MarkerKind::Hero)) build(*hero);
    if (const PieceDesc* goal = level.FindMarker(MarkerKind::Goal)) build(*goal);
    for (const PieceDesc& marker : level.markers) {
        std::vector<Ref<Transform>>* list = nullptr;
        switch (marker.marker) {
            case MarkerKind::Lava: list = &built.lava; break;
            case MarkerKind::Water: list = &built.water; break;
            case MarkerKind::Bomb: list = &built.bombs; break;
            case MarkerKind::Monster: list = &built.monsters; break;
            default: continue;
        }
        list->push_back(&build(marker).transform());
    }
}

// The order matters: markers go first so that the hero and goal take the first child places, and
// the descriptor is added last, when the pieces it refers to exist.
void BuildLayout(GameObject& root, const LevelFile& level) {
    const std::span<const PieceRow> table = LevelPieceTable();
    BuiltLayout built;
    BuildMarkers(root, level, table, built);
    for (const PieceDesc& piece : level.terrain) FindPieceRow(table, piece.piece)->build(root, piece);
    std::vector<Ref<Nail>> slidingPins;
    for (const PieceDesc& pin : level.pins) {
        GameObject& object = FindPieceRow(table, pin.piece)->build(root, pin);
        Nail* nail = object.GetComponent<Nail>();
        // A pin built without a Nail, such as one that rotates, gets no graph and is not recorded
        // under its id.
        if (!nail) continue;
        slidingPins.push_back(nail);
        if (!pin.id.empty()) built.slidingPins[pin.id] = nail;
    }
    // The pins rescan the level's graph once they have slid away; they are handed it here
    // rather than each searching the scene for it.
    GridGraph& graph = AddPathGraph(root, level.graph);
    for (const Ref<Nail>& nail : slidingPins) {
        if (!nail->isNotSetAstar) nail->pathGraph = &graph;
    }

    std::vector<Ref<Nail>> nailFinal;
    // The list keeps the file's order and length: an id that matches no sliding pin puts a default
    // Ref in its place.
    for (const std::string& id : level.nailFinal) nailFinal.push_back(built.slidingPins[id]);

    // The lists are moved out, so nothing may read them after this switch. Bombs and monsters
    // reach a descriptor only in KILL_ENEMY, and nailFinal only in the other two modes that have
    // one.
    switch (level.mode) {
        case PlayerData::MODE_GAME::SAVE_PEOPLE: {
            auto& map = root.AddComponent<LevelMapSavePeople>();
            map.GetPosStick();
            map.GetPosStickPeople();
            map.side = level.side;
            map.side_people = level.side_people;
            map.number_arrow = level.number_arrow;
            map.nailFinal = std::move(nailFinal);
            map.list_pos_liquid = std::move(built.lava);
            map.list_pos_water = std::move(built.water);
            break;
        }
        case PlayerData::MODE_GAME::GET_GOLD: {
            auto& map = root.AddComponent<LevelMapGetGold>();
            map.GetPosStick();
            map.GetPosGold();
            map.side = level.side;
            map.number_arrow = level.number_arrow;
            map.nailFinal = std::move(nailFinal);
            map.list_pos_liquid = std::move(built.lava);
            map.list_pos_water = std::move(built.water);
            map.isWaitGoldFall = level.isWaitGoldFall;
            map.time = level.time;
            break;
        }
        case PlayerData::MODE_GAME::KILL_ENEMY: {
            auto& map = root.AddComponent<LevelMapKillEnemy>();
            map.GetPosStick();
            map.side = level.side;
            map.number_arrow = level.number_arrow;
            map.list_pos_liquid = std::move(built.lava);
            map.list_pos_water = std::move(built.water);
            map.list_pos_bomb = std::move(built.bombs);
            map.list_pos_enemy = std::move(built.monsters);
            break;
        }
        case PlayerData::MODE_GAME::NONE: break;
    }
}

// A path ending in 07.json gives "Level 07"; a level without a path falls back to its own name.
std::string LayoutName(const LevelFile& level) {
    const fs::path file(level.path);
    return "Level " + (file.stem().empty() ? level.name : file.stem().string());
}

// A level's own "theme", else its page's when it is a level of the campaign (the game's
// data/levels/<mode>/NN.json), else the first: a level played from any other file has no page.
const LevelTheme& ResolvedTheme(const LevelFile& level) {
    if (const LevelTheme* own = FindLevelTheme(level.theme)) return *own;
    const fs::path file(level.path);
    const std::string stem = file.stem().string();
    // At most three digits, so the stoi below can neither overflow nor throw.
    const bool numbered = !stem.empty() && stem.size() <= 3 && std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (numbered) {
        const int number = std::stoi(stem);
        std::error_code error;
        // Compares the files themselves, not the spelling of their paths, so a relative path to a
        // campaign file still counts. A separate 03.json in another folder does not. With the
        // error argument, a path that does not exist yields false instead of an exception.
        if (fs::equivalent(file, LevelTemplates::FileOf(level.mode, number), error)) return LevelThemeOfLevel(number);
    }
    return LevelThemes().front();
}

// A bad file is kept too, with a null prefab and theme and an empty name, so its error is logged
// once per content and not at each call.
struct LoadedLevel {
    std::string text;  // the file as it was read: a file written again since is read again
    std::shared_ptr<const Prefab> prefab;
    const LevelTheme* theme = nullptr;
    std::string name;  // the file's `name`, the title it is played under from its file
};

// Keyed by the path as written, so two spellings of one file are loaded separately. Map nodes stay
// put as others are added, so a reference to an entry lasts until ForgetLoaded.
std::map<fs::path, LoadedLevel>& Loaded() {
    static std::map<fs::path, LoadedLevel> loaded;
    return loaded;
}

std::map<PlayerData::MODE_GAME, fs::path>& Overrides() {
    static std::map<PlayerData::MODE_GAME, fs::path> overrides;
    return overrides;
}

}  // namespace

// The theme is settled now and written into each terrain piece, because the prefab builds later,
// from its own copy of the level; the caller's level may be gone by then.
std::shared_ptr<const Prefab> LevelTemplates::Make(const LevelFile& level) {
    LevelFile themed = level;
    const std::string theme(ResolvedTheme(level).id);
    for (PieceDesc& piece : themed.terrain) piece.theme = theme;
    return std::make_shared<Prefab>(LayoutName(level), [themed = std::move(themed)](GameObject& root) { BuildLayout(root, themed); });
}

namespace {

// Built once per content of the file, not once per path: the editor proves every level it makes
// from the same file, and a layout kept from the level proven before would be played instead.
const LoadedLevel& LoadOnce(const fs::path& file) {
    std::string error;
    std::string text = ReadDataFileText(file, error).value_or(std::string{});
    auto& loaded = Loaded();
    // A file that cannot be read counts as empty text, so repeated failures match the stored entry
    // and stay quiet, while a good level whose file vanishes is replaced by a failed entry.
    if (auto found = loaded.find(file); found != loaded.end() && found->second.text == text) return found->second;
    const LevelLoadResult result = error.empty() ? LevelLoader::Parse(text, file.string(), LevelPieceTable()) : LevelLoadResult{};
    LoadedLevel level;
    level.text = std::move(text);
    if (result) {
        for (const std::string& warning : result.level->warnings) Log::Warning(warning);
        level.prefab = LevelTemplates::Make(*result.level);
        level.theme = &ResolvedTheme(*result.level);
        level.name = result.level->name;
    } else {
        Log::Error(error.empty() ? result.error : error);
    }
    return loaded.insert_or_assign(file, std::move(level)).first->second;
}

}  // namespace

std::shared_ptr<const Prefab> LevelTemplates::Load(const fs::path& file) { return LoadOnce(file).prefab; }

const LevelTheme& LevelTemplates::ThemeOf(const fs::path& file) {
    const LevelTheme* theme = LoadOnce(file).theme;
    return theme ? *theme : LevelThemes().front();
}

fs::path LevelTemplates::FileOf(PlayerData::MODE_GAME mode, int number) {
    char name[32];
    // 7 gives 07.json and 120 gives 120.json; numbers outside 0 to 999 are clamped, so -4 gives
    // 00.json.
    std::snprintf(name, sizeof name, "%02d.json", std::max(0, std::min(number, 999)));
    return Paths::GameDataDir() / "levels" / std::string(LevelFolderName(mode)) / name;
}

fs::path LevelTemplates::PlayedFileOf(PlayerData::MODE_GAME mode, int number) {
    if (auto found = Overrides().find(mode); found != Overrides().end()) return found->second;
    return FileOf(mode, number);
}

std::vector<std::shared_ptr<const Prefab>> LevelTemplates::LoadMode(PlayerData::MODE_GAME mode) {
    // An override stands in for the whole list, so the mode then has a level 1 and no others.
    if (auto found = Overrides().find(mode); found != Overrides().end()) return {Load(found->second)};
    std::vector<std::shared_ptr<const Prefab>> levels;
    const int count = LevelCount(mode);
    for (int number = 1; number <= count; ++number) levels.push_back(Load(FileOf(mode, number)));
    return levels;
}

std::string LevelTemplates::TitleOf(PlayerData::MODE_GAME mode, int number) {
    const auto found = Overrides().find(mode);
    if (found == Overrides().end()) return "LEVEL " + std::to_string(number);
    const std::string& name = LoadOnce(found->second).name;
    // The name is also empty for a bad file, which then shows its file name without the extension.
    return name.empty() ? found->second.stem().string() : name;
}

void LevelTemplates::OverrideMode(PlayerData::MODE_GAME mode, fs::path file) {
    if (file.empty()) {
        Overrides().erase(mode);
    } else {
        Overrides()[mode] = std::move(file);
    }
}

// Overrides stay in force. LoadOnce already notices changed text; clearing makes unchanged files
// be parsed and wrapped anew as well.
void LevelTemplates::ForgetLoaded() { Loaded().clear(); }

}  // namespace velmora
