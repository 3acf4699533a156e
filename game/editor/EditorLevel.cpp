/*
 * Converts between a level file, which keeps pieces in three lists, and the editor's single list
 * of pieces with ids. FromFile flattens the lists and ToFile sorts the pieces back by the piece
 * table, so Text and PieceNamedIn both depend on the same sorting. PieceNamedIn goes the other
 * way, from an index in a written list to an id.
 */
#include "game/editor/EditorLevel.hpp"

#include <algorithm>
#include <charconv>

#include "game/level/LevelWriter.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {

namespace {

// A piece name missing from the table counts as a marker, so ToFile still writes it out.
PieceList ListOf(const PieceDesc& desc) {
    const PieceRow* row = FindPieceRow(LevelPieceTable(), desc.piece);
    return row ? row->list : PieceList::Markers;
}

}  // namespace

EditorLevel EditorLevel::FromFile(const LevelFile& file) {
    EditorLevel level;
    level.settings = file;
    // ToFile starts from a copy of settings and appends, so entries left here would be written
    // twice.
    level.settings.terrain.clear();
    level.settings.pins.clear();
    level.settings.markers.clear();
    level.settings.warnings.clear();
    for (const auto* list : {&file.terrain, &file.pins, &file.markers}) {
        for (const PieceDesc& desc : *list) level.pieces.push_back({level.nextId++, desc});
    }
    return level;
}

LevelFile EditorLevel::ToFile() const {
    LevelFile file = settings;
    for (const EditorPiece& piece : pieces) {
        switch (ListOf(piece.desc)) {
            case PieceList::Terrain: file.terrain.push_back(piece.desc); break;
            case PieceList::Pins: file.pins.push_back(piece.desc); break;
            case PieceList::Markers: file.markers.push_back(piece.desc); break;
        }
    }
    return file;
}

std::string EditorLevel::Text() const { return LevelWriter::Write(ToFile(), LevelPieceTable()); }

EditorPiece* EditorLevel::Find(int id) {
    auto found = std::find_if(pieces.begin(), pieces.end(), [id](const EditorPiece& p) { return p.id == id; });
    return found == pieces.end() ? nullptr : &*found;
}

const EditorPiece* EditorLevel::Find(int id) const { return const_cast<EditorLevel*>(this)->Find(id); }

std::optional<int> EditorLevel::PieceNamedIn(std::string_view message) const {
    static constexpr std::pair<std::string_view, PieceList> kLists[] = {
        {"terrain[", PieceList::Terrain}, {"pins[", PieceList::Pins}, {"markers[", PieceList::Markers}};
    // The field follows the file's name and a colon, or opens the message.
    std::optional<int> found;
    std::size_t earliest = std::string_view::npos;
    for (const auto& [prefix, list] : kLists) {
        for (std::size_t at = message.find(prefix); at != std::string_view::npos; at = message.find(prefix, at + 1)) {
            // The prefix must open the message or follow a space, so a longer word ending in
            // "pins[" does not match.
            if (at != 0 && message[at - 1] != ' ') continue;
            if (at >= earliest) break;
            const char* digits = message.data() + at + prefix.size();
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(digits, message.data() + message.size(), index);
            if (ec != std::errc() || end == message.data() + message.size() || *end != ']') continue;
            std::size_t seen = 0;
            for (const EditorPiece& piece : pieces) {
                if (ListOf(piece.desc) != list) continue;
                // The index counts only pieces of the same list: with wall, nail, hero, nail,
                // "pins[1]" skips wall and hero and gives the second nail.
                if (seen++ == index) {
                    found = piece.id;
                    earliest = at;
                    break;
                }
            }
            break;
        }
    }
    return found;
}

}  // namespace velmora
