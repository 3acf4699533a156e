#include "game/level/LevelLoader.hpp"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include "engine/core/DataReader.hpp"

#include "engine/math/Vector.hpp"
#include "engine/render/Rect.hpp"
#include "game/level/LevelTheme.hpp"
#include "game/mechanics/ParticleGenerator.hpp"

namespace velmora {

namespace {


// Being noreturn, it lets ReadSide and ReadCurve end on a failure without returning a value.
[[noreturn]] void Fail(std::string field, std::string message) { FailData(std::move(field), std::move(message)); }

// The world a level may describe. Every shipped level lies well inside it (its walls within
// 60 units of the centre, none wider than 120); what lies beyond is a typo, and would cost
// memory or time without end when the pieces are built.
constexpr double kWorldReach = 1000;        // units from the centre, for every point
constexpr double kLargestPiece = 1000;      // units, for every width and height
constexpr double kLongestMove = 60;         // seconds a pin takes to move or turn
constexpr double kLargestTurn = 3600;       // degrees
constexpr double kLongestFallWait = 60;     // seconds a chest may take to fall
// Entries in one list: the pour checks weigh every pool against every block, so ten thousand
// of each (a file under 1 MB) took minutes and gigabytes; no shipped level has more than a dozen.
constexpr std::size_t kMostPieces = 1000;
constexpr std::size_t kMostWarnings = 50;  // lines kept; past them, one line says how many more
// Each lava or water marker pours 50 drops that the physics steps for the whole level: twenty
// pools (1,000 drops) still play at full speed, a thousand (50,000 drops) crawl for minutes.
constexpr int kMostPools = 20;
// The path grid is built and searched again after every slid pin; past this many cells a rescan
// takes longer than the 1.2 s a pin waits for it.
constexpr long long kMostGraphCells = 250000;

// An absent key gives the fallback, but a present one must match exactly: "left" is refused.
Player_Side ReadSide(const ObjectReader& reader, std::string_view key, Player_Side fallback) {
    if (!reader.Has(key)) return fallback;
    const std::string text = reader.Text(key);
    if (text == "Left") return Player_Side::Left;
    if (text == "Right") return Player_Side::Right;
    Fail(reader.FieldName(key), "expected \"Left\" or \"Right\", not " + Quoted(text));
}

TweenCurve ReadCurve(const ObjectReader& reader) {
    const std::string text = reader.Text("curve");
    if (text == "linear") return TweenCurve::Linear;
    if (text == "ease_in_out") return TweenCurve::EaseInOut;
    Fail(reader.FieldName("curve"), "expected \"linear\" or \"ease_in_out\", not " + Quoted(text));
}

// Reads the fields the piece's row names: the required ones must be there, the optional
// ones may be.
void ReadPieceFields(const ObjectReader& reader, const PieceRow& row, PieceDesc& desc) {
    // A field outside this set is not read here, even if the entry has it, which leaves it for
    // RejectUnknown to refuse.
    const PieceField wanted = row.required | row.optional;
    // True only when the row names the field and the entry has it. An absent optional field
    // returns false, so the default in PieceDesc stands; an absent required one ends the load.
    auto use = [&](PieceField field, std::string_view key) {
        if (!Has(wanted, field)) return false;
        if (!reader.Has(key)) {
            if (Has(row.required, field)) Fail(reader.FieldName(key), "missing (a \"" + std::string(row.name) + "\" needs it)");
            return false;
        }
        return true;
    };
    if (use(PieceField::At, "at")) desc.at = reader.Point("at", kWorldReach);
    if (use(PieceField::Size, "size")) desc.size = reader.Extent("size", kLargestPiece);
    if (use(PieceField::Angle, "angle")) desc.angle = reader.Number("angle", -kLargestTurn, kLargestTurn);
    if (use(PieceField::To, "to")) desc.to = reader.Point("to", kWorldReach);
    if (use(PieceField::Start, "start")) desc.start = reader.Point("start", kWorldReach);
    if (use(PieceField::Target, "target")) desc.target = reader.Point("target", kWorldReach);
    // The keys "start" and "target" are points for a sliding pin and degrees for a rotating one. A
    // row should therefore name either Start or StartAngle, not both, or the same value would be
    // read as two different types.
    if (use(PieceField::StartAngle, "start")) desc.startAngle = reader.Number("start", -kLargestTurn, kLargestTurn);
    if (use(PieceField::TargetAngle, "target")) desc.targetAngle = reader.Number("target", -kLargestTurn, kLargestTurn);
    if (use(PieceField::Duration, "duration")) {
        // The range reaches below zero so that 0 or -1 gets past it to the next line, whose
        // message says what is wrong.
        desc.duration = reader.Number("duration", -kLongestMove, kLongestMove);
        if (desc.duration <= 0) Fail(reader.FieldName("duration"), "must be above 0 seconds");
    }
    if (use(PieceField::Curve, "curve")) desc.curve = ReadCurve(reader);
    if (use(PieceField::MoveBack, "isMoveBack")) desc.moveBack = reader.Flag("isMoveBack", false);
    // Shares moveBack with isMoveBack. If a row named both and an entry had both, this later one
    // would win.
    if (use(PieceField::RotateBack, "isRotateBack")) desc.moveBack = reader.Flag("isRotateBack", false);
    if (use(PieceField::NotSetAstar, "isNotSetAstar")) desc.notSetAstar = reader.Flag("isNotSetAstar", false);
    if (use(PieceField::Style, "style")) {
        desc.style = reader.Text("style");
        static const std::set<std::string, std::less<>> styles{"stone", "earth", "grass", "wood"};
        if (!styles.contains(desc.style)) {
            Fail(reader.FieldName("style"), "expected \"stone\", \"earth\", \"grass\" or \"wood\", not " + Quoted(desc.style));
        }
    }
    if (use(PieceField::Id, "id")) {
        desc.id = reader.Text("id");
        if (desc.id.empty()) Fail(reader.FieldName("id"), "must not be empty");
    }
}

// The names serve both as the keys in the file and as the wording of error messages.
std::string_view ListName(PieceList list) {
    switch (list) {
        case PieceList::Terrain: return "terrain";
        case PieceList::Pins: return "pins";
        case PieceList::Markers: return "markers";
    }
    return "?";
}

// Reads one list in file order. The piece name has to come first, because its row tells which
// other fields to expect.
std::vector<PieceDesc> ReadList(const ObjectReader& top, PieceList list, std::span<const PieceRow> table) {
    const std::string_view key = ListName(list);
    std::vector<PieceDesc> specs;
    if (!top.Has(key)) return specs;  // an absent list is empty; the checks after say what is missing
    const Json& entries = top.List(key, kMostPieces);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string path = ItemName(std::string(key), i);
        ObjectReader reader(entries[i], path);
        PieceDesc desc;
        // Kept in the entry so that the later checks, which no longer have a reader, can still say
        // where it stands.
        desc.field = path;
        desc.piece = reader.Text("piece");
        const PieceRow* row = FindPieceRow(table, desc.piece);
        if (!row) Fail(reader.FieldName("piece"), "no piece is called " + Quoted(desc.piece));
        if (row->list != list) {
            Fail(reader.FieldName("piece"),
                 "a " + Quoted(desc.piece) + " belongs in " + std::string(ListName(row->list)) + ", not in " + std::string(key));
        }
        // The marker's role comes from the table, not from the file; rows that are not markers
        // leave it at None.
        desc.marker = row->marker;
        ReadPieceFields(reader, *row, desc);
        // It is given no list of keys, so it must follow the reads that show which ones are known.
        reader.RejectUnknown("a " + Quoted(desc.piece));
        specs.push_back(std::move(desc));
    }
    return specs;
}

GraphRect ReadGraph(const ObjectReader& top) {
    GraphRect graph;
    if (!top.Has("graph")) return graph;
    ObjectReader reader(top.Get("graph"), "graph");
    graph.center = reader.Point("center", kWorldReach);
    graph.size = reader.Extent("size", 2 * kWorldReach);
    graph.cell = reader.NumberOr("cell", graph.cell, -kLargestPiece, kLargestPiece);
    if (graph.cell <= 0) Fail("graph.cell", "must be above 0");
    const double cells = (double{graph.size.x} / graph.cell) * (double{graph.size.y} / graph.cell);
    if (cells > static_cast<double>(kMostGraphCells)) {
        const std::string shown = cells < 1e15 ? std::to_string(static_cast<long long>(std::ceil(cells))) : FormatNumber(cells);
        Fail("graph.size", "covers " + shown + " cells; a graph has at most " + std::to_string(kMostGraphCells) +
                               " (500 x 500 at cell 1): use a larger cell or a smaller size");
    }
    reader.RejectUnknown("the graph");
    return graph;
}

void CheckMarkers(const LevelFile& level) {
    using MODE = PlayerData::MODE_GAME;
    const bool killEnemy = level.mode == MODE::KILL_ENEMY;
    int heroes = 0, goals = 0, monsters = 0, pools = 0;
    for (const PieceDesc& marker : level.markers) {
        if ((marker.marker == MarkerKind::Lava || marker.marker == MarkerKind::Water) && ++pools > kMostPools)
            Fail(marker.field + ".piece", "a level pours at most " + std::to_string(kMostPools) + " pools of lava and water");
        if (marker.marker == MarkerKind::Hero && ++heroes > 1) Fail(marker.field + ".piece", "a level has one hero");
        if (marker.marker == MarkerKind::Monster) ++monsters;
        if (marker.marker == MarkerKind::Goal) {
            if (killEnemy) Fail(marker.field + ".piece", "kill_enemy levels have no goal");
            if (++goals > 1) Fail(marker.field + ".piece", "a level has one goal");
        }
        if ((marker.marker == MarkerKind::Bomb || marker.marker == MarkerKind::Monster) && !killEnemy) {
            Fail(marker.field + ".piece", "bombs and monsters belong in kill_enemy levels");
        }
        if (!level.graph.Contains(marker.at)) {
            Fail(marker.field + ".at", FormatPoint(marker.at) + " lies outside the path graph (centre " +
                                           FormatPoint(level.graph.center) + ", size " + FormatPoint(level.graph.size) + ")");
        }
    }
    if (heroes == 0) Fail("markers", "missing marker: a level needs a \"hero\"");
    if (goals == 0 && !killEnemy) Fail("markers", "missing marker: a level of this mode needs a \"goal\"");
    // With nothing to hunt, such a level would be won by the first arrow that lands.
    if (monsters == 0 && killEnemy) Fail("markers", "missing marker: a kill_enemy level needs at least one \"monster\"");
}

// Ids are proved unique first, so that each name in nailFinal can mean only one pin. Pins without
// an id are left out of that test.
void CheckPins(const LevelFile& level, std::span<const PieceRow> table) {
    std::set<std::string, std::less<>> ids;
    for (const PieceDesc& pin : level.pins) {
        if (!pin.id.empty() && !ids.insert(pin.id).second) Fail(pin.field + ".id", Quoted(pin.id) + " is used twice");
    }
    for (std::size_t i = 0; i < level.nailFinal.size(); ++i) {
        const std::string field = ItemName("nailFinal", i);
        const std::string& id = level.nailFinal[i];
        const PieceDesc* pin = level.FindPin(id);
        if (!pin) Fail(field, "no pin has the id " + Quoted(id));
        const PieceRow* row = FindPieceRow(table, pin->piece);
        // Existing is not enough: the pin's row must also be marked slidingPin.
        if (!row || !row->slidingPin) {
            Fail(field, Quoted(id) + " is a " + Quoted(pin->piece) + ", not a sliding pin");
        }
    }
}

// ---- warnings ------------------------------------------------------------------------

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons, so rectangles that merely share an edge, such as x 0..2 and x 2..4, do
    // not overlap.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string FormatRect(const Rect& r) {
    return "x " + FormatNumber(r.xMin()) + ".." + FormatNumber(r.xMax()) + ", y " + FormatNumber(r.yMin()) + ".." +
           FormatNumber(r.yMax());
}

