/*
 * Turns pointer, key, typed-text and button input into editor commands, applies them to the level
 * held by the shared session, and redraws from the result. A level edit passes through Do, which
 * records the outcome and calls Refresh; Refresh redraws the stage, rewrites the status lines and
 * rebuilds the card. A stage gesture lives in press_ from pointer down until its release: dragging
 * only draws previews, and the one real command is applied at the end. Palette tiles feed the same
 * path through Place. A periodic draft and a run-wide offer state decide when an unfinished level
 * is written, restored or removed.
 */
#include "game/editor/EditorScreen.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Core.hpp"
#include "engine/ui/UI.hpp"
#include "game/editor/EditorSession.hpp"
#include "game/editor/TestPlay.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/level/LevelTheme.hpp"
#include "game/screens/UIKit.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {

namespace {

using namespace ui_kit;

constexpr float kAngleStep = 15;  // degrees a turn snaps to while the grid is on
constexpr Vector2 kCardSize{370, 760};
constexpr float kRowPitch = 44;
constexpr std::size_t kLongestName = 60;  // bytes of a level's name typed in

// Rounds to hundredths for display only, with no trailing zeros: 0.125 becomes "0.13" and 2
// becomes "2". The stored value keeps its full precision.
std::string Number(float value) {
    std::ostringstream out;
    out << std::round(value * 100) / 100;
    return out.str();
}

// Counts degrees from the positive x axis towards positive y, from -180 to 180, so {0, 1} gives
// 90.
float AngleOf(Vector2 v) { return std::atan2(v.y, v.x) * Mathf::Rad2Deg; }

// Turns the vector the same way AngleOf counts: {1, 0} by 90 degrees gives {0, 1}. Passing a
// negated angle undoes a turn.
Vector2 Rotated(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

// A field counts whether the piece's table row requires it or merely allows it. A piece with no
// row in the table takes no fields, so its card gets no rows.
bool Takes(const PieceDesc& desc, PieceField field) {
    const PieceRow* row = FindPieceRow(LevelPieceTable(), desc.piece);
    return row && Has(row->required | row->optional, field);
}

// One line of a card: a name with its allowed range, the value, and the way to change it
// (minus and plus, or one button that cycles through the choices).
struct CardRow {
    std::string label;
    std::string value;
    std::function<void(int)> step;  // -1 or +1; none: shown only
    // Such a row gets a single button that calls step(1), so its handler can ignore the direction
    // and just move to the next choice.
    bool cycles = false;
};

Vector2 CanvasOf(const PointerEventData& event) { return Canvas::ScreenToCanvas(event.position); }

}  // namespace

// Looked up from the session on each call. The level and the selection live there and not in this
// component, so code here must not keep its own copy of either across an edit.
EditorCommands& EditorScreen::commands() const { return EditorSession::Get().commands(); }

int EditorScreen::selected() const { return EditorSession::Get().selected; }

// The session is opened before the handlers are subscribed, since both of them reach the level
// through it. The delegates are kept as members because OnDestroy has to hand the same ones back
// to Unsubscribe.
void EditorScreen::Awake() {
    EditorSession::Get().EnsureOpen();
    keys_ = Delegate<Key, bool>(*this, [this](Key key, bool shift) { OnKey(key, shift); });
    Input::OnKeyPressed().Subscribe(keys_);
    typed_ = Delegate<std::string>(*this, [this](std::string text) {
        // Text arriving while no name is being typed is ignored. The limit counts bytes and input
        // that does not fit is dropped whole: with 58 bytes typed, a three-byte letter is refused
        // instead of being cut in the middle.
        if (!typedName_ || typedName_->size() + text.size() > kLongestName) return;
        *typedName_ += text;
        // Only the card shows the unfinished name, and the level has not changed yet, so a full
        // Refresh is not needed.
        BuildCard();
    });
    Input::OnTextTyped().Subscribe(typed_);
}

void EditorScreen::OnDestroy() {
    Input::OnKeyPressed().Unsubscribe(keys_);
    Input::OnTextTyped().Unsubscribe(typed_);
}

// Works as a switch: the first call copies the level's name into typedName_ and starts typing, the
// next one ends it. The level keeps its old name until then, so a whole typing session costs one
// command.
void EditorScreen::TypeName() {
    if (!typedName_) {
        typedName_ = commands().level().settings.name;
        BuildCard();
        return;
    }
    const std::string name = std::move(*typedName_);
    // Typing has to be over before Do runs, because Do rebuilds the card and the card would still
    // draw the row in its typing state.
    typedName_.reset();
    // An unchanged name applies no command and only redraws the row.
    if (name != commands().level().settings.name) {
        Do(Edit::SetName{name});
    } else {
        BuildCard();
    }
}

void EditorScreen::OnKey(Key key, bool) {
    if (typedName_) {
        // While the name is typed, Backspace takes its last letter back and Enter ends it.
        if (key == Key::Delete && !typedName_->empty()) {
            // A whole letter: its UTF-8 continuation bytes, then the byte that leads them.
            while (!typedName_->empty() && (static_cast<unsigned char>(typedName_->back()) & 0xC0) == 0x80) typedName_->pop_back();
            // Removes the lead byte, or the whole letter when it is plain ASCII. For "é", stored
            // as C3 A9, the loop above drops A9 and this drops C3.
            if (!typedName_->empty()) typedName_->pop_back();
            BuildCard();
        }
        if (key == Key::Enter) TypeName();
        // Delete must not reach the switch below while a name is typed, even when the name is
        // already empty, or it would delete the selected piece. Keys other than these two still
        // act as usual.
        if (key == Key::Delete || key == Key::Enter) return;
    }
    switch (key) {
        case Key::Undo: Undo(); break;
        case Key::Redo: Redo(); break;
        case Key::Copy: CopySelected(); break;
        case Key::Paste: PasteAtCentre(); break;
        case Key::Duplicate: DuplicateSelected(); break;
        case Key::Delete: DeleteSelected(); break;
        default: break;
    }
}

// The command's refusal replaces the last one and any earlier notice is dropped, so the status
// line speaks of this edit. When the result names a piece, that piece becomes the selection before
// the redraw, which puts its card up at once.
EditResult EditorScreen::Do(const EditorCommand& command) {
    EditResult result = commands().Apply(command);
    refusal_ = result.refusal;
    notice_.clear();
    if (result.piece) EditorSession::Get().selected = *result.piece;
    Refresh();
    return result;
}

void EditorScreen::Undo() {
    commands().Undo();
    refusal_.clear();
    // Undoing can take the selected piece out of the level, for instance when its placing is
    // undone. The selection then falls back to 0, which stands for none.
    if (!commands().level().Find(selected())) EditorSession::Get().selected = 0;
    Refresh();
}

void EditorScreen::Redo() {
    commands().Redo();
    refusal_.clear();
    // The same check as in Undo, needed here when the redone step removes the selected piece.
    if (!commands().level().Find(selected())) EditorSession::Get().selected = 0;
    Refresh();
}

void EditorScreen::DeleteSelected() {
    if (!selected()) return;
    // The id is copied first because selected() reads the session, which the next line clears.
    // Clearing before Do means the redraw inside it no longer looks for the removed piece.
    const int id = selected();
    EditorSession::Get().selected = 0;
    Do(Edit::DeletePiece{id});
}

void EditorScreen::DuplicateSelected() {
    if (selected()) Do(Edit::DuplicatePiece{selected()});
}

void EditorScreen::CopySelected() {
    if (selected()) commands().Copy(selected());
}

void EditorScreen::PasteAtCentre() {
    // Beside what was copied when it is selected, else in the middle of the stage.
    const EditorPiece* piece = commands().level().Find(selected());
    // The offset is measured from the piece selected now: with its anchor at {2, 5}, the paste
    // lands at {5, 2}.
    Do(Edit::PastePiece{piece ? AnchorOf(piece->desc) + Vector2{3, -3} : Vector2{}});
}

// Refresh is enough to apply the change everywhere: the grid on the stage, the button's label and
// the angle steps of a drag all read the snap setting from the commands.
void EditorScreen::ToggleSnap() {
    commands().SetSnap(!commands().snap());
    Refresh();
}

void EditorScreen::ShowLevelCard() {
    // Acts as a toggle only while no piece is selected. With a piece selected its card hides the
    // level's, and the flag may still be true from before, so the call then shows the level card
    // instead of closing it.
    showLevelCard_ = !showLevelCard_ || selected() != 0;
    EditorSession::Get().selected = 0;
    // Picking is switched on from a row of the level card. Closing the card ends it, or taps on
    // the stage would go on changing the list with nothing on the card to show it.
    if (!showLevelCard_) pickingPins_ = false;
    Refresh();
}

void EditorScreen::Place(const std::string& piece, const std::string& style, Vector2 world) { Do(Edit::AddPiece{piece, world, style}); }

void EditorScreen::TestPlayNow() {
    std::string error;
    const std::optional<std::string> scene = TestPlay::Begin(Engine::Instance(), error);
    // Without a scene the editor stays open and the reason goes to the status line. Only a
    // successful start loads another scene.
    if (!scene) {
        refusal_ = "Cannot test-play: " + error;
        Refresh();
        return;
    }
    Engine::Instance().scenes().LoadScene(*scene);
}

void EditorScreen::Save() {
    const LevelStoreResult saved = EditorSession::Get().Save(LevelStore());
    // Exactly one of the two texts is filled, so an old refusal cannot hide the news of a good
    // save in the status line, where refusals come first.
    refusal_ = saved ? "" : "Not saved: " + saved.error;
    notice_ = saved ? "Saved as " + saved.file.string() + (EditorSession::Get().solution() ? ", with its solution" : "") : "";
    Refresh();
}

void EditorScreen::Prove() {
    // The outcome is kept in the session's proof, and Refresh shows it on the ready line, not on
    // the status line.
    EditorSession::Get().Prove();
    notice_.clear();
    Refresh();
}

namespace {
// NotLookedFor means the disk has not been checked yet, Waiting that a draft file was found and
// not yet answered, and Answered that there was none or that the choice has been made.
enum class DraftOffer { NotLookedFor, Waiting, Answered };
DraftOffer& DraftOfferState() {
    // Static, so the state outlasts a single screen: coming back to the editor in the same run
    // does not start the question over.
    static DraftOffer state = DraftOffer::NotLookedFor;
    return state;
}
}  // namespace

// Checks the disk once and remembers the result, even when this visit may not offer. It has to run
// before the first WriteDraft of a run, since a draft written earlier would be found here and
// taken for one left behind. Asking does not use the offer up: it stays Waiting until
// RestoreDraft.
bool EditorScreen::TakeDraftOffer(bool visitMayOffer) {
    DraftOffer& state = DraftOfferState();
    if (state == DraftOffer::NotLookedFor) {
        state = std::filesystem::exists(DraftStore().FileOf("draft")) ? DraftOffer::Waiting : DraftOffer::Answered;
    }
    return visitMayOffer && state == DraftOffer::Waiting;
}

void EditorScreen::ForgetDraftOffer() { DraftOfferState() = DraftOffer::NotLookedFor; }

void EditorScreen::Leave() {
    std::error_code ignored;
    // An unanswered draft is kept for a later visit. The error-code overload is used so that a
    // failed removal does not throw and block the way to the menu.
    if (DraftOfferState() != DraftOffer::Waiting) std::filesystem::remove(DraftStore().FileOf("draft"), ignored);
    Engine::Instance().scenes().LoadScene(LevelFlow::kMenuScene);
}

// Drafts go to a folder beside the one for saved levels: if that were data/levels, they would be
// in data/editor/draft.
LevelStore EditorScreen::DraftStore() { return LevelStore(LevelStore::DefaultFolder().parent_path() / "editor" / "draft"); }

void EditorScreen::WriteDraft() {
    // Reset before the early returns, so that a skipped or failed write also waits a full period
    // before the next try.
    sinceDraft_ = 0;
    // The file on disk still holds the older draft the player has not decided on, and saving would
    // overwrite it.
    if (DraftOfferState() == DraftOffer::Waiting) return;
    const std::string text = commands().level().Text();
    // draftText_ is set only after a successful save, so an unchanged level costs no disk write
    // while a failed save is tried again next period.
    if (text == draftText_) return;
    // Only a level the loader reads is kept (as every save is); the last one that was stays.
    if (DraftStore().Save("draft", commands().level())) draftText_ = text;
}

void EditorScreen::RestoreDraft(bool restore) {
    // Answering first lets WriteDraft write again, whichever way the player chose.
    DraftOfferState() = DraftOffer::Answered;
    if (draftCard) draftCard->SetActive(false);
    const LevelStore drafts = DraftStore();
    if (restore) {
        LevelStoreLoad draft = drafts.Load("draft");
        if (draft.level) {
            EditorSession::Get().Open(std::move(*draft.level));
            notice_ = "The level you were making is back.";
        } else {
            refusal_ = "The draft could not be read: " + draft.error;
        }
    }
    std::error_code ignored;
    // The file goes after either answer, and also when it could not be read, so it is not offered
    // again.
    std::filesystem::remove(drafts.FileOf("draft"), ignored);
    Refresh();
}

void EditorScreen::Select(int id) {
    // An id that is not in the level clears the selection instead of leaving it on a missing
    // piece.
    EditorSession::Get().selected = commands().level().Find(id) ? id : 0;
    if (EditorSession::Get().selected) showLevelCard_ = false;
    Refresh();
}

// The single place where the display is brought in line with the session. The scene parts are
// optional and each is tested before use, so a scene without some of them still works.
void EditorScreen::Refresh() {
    const LiveCheck& check = commands().check();
    DrawStage(commands().level());
    if (status) {
        std::string line;
        Color colour = Color::FromBytes(120, 230, 120);
        // One line has to serve several messages, so the order of the branches is their priority:
        // a refusal, then a notice, a failed check, the first warning, and the all-clear last.
        if (!refusal_.empty()) {
            line = refusal_;
            colour = Color::FromBytes(255, 200, 80);
        } else if (!notice_.empty()) {
            line = notice_;
        } else if (!check.passed()) {
            line = check.error;
            colour = Color::FromBytes(255, 110, 100);
        } else if (!check.warnings.empty()) {
            line = check.warnings.front();
            colour = Color::FromBytes(255, 200, 80);
        } else {
            line = "ok " + commands().displayName().string() + ": the level check passes";  // as --check-level says it
        }
        status->SetText(line);
        status->color = colour;
    }
    if (readyLine) {
        const EditorSession& session = EditorSession::Get();
        const std::size_t plays = session.testPlays().size();
        // Gives nothing for no plays, " (1 test-play so far)" for one and " (3 test-plays so far)"
        // for three.
        const std::string tries = plays == 0 ? "" : " (" + std::to_string(plays) + " test-play" + (plays == 1 ? "" : "s") + " so far)";
        if (session.ready()) {
            readyLine->SetText(session.proof().line);
            readyLine->color = Color::FromBytes(120, 230, 120);
        } else {
            readyLine->color = Color::FromBytes(255, 200, 80);
            // The proof's line is shown only while the text it was made from equals the level's
            // present text. After an edit it no longer applies, and the hint about the next step
            // takes its place.
            if (!session.proof().line.empty() && session.proof().levelText == commands().level().Text()) {
                readyLine->SetText(session.proof().line);
            } else if (session.solution()) {
                readyLine->SetText("A winning test-play is recorded: Prove replays it headless to make the level ready." + tries);
            } else {
                readyLine->SetText("Not ready: win a test-play (Test) to record the level's solution." + tries);
            }
        }
    }
    if (undoButton) undoButton->interactable = commands().CanUndo();
    if (redoButton) redoButton->interactable = commands().CanRedo();
    if (snapLabel) snapLabel->SetText(commands().snap() ? "Snap: on" : "Snap: off");
    BuildCard();
}

// The level is a parameter so that a drag can draw its preview through the same code. The
// selection, the fault mark and the grid still come from the session, so during a drag the mark is
// that of the last applied level.
void EditorScreen::DrawStage(const EditorLevel& level) {
    if (!stage) return;
    StageLook look;
    look.selected = selected();
    look.fault = commands().check().faultPiece;
    look.blockingPins = level.settings.nailFinal;
    look.grid = commands().snap();
    stage->shapes = StageShapes(level, look);
}

void EditorScreen::Update() {
    // Unscaled time keeps drafts and long presses running at the normal rate whatever the game's
    // time scale is.
    sinceDraft_ += Time::unscaledDeltaTime();
    if (sinceDraft_ >= kDraftEvery) WriteDraft();
    // Only a press that rests on a piece, has not become a drag and has not opened the menu yet
    // counts towards the long press.
    if (!press_ || press_->dragged || press_->menuOpened || !press_->piece) return;
    press_->held += Time::unscaledDeltaTime();
    if (press_->held >= kLongPress) {
        // Makes the menu open once per press, and also keeps OnBeginDrag and the tap in
        // OnPointerUp from acting on the same press.
        press_->menuOpened = true;
        OpenPieceMenu(StageFrame::ToCanvas(press_->startWorld));
    }
}

// ---- the stage's pointer ----------------------------------------------------------------

void EditorScreen::OnPointerDown(const PointerEventData& event) {
    if (press_) return;  // one finger edits at a time
    if (pieceMenu) pieceMenu->SetActive(false);
    const Vector2 world = StageFrame::ToWorld(CanvasOf(event));
    Press press;
    press.pointer = event.pointerId;
    press.startWorld = world;
    const EditorLevel& level = commands().level();
    const EditorPiece* current = level.Find(selected());
    // The selected piece's handles are tried before any piece, so a corner or knob lying over a
    // neighbour still grips the selected one.
    std::optional<Handle> handle = current ? HandleAt(current->desc, world) : std::nullopt;
    if (handle) {
        press.grip = handle->grip;
        press.piece = current->id;
    } else if (const std::optional<int> hit = PieceAt(level, world)) {
        press.grip = Grip::Body;
        press.piece = *hit;
    }
    if (const EditorPiece* piece = level.Find(press.piece)) {
        // Where the piece and its ghost stood at the press is remembered, because DragCommand adds
        // the whole movement to these points. A sliding pin's ghost is its target, while other
        // pieces use to.
        press.anchor = AnchorOf(piece->desc);
        press.ghost = piece->desc.piece == "nail" ? piece->desc.target : piece->desc.to;
        // A tap on a pin while the blocking pins are being picked does not select it.
        if (!pickingPins_) EditorSession::Get().selected = piece->id;
    } else if (!pickingPins_) {
        // A press on empty stage deselects. While pins are being picked the selection is left
        // alone, which keeps the level card open.
        EditorSession::Get().selected = 0;
    }
    press_ = press;
    Refresh();
}

// Builds the command for the whole gesture from the press to this point, never from the previous
// event, so rounding cannot pile up. With the anchor at {2, 1}, a press at {5, 5} and the pointer
// at {7, 4}, the piece goes to {4, 0}. No value means there is nothing to apply.
std::optional<EditorCommand> EditorScreen::DragCommand(Vector2 world) const {
    if (!press_ || !press_->piece) return std::nullopt;
    const EditorPiece* piece = commands().level().Find(press_->piece);
    if (!piece) return std::nullopt;
    const PieceDesc& desc = piece->desc;
    const Vector2 moved = world - press_->startWorld;
    const bool snap = commands().snap();
    // With snap on, 52 degrees becomes 45, as 52 / 15 rounds to 3 steps. With it off, angles are
    // kept to a tenth: 52.34 becomes 52.3.
    const auto snapAngle = [snap](float a) { return snap ? std::round(a / kAngleStep) * kAngleStep : std::round(a * 10) / 10; };
    switch (press_->grip) {
        case Grip::Body: return Edit::MovePiece{piece->id, press_->anchor + moved};
        case Grip::Corner: {
            const std::optional<PieceBox> box = BoxOf(desc);
            if (!box) return std::nullopt;
            // Undoing the block's turn puts the pointer on the block's own axes. Its distance from
            // the centre is then half of each side: 3 across and 1 up gives 6 by 2. The floor of
            // 0.1 stops a corner dragged to the centre from making an empty block.
            const Vector2 local = Rotated(world - box->centre, -box->angle);
            return Edit::ResizePiece{piece->id, {std::max(0.1f, 2 * std::abs(local.x)), std::max(0.1f, 2 * std::abs(local.y))}};
        }
        case Grip::Turn: {
            // A rotating pin is measured from its own point, without the quarter turn that a
            // block's knob needs.
            if (desc.piece == "nail_rotate") return Edit::TurnPiece{piece->id, snapAngle(AngleOf(world - desc.at))};
            const std::optional<PieceBox> box = BoxOf(desc);
            if (!box) return std::nullopt;
            // The knob stands above the block: straight up is no turn.
            float angle = snapAngle(AngleOf(world - box->centre) - 90);
            // Taking 90 off can leave angles down to -270. This brings them back above -180: a
            // pointer at -135 gives -225, which becomes 135.
            if (angle <= -180) angle += 360;
            return Edit::TurnPiece{piece->id, angle};
        }
        case Grip::Ghost:
            if (desc.piece == "nail_rotate") return Edit::SetEndAngle{piece->id, snapAngle(AngleOf(world - desc.at))};
            // Moving from the remembered point keeps the ghost from jumping to the pointer when it
            // was grabbed off its middle.
            return Edit::MoveTarget{piece->id, press_->ghost + moved};
        case Grip::None: break;
    }
    return std::nullopt;
}

void EditorScreen::OnBeginDrag(const PointerEventData& event) {
    if (!press_ || event.pointerId != press_->pointer || press_->menuOpened) return;
    // From here on the press belongs to the drag: the long press stops counting and OnPointerUp
    // leaves it to OnEndDrag.
    press_->dragged = true;
}

void EditorScreen::OnDrag(const PointerEventData& event) {
    if (!press_ || event.pointerId != press_->pointer || !press_->dragged) return;
    if (const std::optional<EditorCommand> command = DragCommand(StageFrame::ToWorld(CanvasOf(event)))) {
        // The preview is only drawn and the session's level stays as it was, so a long drag ends
        // as a single edit. If no preview can be made, the last one drawn stays up.
        if (const std::optional<EditorLevel> preview = commands().Preview(*command)) DrawStage(*preview);
    }
}

void EditorScreen::OnEndDrag(const PointerEventData& event) {
    if (!press_ || event.pointerId != press_->pointer || !press_->dragged) return;
    const std::optional<EditorCommand> command = DragCommand(StageFrame::ToWorld(CanvasOf(event)));
    // Cleared only after the command is built, since DragCommand reads the press.
    press_.reset();
    if (command) {
        Do(*command);
    } else {
        // The stage may still show a preview, so it is redrawn from the real level.
        Refresh();
    }
}

void EditorScreen::OnPointerUp(const PointerEventData& event) {
    if (!press_ || event.pointerId != press_->pointer || press_->dragged) return;
    // A tap: while the blocking pins are picked, a sliding pin goes on or off the list.
    const int piece = press_->piece;
    const bool menu = press_->menuOpened;
    press_.reset();
    // Letting go after the menu opened is not a tap, and outside picking a tap has no more to do,
    // as OnPointerDown has already selected.
    if (menu || !pickingPins_) return;
    const EditorPiece* pin = commands().level().Find(piece);
    // The blocking list names pins by id, so a pin without one cannot be put on it.
    if (pin && pin->desc.piece == "nail" && !pin->desc.id.empty()) Do(Edit::ToggleNailFinal{pin->desc.id});
}

void EditorScreen::OnPointerClick(const PointerEventData&) {}

void EditorScreen::OpenPieceMenu(Vector2 canvas) {
    if (!pieceMenu) return;
    auto* rect = pieceMenu->GetComponent<RectTransform>();
    // Half the canvas less a margin of 200 on each side bounds the menu's position. On a canvas
    // 1920 wide that is 760: a press at x = 700 asks for 870 and gets 760.
    const Vector2 half = Vector2{Canvas::kWidth, Canvas::kHeight} / 2 - Vector2{200, 200};
    rect->SetAnchoredPosition({std::clamp(canvas.x + 170, -half.x, half.x), std::clamp(canvas.y, -half.y, half.y)});
    pieceMenu->SetActive(true);
}

// ---- the card ---------------------------------------------------------------------------

void EditorScreen::BuildCard() {
    if (!card) return;
    if (Transform* old = card->transform().Find("Rows")) {
        old->gameObject().SetActive(false);
        // Until the old rows are destroyed they would share the name with the new ones, and a
        // second rebuild in the same frame could find the wrong set. The delay matters too: a card
        // button's handler leads back here through Do while that button is still among the old
        // rows.
        old->gameObject().SetName("OldRows");  // gone at the end of the frame
        Destroy(&old->gameObject());
    }
    GameObject& rows = card->CreateChild("Rows");
    rows.AddComponent<RectTransform>().size = kCardSize;

    std::vector<CardRow> lines;
    const EditorLevel& level = commands().level();
    const EditorPiece* piece = level.Find(selected());
    if (piece) {
        const int id = piece->id;
        // A copy, because the row handlers run after this function has returned and the level may
        // have changed by then. Each edit rebuilds the card, which gives the handlers a fresh
        // copy.
        const PieceDesc desc = piece->desc;
        if (cardTitle) cardTitle->SetText(desc.piece + (desc.id.empty() ? "" : " \"" + desc.id + "\""));
        // Adds a minus/plus row whose handler steps from the value shown and clamps to the range
        // in the label. A width of 0.5 with step 0.5 and least 0.5 stays at 0.5 on minus.
        const auto number = [&](std::string label, float value, float step, float least, float most,
                                std::function<void(PieceDesc&, float)> set) {
            lines.push_back({label + "  " + Number(least) + ".." + Number(most), Number(value), [this, id, desc, value, step, least, most, set](int way) {
                                 PieceDesc changed = desc;
                                 set(changed, std::clamp(value + static_cast<float>(way) * step, least, most));
                                 Do(Edit::EditPiece{id, changed});
                             }});
        };
        const auto toggle = [&](std::string label, bool value, std::function<void(PieceDesc&)> flip) {
            lines.push_back({label, value ? "yes" : "no", [this, id, desc, flip](int) {
                                 PieceDesc changed = desc;
                                 flip(changed);
                                 Do(Edit::EditPiece{id, changed});
                             }, true});
        };
        // Splits a point into two rows; the pointer to member tells both which field of the piece
        // to write.
        const auto point = [&](std::string name, Vector2 value, Vector2 PieceDesc::*field) {
            number(name + " x", value.x, 0.5f, -1000, 1000, [field](PieceDesc& d, float v) { (d.*field).x = v; });
            number(name + " y", value.y, 0.5f, -1000, 1000, [field](PieceDesc& d, float v) { (d.*field).y = v; });
        };
        const bool slidingPin = desc.piece == "nail", rotatingPin = desc.piece == "nail_rotate";
        if (Takes(desc, PieceField::At)) point("at", desc.at, &PieceDesc::at);
        if (Takes(desc, PieceField::Start)) point("start", desc.start, &PieceDesc::start);
        if (Takes(desc, PieceField::Target)) point("target", desc.target, &PieceDesc::target);
        if (Takes(desc, PieceField::To)) point("to", desc.to, &PieceDesc::to);
        if (Takes(desc, PieceField::Size)) {
            number(slidingPin || rotatingPin ? "length" : "width", desc.size.x, 0.5f, 0.5f, 1000, [](PieceDesc& d, float v) { d.size.x = v; });
            number(slidingPin || rotatingPin ? "thickness" : "height", desc.size.y, 0.1f, 0.1f, 1000, [](PieceDesc& d, float v) { d.size.y = v; });
        }
        if (Takes(desc, PieceField::Angle)) number("angle", desc.angle, kAngleStep, -3600, 3600, [](PieceDesc& d, float v) { d.angle = v; });
        if (Takes(desc, PieceField::StartAngle))
            number("start angle", desc.startAngle, kAngleStep, -3600, 3600, [](PieceDesc& d, float v) { d.startAngle = v; });
        if (Takes(desc, PieceField::TargetAngle))
            number("end angle", desc.targetAngle, kAngleStep, -3600, 3600, [](PieceDesc& d, float v) { d.targetAngle = v; });
        if (Takes(desc, PieceField::Duration))
            number("seconds", desc.duration, 0.1f, 0.1f, 60, [](PieceDesc& d, float v) { d.duration = v; });
        if (Takes(desc, PieceField::Curve)) {
            lines.push_back({"curve", desc.curve == TweenCurve::Linear ? "linear" : "ease_in_out", [this, id, desc](int) {
                                 PieceDesc changed = desc;
                                 changed.curve = desc.curve == TweenCurve::Linear ? TweenCurve::EaseInOut : TweenCurve::Linear;
                                 Do(Edit::EditPiece{id, changed});
                             }, true});
        }
        if (Takes(desc, PieceField::MoveBack)) toggle("slides back", desc.moveBack, [](PieceDesc& d) { d.moveBack = !d.moveBack; });
        // Swinging back is stored in the same moveBack flag as sliding back; only the label
        // differs.
        if (Takes(desc, PieceField::RotateBack)) toggle("swings back", desc.moveBack, [](PieceDesc& d) { d.moveBack = !d.moveBack; });
        if (Takes(desc, PieceField::NotSetAstar))
            toggle("not on the path", desc.notSetAstar, [](PieceDesc& d) { d.notSetAstar = !d.notSetAstar; });
        if (Takes(desc, PieceField::Style)) {
            lines.push_back({"style", desc.style, [this, id, desc](int) {
                                 static const std::vector<std::string> styles{"stone", "earth", "grass", "wood"};
                                 auto at = std::find(styles.begin(), styles.end(), desc.style);
                                 PieceDesc changed = desc;
                                 // After the last style, or from one not in the list, the cycle
                                 // starts over: "wood" is followed by "stone".
                                 changed.style = at == styles.end() || at + 1 == styles.end() ? styles.front() : *(at + 1);
                                 Do(Edit::EditPiece{id, changed});
                             }, true});
        }
        // The empty step makes this row read-only.
        if (Takes(desc, PieceField::Id)) lines.push_back({"id", desc.id.empty() ? "(none)" : desc.id, {}});
    } else if (showLevelCard_) {
        if (cardTitle) cardTitle->SetText("The level");
        // The handlers below capture s by value, which copies the settings, so they do not depend
        // on this reference after the function returns.
        const LevelFile& s = level.settings;
        lines.push_back({"mode", std::string(LevelFolderName(s.mode)), [this, mode = s.mode](int) {
                             using M = PlayerData::MODE_GAME;
                             // Goes from SAVE_PEOPLE to GET_GOLD to KILL_ENEMY and round again.
                             Do(Edit::SetMode{mode == M::SAVE_PEOPLE ? M::GET_GOLD : mode == M::GET_GOLD ? M::KILL_ENEMY : M::SAVE_PEOPLE});
                         }, true});
        lines.push_back({"arrows  0..99", std::to_string(s.number_arrow),
                         [this, n = s.number_arrow](int way) { Do(Edit::SetArrows{std::clamp(n + way, 0, 99)}); }});
        const auto sideName = [](Player_Side side) { return side == Player_Side::Left ? std::string("left") : std::string("right"); };
        const auto flip = [](Player_Side side) { return side == Player_Side::Left ? Player_Side::Right : Player_Side::Left; };
        // The command carries both sides, so the one not being flipped is passed along unchanged.
        // The chest's wait and its time share one command in the same way.
        lines.push_back({"hero faces", sideName(s.side), [this, s, flip](int) { Do(Edit::SetSides{flip(s.side), s.side_people}); }, true});
        lines.push_back({"princess faces", sideName(s.side_people), [this, s, flip](int) { Do(Edit::SetSides{s.side, flip(s.side_people)}); }, true});
        // While typing, the row shows the unfinished text with a bar as its cursor instead of the
        // level's name.
        lines.push_back({typedName_ ? "name: type, Enter" : "name", typedName_ ? *typedName_ + "|" : s.name.empty() ? "(none)" : s.name,
                         [this](int) { TypeName(); }, true});
        lines.push_back({"theme", s.theme.empty() ? "(its page's)" : s.theme, [this, theme = s.theme](int) {
                             // The list opens with an entry of its own ahead of the known themes.
                             // Stepping past the last theme, or from one that is not listed,
                             // returns to that entry.
                             std::vector<std::string> ids{""};
                             for (const LevelTheme& t : LevelThemes()) ids.emplace_back(t.id);
                             auto at = std::find(ids.begin(), ids.end(), theme);
                             Do(Edit::SetTheme{at == ids.end() || at + 1 == ids.end() ? ids.front() : *(at + 1)});
                         }, true});
        std::string blocking;
        for (const std::string& pin : s.nailFinal) blocking += (blocking.empty() ? "" : ", ") + pin;
        lines.push_back({pickingPins_ ? "blocking: tap pins" : "blocking pins", blocking.empty() ? "(none)" : blocking, [this](int) {
                             pickingPins_ = !pickingPins_;
                             // Picking is a state of the screen and not part of the level, so it
                             // is redrawn without a command and cannot be undone.
                             Refresh();
                         }, true});
        lines.push_back({"wait for the chest", s.isWaitGoldFall ? "yes" : "no",
                         [this, s](int) { Do(Edit::SetWaitGoldFall{!s.isWaitGoldFall, s.time}); }, true});
        lines.push_back({"its time  0..60", Number(s.time),
                         [this, s](int way) { Do(Edit::SetWaitGoldFall{s.isWaitGoldFall, std::clamp(s.time + 0.5f * static_cast<float>(way), 0.0f, 60.0f)}); }});
        // Sends the whole path rectangle with one number changed. There is only a lower bound: a
        // width of 2 stepped down by 2 stops at 1, which keeps the sizes and the cell above zero.
        const auto graphRow = [&](std::string label, float value, float step, float least, std::function<void(GraphRect&, float)> set) {
            lines.push_back({label, Number(value), [this, graph = s.graph, value, step, least, set](int way) {
                                 GraphRect changed = graph;
                                 set(changed, std::max(least, value + static_cast<float>(way) * step));
                                 Do(Edit::SetGraph{changed});
                             }});
        };
        graphRow("path x", s.graph.center.x, 1, -1000, [](GraphRect& g, float v) { g.center.x = v; });
        graphRow("path y", s.graph.center.y, 1, -1000, [](GraphRect& g, float v) { g.center.y = v; });
        graphRow("path width", s.graph.size.x, 2, 1, [](GraphRect& g, float v) { g.size.x = v; });
        graphRow("path height", s.graph.size.y, 2, 1, [](GraphRect& g, float v) { g.size.y = v; });
        graphRow("path cell", s.graph.cell, 0.25f, 0.25f, [](GraphRect& g, float v) { g.cell = v; });
    } else {
        if (cardTitle) cardTitle->SetText("Pick a piece");
        lines.push_back({"Drag a piece from the palette", "", {}});
        lines.push_back({"onto the stage, or tap it.", "", {}});
        lines.push_back({"Press a piece to select it;", "", {}});
        lines.push_back({"hold it for its menu.", "", {}});
        lines.push_back({"\"Level\" shows the level's card.", "", {}});
    }

    // The first row sits at 760 / 2 - 110 = 270 and each next one 44 lower. The level card's 14
    // rows end at -302; the card's edge at -380 leaves room for 15 in all.
    float y = kCardSize.y / 2 - 110;
    int index = 0;
    for (CardRow& line : lines) {
        // The row's number makes the names of its parts unique under the card.
        const std::string n = std::to_string(index++);
        Text& label = UIFactory::CreateText(rows, "Label" + n, line.label, 24, {190, 40}, {-80, y}, kInk);
        label.alignment = TextAnchor::MiddleLeft;
        label.shrinkToFit = true;
        if (!line.step) {
            label.rectTransform().size = {340, 40};
            label.rectTransform().SetAnchoredPosition({0, y});
            if (!line.value.empty()) {
                Text& value = UIFactory::CreateText(rows, "Value" + n, line.value, 24, {140, 40}, {100, y}, kSoftInk);
                value.shrinkToFit = true;
            }
        } else if (line.cycles) {
            Button& button = StyledButton(rows, "Cycle" + n, line.value, {150, 40}, {100, y}, kTealTop, kTealBottom);
            // The step is copied into the button, as the list of rows is gone once this function
            // returns.
            button.onClick.Subscribe([step = line.step] { step(1); });
            // A card's words are read at the card's size, not the button's.
            if (Transform* text = button.transform().Find("Label")) text->gameObject().GetComponent<Text>()->fontSize = 22;
        } else {
            // The parts fit closely: the value spans 18 to 82, minus 84 to 124 and plus 126 to
            // 166, so widening one means moving the others.
            Text& value = UIFactory::CreateText(rows, "Value" + n, line.value, 24, {64, 40}, {50, y}, kInk);
            value.shrinkToFit = true;
            Button& minus = StyledButton(rows, "Minus" + n, "-", {40, 38}, {104, y}, kSlateTop, kSlateBottom);
            minus.onClick.Subscribe([step = line.step] { step(-1); });
            // The steppers end 19 px inside the card, clear of its rim.
            Button& plus = StyledButton(rows, "Plus" + n, "+", {40, 38}, {146, y}, kGreenTop, kGreenBottom);
            plus.onClick.Subscribe([step = line.step] { step(1); });
            for (Button* sign : {&minus, &plus}) {
                if (Transform* text = sign->transform().Find("Label")) text->gameObject().GetComponent<Text>()->fontSize = 30;
            }
        }
        y -= kRowPitch;
    }
}

// ---- the palette ------------------------------------------------------------------------

void PaletteTile::OnPointerClick(const PointerEventData&) {
    if (screen) screen->Place(piece, style, {0, 0});
}

void PaletteTile::OnBeginDrag(const PointerEventData& event) {
    // The ghost is only a picture under the pointer. Without one the drag shows nothing, but
    // OnEndDrag still places the piece.
    if (!screen || !screen->dragGhost) return;
    Image& ghost = *screen->dragGhost;
    // A tile without a style is drawn in the colour of stone; the style handed to Place stays as
    // the tile has it.
    ghost.color = PieceColour(piece, style.empty() ? "stone" : style);
    ghost.color.a = 0.7f;
    // Moved before it is shown, so it does not appear for a moment where the last drag left it.
    ghost.rectTransform().SetAnchoredPosition(CanvasOf(event));
    ghost.gameObject().SetActive(true);
}

void PaletteTile::OnDrag(const PointerEventData& event) {
    if (screen && screen->dragGhost) screen->dragGhost->rectTransform().SetAnchoredPosition(CanvasOf(event));
}

void PaletteTile::OnEndDrag(const PointerEventData& event) {
    if (!screen) return;
    if (screen->dragGhost) screen->dragGhost->gameObject().SetActive(false);
    const Vector2 at = CanvasOf(event);
    // Letting go outside the stage places nothing, which is how a drag from the palette is called
    // off.
    if (StageFrame::Contains(at)) screen->Place(piece, style, StageFrame::ToWorld(at));
}

}  // namespace velmora
