/*
 * Finds markers, pins and piece rows by linear search, returning a pointer into the searched list
 * itself, so a result is good only while that list stays alive and unchanged.
 */
#include "game/level/LevelFile.hpp"

#include <algorithm>

namespace velmora {

const PieceDesc* LevelFile::FindMarker(MarkerKind kind) const {
    auto found = std::find_if(markers.begin(), markers.end(), [kind](const PieceDesc& m) { return m.marker == kind; });
    return found == markers.end() ? nullptr : &*found;
}

const PieceDesc* LevelFile::FindPin(std::string_view id) const {
    // Pins without an id never match, even a search for "".
    auto found = std::find_if(pins.begin(), pins.end(), [id](const PieceDesc& p) { return !p.id.empty() && p.id == id; });
    return found == pins.end() ? nullptr : &*found;
}

const PieceRow* FindPieceRow(std::span<const PieceRow> table, std::string_view name) {
    auto found = std::find_if(table.begin(), table.end(), [name](const PieceRow& row) { return row.name == name; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace velmora
