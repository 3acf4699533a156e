#pragma once
// The level being made, kept for the whole run: it outlives the editor's scene, so a test-play
// and the way back, or a trip to the menu, find the level and its undo history as they were.
#include <filesystem>
#include <optional>
#include <string>

#include "game/editor/EditorCommands.hpp"

namespace velmora {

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

    EditorCommands& commands() { return *commands_; }
    bool isOpen() const { return commands_.has_value(); }

    std::string storeName;  // its name in the player's levels folder; empty until saved
    int selected = 0;       // the piece selected on the stage (0: none), kept over a test-play

private:
    std::optional<EditorCommands> commands_;
};

}  // namespace velmora
