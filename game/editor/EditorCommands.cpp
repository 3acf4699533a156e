/*
 * Carries out the level editor's commands and keeps their history. Each command is tried on a copy
 * of the level by Change, which either alters that copy or refuses with a reason; Apply then makes
 * the copy current and puts the former level on the undo stack, while Preview merely hands the
 * copy back. Undo and Redo pass whole levels between two stacks. Whenever the current level or its
 * display name is replaced, the level check runs again, so its result belongs to what is being
 * edited.
 */
#include "game/editor/EditorCommands.hpp"

#include <algorithm>
#include <cmath>

#include "game/level/LevelTheme.hpp"
#include "game/replay/LevelCheck.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {

namespace {

// Joins one lambda per command type into a single overload set for std::visit. A command type
// without a lambda of its own does not compile, so a new command cannot be forgotten in Change.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;  // clang 14 (the fuzz and browser builds) deduces no aggregate

EditResult Refused(std::string why) { return {false, std::move(why), std::nullopt}; }
EditResult Done(std::optional<int> piece = std::nullopt) { return {true, {}, piece}; }

bool IsSlidingPin(const PieceDesc& desc) { return desc.piece == "nail"; }
bool IsRotatingPin(const PieceDesc& desc) { return desc.piece == "nail_rotate"; }

// True when the piece table lists the field for this kind, required or optional; a kind the table
// does not know takes no field.
bool Takes(const PieceDesc& desc, PieceField field) {
    const PieceRow* row = FindPieceRow(LevelPieceTable(), desc.piece);
    return row && Has(row->required | row->optional, field);
}

// Where a piece is held when it is dragged: a sliding pin by its start, the rest by "at".
Vector2 Anchor(const PieceDesc& desc) { return IsSlidingPin(desc) ? desc.start : desc.at; }

// Moves the piece as a whole, so that a pin keeps its slide and a moving wall its run.
void MoveTo(PieceDesc& desc, Vector2 to) {
    // Everything shifts by the same offset: a pin sliding from (0, 0) to (0, 12), moved to (5, 1),
    // then slides from (5, 1) to (5, 13).
    const Vector2 by = to - Anchor(desc);
    if (IsSlidingPin(desc)) {
        desc.start = desc.start + by;
        desc.target = desc.target + by;
    } else {
        desc.at = desc.at + by;
        if (Takes(desc, PieceField::To)) desc.to = desc.to + by;
    }
}

bool IdTaken(const EditorLevel& level, std::string_view id) {
    return std::any_of(level.pieces.begin(), level.pieces.end(), [id](const EditorPiece& p) { return p.desc.id == id; });
}

// "pin3" for a new pin; "gate_2" for a copy of "gate".
std::string FreeId(const EditorLevel& level, const std::string& base, bool numberAlways) {
    if (!numberAlways && !IdTaken(level, base)) return base;
    // The lowest free number wins, so the number of a deleted pin is used again. Copies start at 2
    // because the original counts as the first; a copy of "pin3" is "pin3_2". The loop ends
    // because a level holds finitely many ids.
    for (int n = numberAlways ? 1 : 2;; ++n) {
        std::string id = base + (numberAlways ? "" : "_") + std::to_string(n);
        if (!IdTaken(level, id)) return id;
    }
}

bool IsBlockStyle(const std::string& style) {
    return style == "stone" || style == "earth" || style == "grass" || style == "wood";
}

// A new piece from the palette: a size that reads well on the screen and a slide or swing to
// start from.
std::optional<PieceDesc> PalettePiece(const std::string& name, Vector2 at, const std::string& style, const EditorLevel& level) {
    // Nothing comes back both for an unknown name and for a style the piece cannot take. AddPiece
    // looks the name up beforehand, so that it can tell the two apart in its message.
    const PieceRow* row = FindPieceRow(LevelPieceTable(), name);
    if (!row) return std::nullopt;
    PieceDesc desc;
    desc.piece = name;
    desc.marker = row->marker;
    desc.at = at;
    if (!style.empty()) {
        // A style needs both a kind that lists it as optional and one of the four block styles; an
        // empty style skips this and leaves the description's default.
        if (!Has(row->optional, PieceField::Style) || !IsBlockStyle(style)) return std::nullopt;
        desc.style = style;
    }
    if (name == "wall") desc.size = {8, 2};
    if (name == "ledge") desc.size = {8, 1};
    if (name == "hole") desc.size = {4, 4};
    if (name == "wall_bounce") {
        desc.size = {6, 1};
        desc.to = at + Vector2{6, 0};
        desc.duration = 1.5f;
    }
    if (name == "nail") {
        desc.start = at;
        desc.target = at + Vector2{0, 12};
        desc.size = {10, 1.2f};
        desc.angle = 90;
        desc.duration = 0.8f;
        desc.id = FreeId(level, "pin", true);
    }
    if (name == "nail_rotate") {
        desc.size = {10, 1.2f};
        desc.targetAngle = 90;
        desc.id = FreeId(level, "pin", true);
    }
    return desc;
}

// Keeps the settings' list of final pins in step with the ids of the pieces. An empty new id takes
// the old one off the list instead of leaving a blank entry.
void RenameInNailFinal(LevelFile& settings, const std::string& from, const std::string& to) {
    auto& ids = settings.nailFinal;
    if (to.empty()) {
        ids.erase(std::remove(ids.begin(), ids.end(), from), ids.end());
    } else {
        std::replace(ids.begin(), ids.end(), from, to);
    }
}

}  // namespace