// A block as the pour sees it: a box turned by its angle. Points are tested in its own frame.
struct Block {
    // Half extents, measured from the centre along the block's own axes.
    Vector2 centre, half;
    float angle = 0;  // degrees
    std::string what;

    Vector2 Local(Vector2 p) const {
        // Turning by the negative angle undoes the block's rotation. For a block at (10, 0) turned
        // by 90 degrees, the point (10, 3) becomes (3, 0), which is then compared with the half
        // width.
        const float rad = -angle * Mathf::Deg2Rad;
        const Vector2 d = p - centre;
        return {d.x * std::cos(rad) - d.y * std::sin(rad), d.x * std::sin(rad) + d.y * std::cos(rad)};
    }
    // The margin widens the box on all four sides, so a drop's centre can be tested with the
    // drop's radius.
    bool Contains(Vector2 p, float margin = 0) const {
        const Vector2 l = Local(p);
        return std::fabs(l.x) < half.x + margin && std::fabs(l.y) < half.y + margin;
    }
    // Whether the segment from a to b passes through the box (slab test in its frame).
    bool Crosses(Vector2 a, Vector2 b) const {
        // t runs from 0 at a to 1 at b, and each axis narrows t0..t1 to the part between its two
        // faces. With half (1, 1), going from (-3, 0) to (3, 0) leaves 1/3..2/3, a crossing;
        // stopping at (-2, 0) gives t0 = 2 against t1 = 1, a miss.
        const Vector2 la = Local(a), d = Local(b) - la;
        float t0 = 0, t1 = 1;
        for (int axis = 0; axis < 2; ++axis) {
            const float p = axis ? la.y : la.x, v = axis ? d.y : d.x, h = axis ? half.y : half.x;
            // Along this axis the segment hardly moves, and dividing by v would blow up. It either
            // lies between the faces throughout or misses the box.
            if (std::fabs(v) < 1e-6f) {
                if (std::fabs(p) >= h) return false;
                continue;
            }
            float near = (-h - p) / v, far = (h - p) / v;
            // A segment running in the negative direction meets the far face first.
            if (near > far) std::swap(near, far);
            t0 = std::max(t0, near);
            t1 = std::min(t1, far);
            if (t0 >= t1) return false;
        }
        return true;
    }
};

