// The editor's commands as a table: each edit, what it does to the level, and that undo gives
// back the level as it was and redo the level as it was made, byte for byte as it would be saved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>

#include "game/editor/EditorCommands.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/LevelCheck.hpp"
#include "game/templates/LevelPieces.hpp"
#include "engine/core/SafeFile.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using MODE = PlayerData::MODE_GAME;

// A floor, a wall, a blocking pin, a rotating pin, the hero and the goal; numbered 1 to 6 in
// that order by the editor.
constexpr const char* kLevel = R"({
  "version": 1, "mode": "save_people", "name": "Gate", "side": "Right", "side_people": "Left", "number_arrow": 3,
  "terrain": [
    {"piece": "wall", "at": [0, -26.5], "size": [114, 9], "style": "grass"},
    {"piece": "wall", "at": [28, -5], "size": [56, 6]}
  ],
  "pins": [
    {"piece": "nail", "id": "gate", "start": [4, -9], "target": [4, 8], "size": [26, 1.2], "angle": 90, "duration": 0.8},
    {"piece": "nail_rotate", "id": "arm", "at": [-20, 10], "size": [8, 1], "start": 0, "target": 90}
  ],
  "markers": [
    {"piece": "hero", "at": [-42, -16.5]},
    {"piece": "goal", "at": [40, -16.8]}
  ],
  "nailFinal": ["gate"]
})";
// The numbers follow the order of the pieces in kLevel, terrain first, then pins, then markers. A
// piece inserted before the end of that text shifts the ones after it, and these constants must
// shift too.
constexpr int kFloor = 1, kWall = 2, kGate = 3, kArm = 4, kHero = 5;

// Parses the text anew on each call, so a test can change its level without touching another's.
EditorLevel BaseLevel() {
    const LevelLoadResult read = LevelLoader::Parse(kLevel, "gate.json", LevelPieceTable());
    EXPECT_TRUE(read) << read.error;
    return EditorLevel::FromFile(*read.level);
}

// Throws for an unknown id, which GoogleTest reports as a failure of the running test, so the
// checks can read fields without testing a pointer first. The reference points into the level and
// lasts no longer than the piece there.
const PieceDesc& Piece(const EditorLevel& level, int id) {
    const EditorPiece* piece = level.Find(id);
    if (!piece) throw std::runtime_error("no piece " + std::to_string(id));
    return piece->desc;
}

// The command is a function so that it is built inside the running test, which lets a case read a
// piece from BaseLevel() first. The expectation gets the edited level and the result, since the id
// of a new piece is known only from the result.
struct EditCase {
    std::string name;
    std::function<EditorCommand()> command;
    std::function<void(const EditorLevel&, const EditResult&)> expect;
};

// GoogleTest finds this by its name and parameter types when it prints a case. Without it a
// failure would show the bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditorCommandTable : public testing::TestWithParam<EditCase> {};

// Runs one case through apply, undo and redo, comparing the saved text at each stop. Comparing
// text covers the whole level, including fields the case's own expectation doesn't look at.
TEST_P(EditorCommandTable, AppliesAndUndoesAndRedoes) {
    EditorCommands commands(BaseLevel(), "gate.json");
    const std::string before = commands.level().Text();
    const EditResult result = commands.Apply(GetParam().command());
    ASSERT_TRUE(result.applied) << result.refusal;
    GetParam().expect(commands.level(), result);
    const std::string after = commands.level().Text();
    // An edit that changed nothing would pass the undo and redo comparisons below without proving
    // anything.
    EXPECT_NE(after, before) << "the edit changed nothing that is saved";

    ASSERT_TRUE(commands.CanUndo());
    ASSERT_TRUE(commands.Undo());
    EXPECT_EQ(commands.level().Text(), before);
    // One edit must be one step: after a single undo nothing is left to undo, and after a single
    // redo nothing to redo.
    EXPECT_FALSE(commands.CanUndo());
    ASSERT_TRUE(commands.Redo());
    EXPECT_EQ(commands.level().Text(), after);
    EXPECT_FALSE(commands.CanRedo());
}