EditorCommands::EditorCommands(EditorLevel level, std::filesystem::path displayName)
    : level_(std::move(level)), displayName_(std::move(displayName)) {
    // Checked at once, so the check result is filled in before the first command.
    RunCheck();
}

void EditorCommands::SetDisplayName(std::filesystem::path name) {
    displayName_ = std::move(name);
    RunCheck();
}

Vector2 EditorCommands::Snapped(Vector2 p) const {
    if (!snap_) return p;
    // Rounds to the nearest grid line, halves away from zero: with a grid of 0.5, 1.3 would become
    // 1.5.
    return {std::round(p.x / kGrid) * kGrid, std::round(p.y / kGrid) * kGrid};
}

EditResult EditorCommands::Apply(const EditorCommand& command) {
    // Working on a copy means a refused command leaves the level, both stacks and the check as
    // they were.
    EditorLevel next = level_;
    EditResult result = Change(command, next);
    if (!result.applied) return result;
    undo_.push_back(std::move(level_));
    // Only the oldest step is dropped. Undo and Redo merely pass steps from one stack to the
    // other, so the two together never exceed this limit and need no trimming of their own.
    if (undo_.size() > kUndoSteps) undo_.pop_front();
    // The undone levels followed from the state just left; redoing one now would throw this
    // command's change away.
    redo_.clear();
    level_ = std::move(next);
    RunCheck();
    return result;
}

// Goes through the same Change as Apply, so it shows exactly what the command would do. The piece
// number it may use up is spent in the copy alone.
std::optional<EditorLevel> EditorCommands::Preview(const EditorCommand& command) const {
    EditorLevel next = level_;
    if (!Change(command, next).applied) return std::nullopt;
    return next;
}

// The counter for piece numbers is part of the level and goes back with it, so after undoing an
// addition the next new piece gets the same number again. The numbers cannot clash, since applying
// that addition empties the redo stack.
bool EditorCommands::Undo() {
    if (undo_.empty()) return false;
    redo_.push_back(std::move(level_));
    level_ = std::move(undo_.back());
    undo_.pop_back();
    RunCheck();
    return true;
}

bool EditorCommands::Redo() {
    if (redo_.empty()) return false;
    undo_.push_back(std::move(level_));
    level_ = std::move(redo_.back());
    redo_.pop_back();
    RunCheck();
    return true;
}

// Takes the description by value, so later edits, undo or even deletion of the piece do not alter
// what is pasted. Copying changes no level and is therefore no undo step.
bool EditorCommands::Copy(int id) {
    const EditorPiece* piece = level_.Find(id);
    if (!piece) return false;
    clipboard_ = piece->desc;
    return true;
}

void EditorCommands::RunCheck() {
    // The check reads the level as text, not the pieces in memory. Of its findings, an error
    // decides which piece is marked as faulty; the first warning does so only when there is no
    // error.
    const LevelCheckReport report = LevelCheck::RunText(level_.Text(), displayName_);
    check_.error = report.error;
    check_.warnings = report.warnings;
    check_.faultPiece = level_.PieceNamedIn(report.error.empty() ? (report.warnings.empty() ? std::string() : report.warnings.front())
                                                                 : report.error);
}

