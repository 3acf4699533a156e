/*
 * Turns a level held in memory into JSON text, built up in one string with a fixed order of keys.
 * The piece table decides which fields each piece gets, and optional settings are mostly left out
 * while they hold their defaults. Numbers and strings go through small helpers, so the same level
 * and table give the same text.
 */
#include "game/level/LevelWriter.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velmora {

namespace {

// The fewest decimals that read back as the same float, so a file written, read and written
// again keeps its bytes (by hand: the browser build's library has no floating-point to_chars).
std::string Number(float value) {
    // Both zeros compare equal to 0, so -0 is replaced too; NaN and infinities become 0 because
    // JSON cannot express them.
    if (value == 0 || !std::isfinite(value)) value = 0;  // no "-0" in a file
    char buffer[64];
    // Tries ever more decimals until the text reads back equal: 1.5 fails as "2" and returns as
    // "1.5". The limit on size keeps the longest text well inside the buffer.
    if (std::fabs(value) < 1e7f) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
            if (std::strtof(buffer, nullptr) == value) return buffer;
        }
    }
    // Reached by large values and by ones too small for nine decimals, such as 1e-12. Nine
    // significant digits are enough to restore any float.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

std::string Text(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes would be negative and be taken for control characters
        // below; as unsigned they pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string Point(Vector2 p) { return "[" + Number(p.x) + ", " + Number(p.y) + "]"; }

const char* SideName(Player_Side side) { return side == Player_Side::Left ? "Left" : "Right"; }

// The row's two field sets decide what may be written; the piece's own values only decide whether
// an optional field is worth writing.
std::string PieceLine(const PieceDesc& piece, const PieceRow& row) {
    const PieceField fields = row.required | row.optional;
    const PieceDesc defaults;
    std::string line = "{\"piece\": " + Text(piece.piece);
    // A field outside the row is dropped whatever its value. A required one is written even at its
    // default, so an angle of 0 appears if the row requires it and is omitted if it is optional.
    const auto add = [&](PieceField field, bool wanted, const char* key, const std::string& value) {
        if (Has(fields, field) && (Has(row.required, field) || wanted)) line += std::string(", \"") + key + "\": " + value;
    };
    add(PieceField::Id, !piece.id.empty(), "id", Text(piece.id));
    add(PieceField::At, true, "at", Point(piece.at));
    add(PieceField::Start, true, "start", Point(piece.start));
    add(PieceField::Target, true, "target", Point(piece.target));
    // Shares the keys "start" and "target" with the point fields above, so a row should hold
    // either the points or the angles; with both, a key would appear twice.
    add(PieceField::StartAngle, true, "start", Number(piece.startAngle));
    add(PieceField::TargetAngle, true, "target", Number(piece.targetAngle));
    add(PieceField::Size, true, "size", Point(piece.size));
    add(PieceField::Angle, piece.angle != 0, "angle", Number(piece.angle));
    add(PieceField::To, true, "to", Point(piece.to));
    add(PieceField::Duration, piece.duration != defaults.duration, "duration", Number(piece.duration));
    add(PieceField::Curve, piece.curve != defaults.curve, "curve", piece.curve == TweenCurve::Linear ? "\"linear\"" : "\"ease_in_out\"");
    add(PieceField::MoveBack, piece.moveBack, "isMoveBack", "true");
    add(PieceField::RotateBack, piece.moveBack, "isRotateBack", "true");
    add(PieceField::NotSetAstar, piece.notSetAstar, "isNotSetAstar", "true");
    add(PieceField::Style, piece.style != defaults.style, "style", Text(piece.style));
    return line + "}";
}

// The text opens with a comma, so another key must already have been written. An empty list still
// gets its key, with "[]".
void WriteList(std::string& out, const char* key, const std::vector<PieceDesc>& pieces, std::span<const PieceRow> table) {
    out += std::string(",\n  \"") + key + "\": [";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PieceRow* row = FindPieceRow(table, pieces[i].piece);
        // A piece the table does not know keeps its name and position; its other fields are not
        // written.
        const PieceRow fallback{pieces[i].piece, PieceList::Markers, PieceField::At, PieceField::None, nullptr};
        out += (i == 0 ? "\n    " : ",\n    ") + PieceLine(pieces[i], row ? *row : fallback);
    }
    out += pieces.empty() ? "]" : "\n  ]";
}

}  // namespace

// NONE, or a value outside the enum, ends up as "save_people", so a mode is always written.
const char* LevelWriter::ModeName(PlayerData::MODE_GAME mode) {
    switch (mode) {
        case PlayerData::MODE_GAME::GET_GOLD: return "get_gold";
        case PlayerData::MODE_GAME::KILL_ENEMY: return "kill_enemy";
        case PlayerData::MODE_GAME::SAVE_PEOPLE:
        case PlayerData::MODE_GAME::NONE: break;
    }
    return "save_people";
}

std::string LevelWriter::Write(const LevelFile& level, std::span<const PieceRow> table) {
    using MODE = PlayerData::MODE_GAME;
    std::string out = "{\n  \"version\": " + std::to_string(LevelFile::kVersion);
    out += ",\n  \"mode\": \"" + std::string(ModeName(level.mode)) + "\"";
    if (!level.name.empty()) out += ",\n  \"name\": " + Text(level.name);
    if (!level.theme.empty()) out += ",\n  \"theme\": " + Text(level.theme);
    out += ",\n  \"side\": \"" + std::string(SideName(level.side)) + "\"";
    if (level.mode == MODE::SAVE_PEOPLE) out += ",\n  \"side_people\": \"" + std::string(SideName(level.side_people)) + "\"";
    out += ",\n  \"number_arrow\": " + std::to_string(level.number_arrow);
    if (level.mode == MODE::GET_GOLD) {
        if (level.isWaitGoldFall) out += ",\n  \"isWaitGoldFall\": true";
        if (level.time != 0) out += ",\n  \"time\": " + Number(level.time);
    }
    // Centre and size are written as a pair as soon as any part of the graph differs, even when
    // only the cell does; the cell is added only if it differs itself.
    const GraphRect defaultGraph;
    if (level.graph.center != defaultGraph.center || level.graph.size != defaultGraph.size || level.graph.cell != defaultGraph.cell) {
        out += ",\n  \"graph\": {\"center\": " + Point(level.graph.center) + ", \"size\": " + Point(level.graph.size);
        if (level.graph.cell != defaultGraph.cell) out += ", \"cell\": " + Number(level.graph.cell);
        out += "}";
    }
    WriteList(out, "terrain", level.terrain, table);
    WriteList(out, "pins", level.pins, table);
    WriteList(out, "markers", level.markers, table);
    // Monster levels have no path rule, so blocking pins are left out for them even if the list is
    // filled.
    if (level.mode != MODE::KILL_ENEMY && !level.nailFinal.empty()) {
        out += ",\n  \"nailFinal\": [";
        for (std::size_t i = 0; i < level.nailFinal.size(); ++i) out += (i ? ", " : "") + Text(level.nailFinal[i]);
        out += "]";
    }
    return out + "\n}\n";
}

}  // namespace velmora