// Each case starts from its own BaseLevel(), so the order doesn't matter. The last argument turns
// the case name into the test name, so names must be unique and free of spaces and punctuation.
// Sizes go on the grid as well and don't shrink to nothing: 10.1 by 0.1 becomes 10 by 0.5.
INSTANTIATE_TEST_SUITE_P(
    EveryEdit, EditorCommandTable,
    testing::Values(
        EditCase{"AddWallFromThePalette", [] { return Edit::AddPiece{"wall", {10.2f, 3.9f}}; },
                 [](const EditorLevel& l, const EditResult& r) {
                     ASSERT_TRUE(r.piece);
                     EXPECT_EQ(Piece(l, *r.piece).piece, "wall");
                     // Positions go to the nearest half unit: 10.2 becomes 10 and 3.9 becomes 4,
                     // while the 20.3 of MoveWall becomes 20.5.
                     EXPECT_EQ(Piece(l, *r.piece).at, (Vector2{10, 4}));  // on the grid
                 }},
        EditCase{"AddSlidingPinGetsAFreeId", [] { return Edit::AddPiece{"nail", {0, 0}}; },
                 [](const EditorLevel& l, const EditResult& r) { EXPECT_EQ(Piece(l, *r.piece).id, "pin1"); }},
        EditCase{"AddMonster", [] { return Edit::AddPiece{"monster", {1, 1}}; },
                 [](const EditorLevel& l, const EditResult& r) { EXPECT_EQ(Piece(l, *r.piece).marker, MarkerKind::Monster); }},
        EditCase{"MoveWall", [] { return Edit::MovePiece{kWall, {20.3f, -4}}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(Piece(l, kWall).at, (Vector2{20.5f, -4})); }},
        EditCase{"MoveSlidingPinKeepsItsSlide", [] { return Edit::MovePiece{kGate, {6, -9}}; },
                 [](const EditorLevel& l, const EditResult&) {
                     // The move shifts both ends by the same amount. The start goes from (4, -9)
                     // to (6, -9), so the target follows by 2 from (4, 8) to (6, 8).
                     EXPECT_EQ(Piece(l, kGate).start, (Vector2{6, -9}));
                     EXPECT_EQ(Piece(l, kGate).target, (Vector2{6, 8}));
                 }},
        EditCase{"TurnWall", [] { return Edit::TurnPiece{kWall, 30}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(Piece(l, kWall).angle, 30); }},
        EditCase{"TurnRotatingPinTurnsItsStart", [] { return Edit::TurnPiece{kArm, 45}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(Piece(l, kArm).startAngle, 45); }},
        EditCase{"ResizeWall", [] { return Edit::ResizePiece{kWall, {10.1f, 0.1f}}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(Piece(l, kWall).size, (Vector2{10, 0.5f})); }},
        EditCase{"MovePinTarget", [] { return Edit::MoveTarget{kGate, {4, 12}}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(Piece(l, kGate).target, (Vector2{4, 12})); }},
        EditCase{"SetRotatingPinEndAngle", [] { return Edit::SetEndAngle{kArm, -90}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(Piece(l, kArm).targetAngle, -90); }},
        EditCase{"EditPieceCardRenamesTheBlockingPin",
                 [] {
                     // This has to be a copy: the level returned by BaseLevel() is gone at the end
                     // of the statement, and a reference into it would dangle.
                     PieceDesc desc = Piece(BaseLevel(), kGate);
                     desc.id = "door";
                     desc.duration = 1.5f;
                     desc.curve = TweenCurve::Linear;
                     return Edit::EditPiece{kGate, desc};
                 },
                 [](const EditorLevel& l, const EditResult&) {
                     EXPECT_EQ(Piece(l, kGate).duration, 1.5f);
                     // nailFinal refers to pins by id, so renaming "gate" to "door" must rename
                     // the entry too, or the list would name a pin that no longer exists.
                     EXPECT_EQ(l.settings.nailFinal, std::vector<std::string>{"door"});
                 }},
        EditCase{"DeleteBlockingPinLeavesNailFinal", [] { return Edit::DeletePiece{kGate}; },
                 [](const EditorLevel& l, const EditResult&) {
                     EXPECT_EQ(l.Find(kGate), nullptr);
                     // The entry goes with its pin, and undo has to bring back both. The text
                     // comparison in the test body checks that.
                     EXPECT_TRUE(l.settings.nailFinal.empty());
                 }},
        EditCase{"DuplicatePinGetsItsOwnId", [] { return Edit::DuplicatePiece{kGate}; },
                 [](const EditorLevel& l, const EditResult& r) {
                     // Ids tell pins apart, so the copy can't keep "gate" and gets a numbered one.
                     // nailFinal still refers to the first pin.
                     EXPECT_EQ(Piece(l, *r.piece).id, "gate_2");
                     // The copy is set 2 units to the right of the source, at x = 6 instead of 4,
                     // so it doesn't cover it.
                     EXPECT_EQ(Piece(l, *r.piece).start, (Vector2{6, -9}));
                 }},
        EditCase{"SetModeToGetGold", [] { return Edit::SetMode{MODE::GET_GOLD}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(l.settings.mode, MODE::GET_GOLD); }},
        EditCase{"SetArrows", [] { return Edit::SetArrows{7}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(l.settings.number_arrow, 7); }},
        EditCase{"SetSides", [] { return Edit::SetSides{Player_Side::Left, Player_Side::Right}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(l.settings.side, Player_Side::Left); }},
        EditCase{"SetName", [] { return Edit::SetName{"Two \"gates\""}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(l.settings.name, "Two \"gates\""); }},
        EditCase{"SetTheme", [] { return Edit::SetTheme{"meadow"}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(l.settings.theme, "meadow"); }},
        EditCase{"ToggleNailFinalOff", [] { return Edit::ToggleNailFinal{"gate"}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_TRUE(l.settings.nailFinal.empty()); }},
        EditCase{"SetGraph", [] { return Edit::SetGraph{GraphRect{{0, 0}, {120, 70}, 1}}; },
                 [](const EditorLevel& l, const EditResult&) { EXPECT_EQ(l.settings.graph.size, (Vector2{120, 70})); }}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(EditorCommands, CopyAndPastePlacesACopyWhereAsked) {
    EditorCommands commands(BaseLevel());
    // Nothing has been copied yet, so there is nothing to paste and the edit is refused.
    EXPECT_FALSE(commands.Apply(Edit::PastePiece{{0, 0}}).applied);
    ASSERT_TRUE(commands.Copy(kWall));
    const EditResult pasted = commands.Apply(Edit::PastePiece{{-10.1f, 5}});
    ASSERT_TRUE(pasted.applied && pasted.piece);
    // A paste follows the grid like other placements: -10.1 becomes -10.
    EXPECT_EQ(Piece(commands.level(), *pasted.piece).at, (Vector2{-10, 5}));
    EXPECT_EQ(Piece(commands.level(), *pasted.piece).size, Piece(commands.level(), kWall).size);
    ASSERT_TRUE(commands.Undo());
    EXPECT_EQ(commands.level().Find(*pasted.piece), nullptr);
}

TEST(EditorCommands, WaitForTheChestIsAGetGoldSetting) {
    EditorCommands commands(BaseLevel());
    // The base level is in save_people mode, so the mode is changed first, as a step of its own.
    ASSERT_TRUE(commands.Apply(Edit::SetMode{MODE::GET_GOLD}).applied);
    ASSERT_TRUE(commands.Apply(Edit::SetWaitGoldFall{true, 2.5f}).applied);
    // Matches the exact text across the line break, so it also fixes the order of the two keys and
    // the indent.
    EXPECT_NE(commands.level().Text().find("\"isWaitGoldFall\": true,\n  \"time\": 2.5"), std::string::npos);
    ASSERT_TRUE(commands.Undo());
    // The undo takes back the waiting but not the mode. A setting that is off isn't written, so
    // the key must be gone from the text and not just read false.
    EXPECT_EQ(commands.level().Text().find("isWaitGoldFall"), std::string::npos);
}

TEST(EditorCommands, RefusedEditsChangeNothingAndTakeNoUndoStep) {
    EditorCommands commands(BaseLevel());
    const std::string before = commands.level().Text();
    // One command of each kind listed, with one reason to refuse it: an unknown piece, an id that
    // isn't there, a hero that can't be turned or resized, a floor without a target, a sliding pin
    // without an end angle, too many arrows, an unknown theme, a rotating pin for nailFinal, a
    // negative time, a graph rectangle ending in 0, and no mode.
    const EditorCommand refused[] = {
        Edit::AddPiece{"catapult", {0, 0}}, Edit::MovePiece{99, {0, 0}},  Edit::TurnPiece{kHero, 10},
        Edit::ResizePiece{kHero, {2, 2}},   Edit::MoveTarget{kFloor, {0, 0}}, Edit::SetEndAngle{kGate, 10},
        Edit::SetArrows{100},               Edit::SetTheme{"moon"},       Edit::ToggleNailFinal{"arm"},
        Edit::SetWaitGoldFall{true, -1},    Edit::SetGraph{GraphRect{{0, 0}, {10, 10}, 0}}, Edit::SetMode{MODE::NONE},
    };
    for (const EditorCommand& command : refused) {
        const EditResult result = commands.Apply(command);
        // The index is the position of the command's type in the variant. The commands here all
        // have different types, so it singles out the row.
        EXPECT_FALSE(result.applied) << "command " << command.index();
        EXPECT_FALSE(result.refusal.empty()) << "command " << command.index();
    }
    // Compared once after the whole run, so an edit that was refused halfway through its work
    // would show here too.
    EXPECT_EQ(commands.level().Text(), before);
    EXPECT_FALSE(commands.CanUndo());
}

TEST(EditorCommands, SnapIsOnByDefaultAndCanBeSwitchedOff) {
    EditorCommands commands(BaseLevel());
    EXPECT_TRUE(commands.snap());
    commands.SetSnap(false);
    // With snap on this would land on (20.5, -4). With it off both numbers must be kept exactly,
    // so they are compared without a tolerance.
    ASSERT_TRUE(commands.Apply(Edit::MovePiece{kWall, {20.3f, -4.1f}}).applied);
    EXPECT_EQ(Piece(commands.level(), kWall).at, (Vector2{20.3f, -4.1f}));
}

TEST(EditorCommands, KeepsTheLastTwoHundredAndFiftySixStepsOfUndo) {
    EditorCommands commands(BaseLevel());
    // Without a blocking pin the check stops before its walk, which keeps this long run quick.
    ASSERT_TRUE(commands.Apply(Edit::ToggleNailFinal{"gate"}).applied);
    // Taken after the toggle, so this is the level with one step already on the undo stack.
    const std::string start = commands.level().Text();
    // The remainder keeps the count between 0 and 98, since 100 is refused, and gives each edit a
    // different value from the one before.
    for (int i = 1; i <= 250; ++i) ASSERT_TRUE(commands.Apply(Edit::SetArrows{i % 99}).applied);
    const std::string made = commands.level().Text();
    int undone = 0;
    while (commands.Undo()) ++undone;
    // 250 arrow edits and the toggle make 251 steps, which is under the limit, so none has been
    // dropped.
    EXPECT_EQ(undone, 251);
    // The first redo brings back the toggle alone, which is the level that start was taken from.
    ASSERT_TRUE(commands.Redo());
    EXPECT_EQ(commands.level().Text(), start);
    while (commands.Redo()) {
    }
    EXPECT_EQ(commands.level().Text(), made);
    // The stack is at 251 after the full redo. Twenty more edits would make 271, so the oldest 15
    // have to go to stay at 256.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(commands.Apply(Edit::SetArrows{i}).applied);
    EXPECT_EQ(commands.UndoSteps(), EditorCommands::kUndoSteps);
    EXPECT_FALSE(commands.CanRedo()) << "a new edit drops what was undone";
}

// The live check says what --check-level says of the same level saved, and outlines the piece.
TEST(EditorLiveCheck, SpeaksTheCheckLevelWordsAndNamesThePiece) {
    EditorCommands commands(BaseLevel(), "gate.json");
    // The level must pass before the faults are tried, or an error found below could come from the
    // level itself and not from the edit.
    EXPECT_TRUE(commands.check().passed()) << commands.check().error;

    // The field is the path the error must mention. An empty piece means the id isn't known in
    // advance, and the edit's own result is used instead.
    struct Fault {
        EditorCommand edit;
        std::string field;
        std::optional<int> piece;
    };
    // The indexes count within one array of the file: the hero and the goal are markers 0 and 1,
    // so an added hero is markers[2], and the gate is pins[0].
    const Fault faults[] = {
        {Edit::MovePiece{kHero, {-80, -16.5f}}, "markers[0].at", kHero},  // outside the path graph
        {Edit::AddPiece{"hero", {0, 0}}, "markers[2].piece", std::nullopt},  // a second hero; set below
        {Edit::ToggleNailFinal{"gate"}, "nailFinal", std::nullopt},
        {Edit::MoveTarget{kGate, {4, 2000}}, "pins[0].target", kGate},
    };
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const fs::path saved = fs::temp_directory_path() / ("editor-check-" + std::to_string(::getpid()) + ".json");
    for (const Fault& fault : faults) {
        const EditResult result = commands.Apply(fault.edit);
        ASSERT_TRUE(result.applied) << result.refusal;
        const LiveCheck& check = commands.check();
        EXPECT_NE(check.error.find(fault.field), std::string::npos) << check.error;
        // The second hero gets its number when it is added, so the expected id comes from the
        // result of the edit.
        EXPECT_EQ(check.faultPiece, fault.piece ? fault.piece : result.piece) << check.error;

        std::string error;
        ASSERT_TRUE(WriteFileReplacing(saved, commands.level().Text(), error)) << error;
        // Error texts carry the name of the level. The live check needs the same path as the saved
        // file, or the two messages would differ in the name alone.
        commands.SetDisplayName(saved);
        EXPECT_EQ(commands.check().error, LevelCheck::Run(saved).error);
        // Takes the fault back before the next one, so the rounds don't add up and each error has
        // a single cause.
        ASSERT_TRUE(commands.Undo());
        EXPECT_TRUE(commands.check().passed()) << commands.check().error;
    }
    fs::remove(saved);
}

}  // namespace
}  // namespace velmora