// What a pour meets: the solid terrain and the sliding pins where they start.
std::vector<Block> SolidBlocks(const LevelFile& level) {
    std::vector<Block> blocks;
    for (const PieceDesc& piece : level.terrain) {
        // A hole is open space; WarnAboutPours looks at holes separately.
        if (piece.piece == "hole") continue;
        blocks.push_back({piece.at, piece.size * 0.5f, piece.angle, piece.field + " (a " + piece.piece + ")"});
    }
    for (const PieceDesc& pin : level.pins) {
        // Only pieces named "nail" count here, placed by their start rather than by at. Other pins
        // add no block.
        if (pin.piece == "nail") blocks.push_back({pin.start, pin.size * 0.5f, pin.angle, pin.field + " (a " + pin.piece + ")"});
    }
    return blocks;
}

// A pool marker on an axis pours nothing (the controllers skip it). A pool is poured over a
// patch around its marker, each drop on the lowest spot that is clear of solid things: a
// drop that can only find room on the far side of a wall or pin, a pour that meets another
// pour, or one that reaches into a hole from beside it spills where the level did not put it.
void WarnAboutPours(LevelFile& level) {
    const auto pours = [](const PieceDesc& m) {
        return (m.marker == MarkerKind::Lava || m.marker == MarkerKind::Water) && m.at.x != 0 && m.at.y != 0;
    };
    const Rect patch = ParticleGenerator::PourPatch();
    const auto patchOf = [&](const PieceDesc& m) { return Rect{m.at.x + patch.x, m.at.y + patch.y, patch.width, patch.height}; };
    std::size_t unsaid = 0;
    const auto warn = [&](const PieceDesc& marker, const std::string& message) {
        if (level.warnings.size() < kMostWarnings) {
            level.warnings.push_back(level.path + ": " + marker.field + ".at: " + message);
        } else {
            ++unsaid;
        }
    };
    const std::vector<Block> blocks = SolidBlocks(level);
    const float spacing = 2.1f * ParticleGenerator::kParticleRadius;

    for (std::size_t i = 0; i < level.markers.size(); ++i) {
        const PieceDesc& marker = level.markers[i];
        if (marker.marker != MarkerKind::Lava && marker.marker != MarkerKind::Water) continue;
        if (!pours(marker)) {
            warn(marker, "a " + marker.piece + " marker at x = 0 or y = 0 pours no pool");
            continue;
        }
        const Rect mine = patchOf(marker);
        const std::string poured = "the " + marker.piece + " poured over " + FormatRect(mine);
        for (std::size_t j = i + 1; j < level.markers.size(); ++j) {
            const PieceDesc& other = level.markers[j];
            if (pours(other) && Overlap(mine, patchOf(other))) warn(marker, poured + " meets the pour of " + other.field + " (a " + other.piece + ")");
        }
        // Spots inside something solid take no drop; a free one beyond a block the marker is
        // not itself inside (a pool may well be poured round a pin's end) is a spill.
        std::vector<Vector2> free;
        for (int spot = 0; spot < ParticleGenerator::kSpawnSpots; ++spot) {
            const Vector2 at = marker.at + ParticleGenerator::SpawnOffset(spot, spacing);
            const bool solid = std::any_of(blocks.begin(), blocks.end(),
                                           [&](const Block& b) { return b.Contains(at, ParticleGenerator::kParticleRadius); });
            if (!solid) free.push_back(at);
        }
        if (free.empty()) warn(marker, poured + " has no room: every drop would appear inside a wall or pin");
        for (const Block& block : blocks) {
            if (block.Contains(marker.at)) continue;
            if (std::any_of(free.begin(), free.end(), [&](Vector2 at) { return block.Crosses(marker.at, at); })) {
                warn(marker, poured + " reaches past " + block.what + ": drops appear on its far side");
            }
        }
        for (const PieceDesc& hole : level.terrain) {
            if (hole.piece != "hole") continue;
            const Rect pit = Rect::FromCenter(hole.at, hole.size);
            if (!pit.Contains(marker.at) && Overlap(mine, pit)) warn(marker, poured + " reaches into " + hole.field + " (a hole) from beside it");
        }
    }
    if (unsaid > 0) level.warnings.push_back(level.path + ": and " + std::to_string(unsaid) + " more warnings about the pours");
}

