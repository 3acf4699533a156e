#pragma once
// The editor's screen: the stage with the level on it, the palette down the left, the tool bar
// along the top, the card of the selected piece (or of the level) on the right and the live
// check along the bottom. Every change goes through the session's EditorCommands, so a mouse, a
// finger, the keys and the buttons all make the same edits and undo the same way.
//
// On the stage: press a piece to select it and drag it to move it; drag a white corner to resize,
// the yellow knob to turn, the purple ghost to set where a pin slides (or a rotating pin swings)
// to. A press held still for half a second opens the piece's menu (the finger's way to delete,
// duplicate, copy and paste). Drag a tile of the palette onto the stage to place a piece.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "game/editor/EditorCommands.hpp"
#include "game/editor/EditorView.hpp"
#include "game/editor/LevelStore.hpp"

namespace velmora {

class Button;
class GameObject;
class Image;
class Text;

class EditorScreen : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    static constexpr float kLongPress = 0.5f;  // seconds a still press takes to open the piece's menu

    // The parts the scene builder made.
    Ref<Image> stage;
    Ref<Text> status;
    Ref<GameObject> card;      // the right-hand panel's rows are rebuilt under it
    Ref<Text> cardTitle;
    Ref<GameObject> pieceMenu;  // the long press's menu
    Ref<Image> dragGhost;       // follows a palette tile being dragged
    Ref<Text> snapLabel;
    Ref<Text> readyLine;        // whether the level is proven, with each shot's band
    Ref<Button> undoButton, redoButton;
    Ref<GameObject> draftCard;  // offers back the draft of a level left by a crash

    static constexpr float kDraftEvery = 30;  // seconds between drafts

    // The edits the buttons, keys, menu and cards make.
    EditResult Do(const EditorCommand& command);
    void Undo();
    void Redo();
    void DeleteSelected();
    void DuplicateSelected();
    void CopySelected();
    void PasteAtCentre();
    void ToggleSnap();
    // The level's name is typed: a tap on its row starts, Enter or another tap ends (one edit).
    void TypeName();
    bool typingName() const { return typedName_.has_value(); }
    void ShowLevelCard();
    void Place(const std::string& piece, const std::string& style, Vector2 world);
    // Plays the level in its mode's scene at once; back here afterwards.
    void TestPlayNow();
    void Save();
    void Prove();
    // Leaves for the menu; the level stays for the next visit and its draft goes.
    void Leave();
    void RestoreDraft(bool restore);
    // A draft left by a run that ended in the editor is offered back once a run, on a visit to a
    // new level or from Create (not to a level the player chose); until it has been answered, no
    // draft of this run replaces it and leaving does not throw it away. Whether to offer it now.
    static bool TakeDraftOffer(bool visitMayOffer);
    static void ForgetDraftOffer();  // as at the start of a run
    // The draft kept of the level being made, and where.
    static LevelStore DraftStore();
    void WriteDraft();
    void Select(int id);
    void Refresh();  // after any change: the stage, the card, the check line, the buttons

    int selected() const;
    bool pickingBlockingPins() const { return pickingPins_; }
    const std::string& lastRefusal() const { return refusal_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

private:
    struct Press {
        int pointer = -1;
        Vector2 startWorld;
        Grip grip = Grip::None;
        int piece = 0;
        Vector2 anchor;  // the piece's anchor when pressed
        Vector2 ghost;   // its ghost's point when pressed
        float held = 0;
        bool dragged = false;
        bool menuOpened = false;
    };

    std::optional<EditorCommand> DragCommand(Vector2 world) const;
    void DrawStage(const EditorLevel& level);
    void BuildCard();
    void OpenPieceMenu(Vector2 canvas);
    void OnKey(Key key, bool shift);
    EditorCommands& commands() const;

    std::optional<Press> press_;
    bool showLevelCard_ = false;
    bool pickingPins_ = false;
    std::string refusal_;
    std::string notice_;  // what the last save or proof said, until the next edit
    Delegate<Key, bool> keys_;
    Delegate<std::string> typed_;
    std::optional<std::string> typedName_;  // the name as typed so far, while it is typed
    float sinceDraft_ = 0;
    std::string draftText_;
};

// A tile of the palette: drag it onto the stage to place its piece there; a tap places it in
// the middle of the stage.
class PaletteTile : public Component, public IPointerClickHandler, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::string piece;
    std::string style;
    Ref<EditorScreen> screen;

    void OnPointerClick(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
};

}  // namespace velmora
