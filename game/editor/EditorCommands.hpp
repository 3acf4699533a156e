#pragma once
// Every edit of a level is a command applied here, so that the mouse, a finger, the undo
// buttons and the tests all drive the same list: `commands.Apply(Edit::MovePiece{id, {4, -2}})`.
// After each edit (and each undo or redo) the level gets the checks of `--check-level`, in
// the same words, with the piece at fault named.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/editor/EditorLevel.hpp"

namespace velmora {

namespace Edit {
// From the palette, with its defaults; a block in the style given (empty: stone).
struct AddPiece {
    AddPiece(std::string piece_, Vector2 at_, std::string style_ = {}) : piece(std::move(piece_)), at(at_), style(std::move(style_)) {}
    std::string piece;
    Vector2 at;
    std::string style;
};
struct MovePiece { int id; Vector2 to; };               // its anchor: a block's centre, a sliding pin's start
struct TurnPiece { int id; float angle; };              // degrees; a rotating pin's start angle
struct ResizePiece { int id; Vector2 size; };
struct MoveTarget { int id; Vector2 to; };              // a sliding pin's target, a moving wall's far end
struct SetEndAngle { int id; float angle; };            // a rotating pin's angle after its swing
struct EditPiece { int id; PieceDesc desc; };           // the piece card: every field at once
struct DeletePiece { int id; };
struct DuplicatePiece { int id; };
struct PastePiece { Vector2 at; };                      // what Copy took, with its anchor here
struct SetMode { PlayerData::MODE_GAME mode; };
struct SetArrows { int count; };
struct SetSides { Player_Side hero; Player_Side princess; };
struct SetName { std::string name; };
struct SetTheme { std::string theme; };                 // empty: the mode's own look
struct ToggleNailFinal { std::string pinId; };          // a blocking pin, or no longer one
struct SetWaitGoldFall { bool wait; float time; };
struct SetGraph { GraphRect graph; };
}  // namespace Edit

using EditorCommand =
    std::variant<Edit::AddPiece, Edit::MovePiece, Edit::TurnPiece, Edit::ResizePiece, Edit::MoveTarget, Edit::SetEndAngle,
                 Edit::EditPiece, Edit::DeletePiece, Edit::DuplicatePiece, Edit::PastePiece, Edit::SetMode, Edit::SetArrows,
                 Edit::SetSides, Edit::SetName, Edit::SetTheme, Edit::ToggleNailFinal, Edit::SetWaitGoldFall, Edit::SetGraph>;

// What the checks said of the level as it stands.
struct LiveCheck {
    std::string error;                  // the first fault, as --check-level prints it; empty when sound
    std::vector<std::string> warnings;
    std::optional<int> faultPiece;      // the piece the error names, to outline
    bool passed() const { return error.empty(); }
};

struct EditResult {
    bool applied = false;
    std::string refusal;  // why nothing changed, one line
    std::optional<int> piece;  // the piece added, duplicated or pasted
};

class EditorCommands {
public:
    static constexpr float kGrid = 0.5f;
    static constexpr std::size_t kUndoSteps = 256;

    // `displayName` stands for the file in the check's messages.
    explicit EditorCommands(EditorLevel level = {}, std::filesystem::path displayName = "level.json");

    EditResult Apply(const EditorCommand& command);
    // The level as the command would leave it, recording nothing and checking nothing: what a
    // drag shows before the finger lets go (the release applies it as one step). Nothing when the
    // command would be refused.
    std::optional<EditorLevel> Preview(const EditorCommand& command) const;
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoSteps() const { return undo_.size(); }

    // Takes a copy of the piece for PastePiece; not an edit of the level.
    bool Copy(int id);

    // Positions and sizes land on a grid of kGrid units while this is on (the default).
    void SetSnap(bool on) { snap_ = on; }
    bool snap() const { return snap_; }

    const EditorLevel& level() const { return level_; }
    const LiveCheck& check() const { return check_; }
    const std::filesystem::path& displayName() const { return displayName_; }
    void SetDisplayName(std::filesystem::path name);

private:
    EditResult Change(const EditorCommand& command, EditorLevel& level) const;
    void RunCheck();
    Vector2 Snapped(Vector2 p) const;

    EditorLevel level_;
    std::filesystem::path displayName_;
    std::deque<EditorLevel> undo_, redo_;
    std::optional<PieceDesc> clipboard_;
    bool snap_ = true;
    LiveCheck check_;
};

}  // namespace velmora