LevelFile ReadLevel(const Json& document, const std::string& displayName, std::span<const PieceRow> table) {
    ObjectReader top(document, "");
    LevelFile level;
    level.path = displayName;

    const Json& version = top.Get("version");
    if (!version.is_number_integer() || version.get<std::int64_t>() != LevelFile::kVersion) {
        const std::string shown = version.is_number() ? FormatNumber(version.get<double>()) : KindOf(version);
        Fail("version", shown + " is not a version this game reads (it reads " + std::to_string(LevelFile::kVersion) + ")");
    }
    const std::string modeName = top.Text("mode");
    const auto mode = LevelLoader::ModeFromName(modeName);
    if (!mode) Fail("mode", "expected \"save_people\", \"get_gold\" or \"kill_enemy\", not " + Quoted(modeName));
    level.mode = *mode;
    const bool savePeople = level.mode == PlayerData::MODE_GAME::SAVE_PEOPLE;
    const bool getGold = level.mode == PlayerData::MODE_GAME::GET_GOLD;

    level.name = top.TextOr("name", "");
    level.theme = top.TextOr("theme", "");
    if (top.Has("theme") && !FindLevelTheme(level.theme)) {
        Fail("theme", "expected one of " + std::string(LevelThemeNames()) + ", not " + Quoted(level.theme));
    }
    level.side = ReadSide(top, "side", Player_Side::Right);
    if (top.Has("side_people") && !savePeople) Fail("side_people", "only save_people levels have a princess");
    level.side_people = ReadSide(top, "side_people", Player_Side::Left);
    level.number_arrow = static_cast<int>(top.Integer("number_arrow", 0, 99));
    if ((top.Has("isWaitGoldFall") || top.Has("time")) && !getGold) {
        Fail(top.Has("isWaitGoldFall") ? "isWaitGoldFall" : "time", "only get_gold levels wait for the chest to fall");
    }
    level.isWaitGoldFall = top.Flag("isWaitGoldFall", false);
    level.time = top.NumberOr("time", 0, -kLongestFallWait, kLongestFallWait);
    if (level.time < 0) Fail("time", "must not be below 0 seconds");
    // A wait of nothing would send the hero off with the chest still hanging.
    if (level.isWaitGoldFall && level.time <= 0) {
        Fail(top.Has("time") ? "time" : "isWaitGoldFall", "a level that waits for the chest to fall needs a \"time\" above 0 seconds");
    }
    level.graph = ReadGraph(top);

    level.terrain = ReadList(top, PieceList::Terrain, table);
    level.pins = ReadList(top, PieceList::Pins, table);
    level.markers = ReadList(top, PieceList::Markers, table);

    if (top.Has("nailFinal")) {
        if (level.mode == PlayerData::MODE_GAME::KILL_ENEMY) Fail("nailFinal", "kill_enemy levels have no path to open");
        const Json& ids = top.List("nailFinal", kMostPieces);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (!ids[i].is_string()) Fail(ItemName("nailFinal", i), "expected a pin id (a string)");
            level.nailFinal.push_back(ids[i].get<std::string>());
        }
    }
    top.RejectUnknown("a level");

    CheckMarkers(level);
    CheckPins(level, table);
    WarnAboutPours(level);
    return level;
}

}  // namespace