// Alters only the level passed in; of the editor's own state it reads just the snapping and the
// clipboard. Both callers throw their copy away on a refusal.
EditResult EditorCommands::Change(const EditorCommand& command, EditorLevel& level) const {
    // The pointer leads into the level's own list of pieces, so it must not be used after a piece
    // is added or erased.
    const auto piece = [&](int id) { return level.Find(id); };
    const auto noPiece = [](int id) { return Refused("no piece has the number " + std::to_string(id)); };
    return std::visit(
        Overloaded{
            [&](const Edit::AddPiece& c) {
                if (!FindPieceRow(LevelPieceTable(), c.piece)) return Refused("no piece is called \"" + c.piece + "\"");
                std::optional<PieceDesc> desc = PalettePiece(c.piece, Snapped(c.at), c.style, level);
                if (!desc) return Refused("a " + c.piece + " has no style \"" + c.style + "\"");
                const int id = level.nextId++;
                level.pieces.push_back({id, std::move(*desc)});
                return Done(id);
            },
            [&](const Edit::MovePiece& c) {
                EditorPiece* p = piece(c.id);
                if (!p) return noPiece(c.id);
                MoveTo(p->desc, Snapped(c.to));
                return Done();
            },
            [&](const Edit::TurnPiece& c) {
                EditorPiece* p = piece(c.id);
                if (!p) return noPiece(c.id);
                // A rotating pin is turned by the angle it starts from; the angle it swings to has
                // its own command, SetEndAngle.
                if (IsRotatingPin(p->desc)) {
                    p->desc.startAngle = c.angle;
                } else if (Takes(p->desc, PieceField::Angle)) {
                    p->desc.angle = c.angle;
                } else {
                    return Refused("a " + p->desc.piece + " does not turn");
                }
                return Done();
            },
            [&](const Edit::ResizePiece& c) {
                EditorPiece* p = piece(c.id);
                if (!p) return noPiece(c.id);
                if (!Takes(p->desc, PieceField::Size)) return Refused("a " + p->desc.piece + " has no size");
                Vector2 size = Snapped(c.size);
                // Rounding could bring a small size down to 0, which would leave nothing to see or
                // grab, so with snapping on each side is at least one grid cell.
                if (snap_) size = {std::max(size.x, kGrid), std::max(size.y, kGrid)};
                p->desc.size = size;
                return Done();
            },
            [&](const Edit::MoveTarget& c) {
                EditorPiece* p = piece(c.id);
                if (!p) return noPiece(c.id);
                if (IsSlidingPin(p->desc)) {
                    p->desc.target = Snapped(c.to);
                } else if (Takes(p->desc, PieceField::To)) {
                    p->desc.to = Snapped(c.to);
                } else {
                    return Refused("a " + p->desc.piece + " has no target to move");
                }
                return Done();
            },
            [&](const Edit::SetEndAngle& c) {
                EditorPiece* p = piece(c.id);
                if (!p) return noPiece(c.id);
                if (!IsRotatingPin(p->desc)) return Refused("only a rotating pin has an end angle");
                p->desc.targetAngle = c.angle;
                return Done();
            },
            [&](const Edit::EditPiece& c) {
                EditorPiece* p = piece(c.id);
                if (!p) return noPiece(c.id);
                if (c.desc.piece != p->desc.piece) return Refused("a piece keeps its kind; delete it and place a " + c.desc.piece);
                // Must come before the description is replaced, as it needs the old id. Clearing
                // the id takes the pin off the final list; an unnamed piece has no entry to
                // rename.
                if (c.desc.id != p->desc.id && !p->desc.id.empty()) RenameInNailFinal(level.settings, p->desc.id, c.desc.id);
                const std::string field = p->desc.field;
                p->desc = c.desc;
                // The marker comes from the table and the field from the piece as it was, whatever
                // the caller's description holds in them.
                p->desc.marker = FindPieceRow(LevelPieceTable(), p->desc.piece)->marker;
                p->desc.field = field;
                return Done();
            },
            [&](const Edit::DeletePiece& c) {
                EditorPiece* p = piece(c.id);
                if (!p) return noPiece(c.id);
                // Only sliding pins can be put on the final list, so no other kind needs removing
                // from it. The id is read here, while the piece still exists.
                if (IsSlidingPin(p->desc) && !p->desc.id.empty()) RenameInNailFinal(level.settings, p->desc.id, "");
                // The distance from the start of the list is the piece's index: 2 for the third
                // piece.
                level.pieces.erase(level.pieces.begin() + (p - level.pieces.data()));
                return Done();
            },
            [&](const Edit::DuplicatePiece& c) {
                const EditorPiece* p = piece(c.id);
                if (!p) return noPiece(c.id);
                // A copy of its own, made before the list grows, because push_back may move the
                // pieces and leave p dangling.
                PieceDesc copy = p->desc;
                // Set 2 units aside so that the copy does not cover the original. The result is
                // not snapped, so the distance is the same wherever the original stands.
                MoveTo(copy, Anchor(copy) + Vector2{2, 0});
                if (!copy.id.empty()) copy.id = FreeId(level, copy.id, false);
                const int id = level.nextId++;
                level.pieces.push_back({id, std::move(copy)});
                return Done(id);
            },
            [&](const Edit::PastePiece& c) {
                if (!clipboard_) return Refused("nothing has been copied");
                PieceDesc copy = *clipboard_;
                MoveTo(copy, Snapped(c.at));
                // Compared with the level as it is now: if the original was deleted after copying,
                // the pasted piece keeps the id unchanged. Pieces without an id stay without one.
                if (!copy.id.empty()) copy.id = FreeId(level, copy.id, false);
                const int id = level.nextId++;
                level.pieces.push_back({id, std::move(copy)});
                return Done(id);
            },
            [&](const Edit::SetMode& c) {
                if (c.mode == PlayerData::MODE_GAME::NONE) return Refused("a level plays in save_people, get_gold or kill_enemy");
                level.settings.mode = c.mode;
                return Done();
            },
            [&](const Edit::SetArrows& c) {
                if (c.count < 0 || c.count > 99) return Refused("a level gives 0 to 99 arrows");
                level.settings.number_arrow = c.count;
                return Done();
            },
            [&](const Edit::SetSides& c) {
                level.settings.side = c.hero;
                level.settings.side_people = c.princess;
                return Done();
            },
            [&](const Edit::SetName& c) {
                level.settings.name = c.name;
                return Done();
            },
            [&](const Edit::SetTheme& c) {
                // An empty name is accepted and clears the level's choice of theme.
                if (!c.theme.empty() && !FindLevelTheme(c.theme)) {
                    return Refused("no theme is called \"" + c.theme + "\" (there are " + std::string(LevelThemeNames()) + ")");
                }
                level.settings.theme = c.theme;
                return Done();
            },
            [&](const Edit::ToggleNailFinal& c) {
                const bool slidingPin = std::any_of(level.pieces.begin(), level.pieces.end(), [&](const EditorPiece& p) {
                    return IsSlidingPin(p.desc) && p.desc.id == c.pinId;
                });
                auto& ids = level.settings.nailFinal;
                const auto found = std::find(ids.begin(), ids.end(), c.pinId);
                // Removal is tried first and does not ask whether the pin exists, so an id left
                // without its pin can still be taken off. Adding does require a sliding pin of
                // that id, and puts it at the end of the list.
                if (found != ids.end()) {
                    ids.erase(found);
                } else if (slidingPin) {
                    ids.push_back(c.pinId);
                } else {
                    return Refused("no sliding pin has the id \"" + c.pinId + "\"");
                }
                return Done();
            },
            [&](const Edit::SetWaitGoldFall& c) {
                // The range holds even when waiting is switched off, because the time is stored
                // either way.
                if (c.time < 0 || c.time > 60) return Refused("the chest may take 0 to 60 seconds to fall");
                level.settings.isWaitGoldFall = c.wait;
                level.settings.time = c.time;
                return Done();
            },
            [&](const Edit::SetGraph& c) {
                if (c.graph.cell <= 0 || c.graph.size.x <= 0 || c.graph.size.y <= 0) return Refused("the path graph needs a size and a cell above 0");
                level.settings.graph = c.graph;
                return Done();
            },
        },
        command);
}

}  // namespace velmora
