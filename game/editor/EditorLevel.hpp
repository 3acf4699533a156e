#pragma once
// The level being made: its settings and one list of pieces, each with an id of its own that
// stays the same however the pieces are moved, deleted or reordered, so that the screen, the
// undo history and the live check can all name a piece. Written out, the pieces go to the
// file's terrain, pins and markers in the order they were placed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/LevelFile.hpp"

namespace velmora {

struct EditorPiece {
    int id = 0;
    PieceDesc desc;
};

struct EditorLevel {
    LevelFile settings;  // everything but the piece lists, which stay empty here
    std::vector<EditorPiece> pieces;
    int nextId = 1;

    static EditorLevel FromFile(const LevelFile& file);
    LevelFile ToFile() const;
    // The text of the level file, as the editor saves it.
    std::string Text() const;

    EditorPiece* Find(int id);
    const EditorPiece* Find(int id) const;
    // The piece a check's message is about: its field ("pins[2].target: ...") names the entry
    // of the written file; null when the message names no piece.
    std::optional<int> PieceNamedIn(std::string_view message) const;
};

}  // namespace velmora