// Matches exactly. The names are the same as those in LevelFolderName, so a new mode with levels
// needs adding in both places.
std::optional<PlayerData::MODE_GAME> LevelLoader::ModeFromName(std::string_view name) {
    if (name == "save_people") return PlayerData::MODE_GAME::SAVE_PEOPLE;
    if (name == "get_gold") return PlayerData::MODE_GAME::GET_GOLD;
    if (name == "kill_enemy") return PlayerData::MODE_GAME::KILL_ENEMY;
    return std::nullopt;
}

// ReadDataText hands the parsed document to ReadLevel and fills either the level or the error.
LevelLoadResult LevelLoader::Parse(std::string_view text, const std::string& displayName, std::span<const PieceRow> table) {
    LevelLoadResult result;
    result.level = ReadDataText<LevelFile>(text, displayName, [&](const Json& document) { return ReadLevel(document, displayName, table); },
                                           result.error);
    return result;
}

LevelLoadResult LevelLoader::LoadFile(const std::filesystem::path& file, std::span<const PieceRow> table) {
    LevelLoadResult result;
    const std::optional<std::string> text = ReadDataFileText(file, result.error);
    // If the file cannot be read, the result goes back with its error set and no level.
    return text ? Parse(*text, file.string(), table) : result;
}

}  // namespace velmora
