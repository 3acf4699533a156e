/*
 * Builds the level editor's scene in code: palette, stage, tool bar, cards and status lines around
 * one EditorScreen component. Controls hold no editing logic; their callbacks call that screen,
 * and the builders store in it pointers to the widgets it has to update. The level itself comes
 * from EditorSession, which is opened before any widget is made. The first Refresh waits until all
 * those pointers are set, and only then is a draft offered or a won test-play proven.
 */
#include "game/editor/EditorScene.hpp"

#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UI.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "game/editor/EditorScreen.hpp"
#include "game/editor/EditorSession.hpp"
#include "game/editor/MyLevels.hpp"
#include "game/editor/TestPlay.hpp"
#include "game/scenes/ServicesHub.hpp"
#include "game/screens/UIKit.hpp"
#include "game/ui/LevelFlow.hpp"

namespace velmora {

namespace {

using namespace ui_kit;

// The label is what the player reads, while piece and style are handed to the tile's PaletteTile.
// A piece without styles has an empty style, not null, because the builder dereferences the
// pointer to test it.
struct PaletteEntry {
    const char* label;
    const char* piece;
    const char* style;
};

// Every piece of the piece table, each wall style its own tile.
constexpr PaletteEntry kPalette[] = {
    {"Stone wall", "wall", "stone"},  {"Earth wall", "wall", "earth"},   {"Grass wall", "wall", "grass"},
    {"Wood wall", "wall", "wood"},    {"Ledge", "ledge", ""},            {"Moving wall", "wall_bounce", ""},
    {"Hole", "hole", ""},             {"Sliding pin", "nail", ""},       {"Rotating pin", "nail_rotate", ""},
    {"Lava", "lava", ""},             {"Water", "water", ""},            {"Hero", "hero", ""},
    {"Goal", "goal", ""},             {"Monster", "monster", ""},        {"Bomb", "bomb", ""},
};

void BuildPalette(GameObject& canvas, EditorScreen& screen) {
    Image& panel = UIFactory::CreateImage(canvas, "Palette", {236, 900}, {-842, -10}, Color{0, 0, 0, 0.35f});
    panel.cornerRadius = 14;
    int i = 0;
    for (const PaletteEntry& entry : kPalette) {
        // Two columns, filled row by row: entry 5 goes right at x 56, in row 2 at y 400 - 2 * 110
        // = 180. The fifteenth entry lands at y -370, so its lower edge at -420 still fits the
        // 900-high panel; another row would not.
        const float x = i % 2 == 0 ? -56 : 56;
        const float y = 400 - static_cast<float>(i / 2) * 110;
        // The style is part of the name, which keeps the four wall tiles apart: "Tile_wall_stone",
        // but plain "Tile_ledge".
        Image& tile = UIFactory::CreateImage(panel.gameObject(), std::string("Tile_") + entry.piece + (*entry.style ? std::string("_") + entry.style : ""),
                                             {104, 100}, {x, y}, Color{1, 1, 1, 0.9f});
        tile.cornerRadius = 10;
        Image& swatch = UIFactory::CreateImage(tile.gameObject(), "Swatch", {70, 44}, {0, 16},
                                               PieceColour(entry.piece, *entry.style ? entry.style : "stone"));
        // The std::string conversions make this compare text; == on two const char pointers would
        // compare addresses. A radius of 22 is half the swatch's height, giving the other pieces
        // fully rounded ends.
        swatch.cornerRadius = std::string(entry.piece) == "wall" || std::string(entry.piece) == "ledge" || std::string(entry.piece) == "hole" ? 4 : 22;
        // The swatch lies over the tile that carries the PaletteTile, so it must not take the
        // pointer itself.
        swatch.raycastTarget = false;
        Text& label = UIFactory::CreateText(tile.gameObject(), "Label", entry.label, 19, {100, 30}, {0, -32}, kInk);
        label.shrinkToFit = true;
        auto& handle = tile.gameObject().AddComponent<PaletteTile>();
        handle.piece = entry.piece;
        handle.style = entry.style;
        handle.screen = &screen;
        ++i;
    }
}

// One entry of the tool bar. The name is also a key: BuildEditorScene looks for certain names to
// keep hold of their buttons.
struct ToolButton {
    const char* name;
    const char* label;
    std::function<void(EditorScreen&)> press;
    Color top, bottom;
};

Button& Tool(GameObject& canvas, const ToolButton& tool, EditorScreen& screen, float x) {
    Button& button = StyledButton(canvas, tool.name, tool.label, {138, 76}, {x, 488}, tool.top, tool.bottom);
    // The action is copied into the callback because the tool list is a local of BuildEditorScene
    // and is gone by the time a button is pressed. The screen is held by reference, so it has to
    // live as long as the button.
    button.onClick.Subscribe([&screen, press = tool.press] { press(screen); });
    return button;
}

// Builds the menu once, hidden, and leaves its object in screen.pieceMenu for the screen to show.
void BuildPieceMenu(GameObject& canvas, EditorScreen& screen) {
    Image& menu = UIFactory::CreateImage(canvas, "PieceMenu", {300, 350}, {}, Color{1, 1, 1, 1});
    CardFace(menu);
    const std::pair<const char*, std::function<void(EditorScreen&)>> items[] = {
        {"Delete", [](EditorScreen& s) { s.DeleteSelected(); }}, {"Duplicate", [](EditorScreen& s) { s.DuplicateSelected(); }},
        {"Copy", [](EditorScreen& s) { s.CopySelected(); }},     {"Paste", [](EditorScreen& s) { s.PasteAtCentre(); }},
        {"Close", [](EditorScreen&) {}},
    };
    // Five buttons 64 apart run from y 130 down to -126, which fills the 350-high menu; a sixth
    // needs a taller one.
    float y = 130;
    for (const auto& [label, act] : items) {
        Button& button = StyledButton(menu.gameObject(), std::string("Menu") + label, label, {240, 54}, {0, y}, kSlateTop, kSlateBottom);
        // The menu hides itself before the action runs, which is why Close can have an empty
        // action. As with the tools, act is copied because the items array ends with this
        // function.
        button.onClick.Subscribe([&screen, &menu, act = act] {
            menu.gameObject().SetActive(false);
            act(screen);
        });
        y -= 64;
    }
    menu.gameObject().SetActive(false);
    screen.pieceMenu = &menu.gameObject();
}

// Both answers go through RestoreDraft, true to bring the draft back and false to drop it. The
// card starts hidden, and BuildEditorScene shows it when there is an offer to make.
void BuildDraftCard(GameObject& canvas, EditorScreen& screen) {
    GameObject& layer = Layer(canvas, "DraftCard", 50);
    Backdrop(layer, Color{0.02f, 0.04f, 0.12f, 0.55f}, Color{0.02f, 0.04f, 0.12f, 0.7f});
    Image& card = UIFactory::CreateImage(layer, "Card", {820, 380}, {}, Color::White());
    CardFace(card);
    Label(card.gameObject(), "Title", "A level was being made", 48, {760, 70}, {0, 110}, kInk);
    Label(card.gameObject(), "Text", "The game stopped while you were making a level. Bring it back?", 30, {760, 60}, {0, 30}, kSoftInk);
    StyledButton(card.gameObject(), "Restore", "Bring it back", {320, 100}, {-180, -100}, kGreenTop, kGreenBottom)
        .onClick.Subscribe([&screen] { screen.RestoreDraft(true); });
    StyledButton(card.gameObject(), "Discard", "Start afresh", {320, 100}, {180, -100}, kSlateTop, kSlateBottom)
        .onClick.Subscribe([&screen] { screen.RestoreDraft(false); });
    layer.SetActive(false);
    screen.draftCard = &layer;
}

}  // namespace

void BuildEditorScene(Scene& scene) {
    // Back from a test-play: the player's profile and the usual ways out of a level again.
    const bool cameFromTestPlay = TestPlay::running();
    // Kept for the end of the build: TakeDraftOffer is passed true only when the editor was
    // reached neither from a test-play nor by choice.
    const bool openedByChoice = EditorSession::Get().TakeOpenedByChoice();
    // Has to come after running() is read above, since the end of this function still needs to
    // know where the player came from.
    TestPlay::End();
    BuildServicesHub(scene);
    EditorSession::Get().EnsureOpen();
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::FromBytes(34, 44, 66);

    GameObject& canvas = UIFactory::CreateCanvas(scene, "EditorCanvas").gameObject();

    // The stage, where the level is drawn and edited.
    // A piece that reaches past the stage is cut at its edge, not drawn over the palette.
    RectTransform& window = UIFactory::CreateElement(canvas, "StageWindow", StageFrame::PixelSize(), StageFrame::kCentre);
    window.gameObject().AddComponent<RectMask>();
    // The stage is a child of the masked window, with the same size and no offset, so the two
    // edges coincide.
    Image& stage = UIFactory::CreateImage(window.gameObject(), "Stage", StageFrame::PixelSize(), {}, Color::FromBytes(112, 168, 214));
    stage.bottomColor = Color::FromBytes(170, 206, 226);
    // The palette, buttons and menus below all keep a reference to this component, so it is made
    // before them.
    auto& screen = stage.gameObject().AddComponent<EditorScreen>();
    screen.stage = &stage;

    BuildPalette(canvas, screen);

    // The tool bar.
    const std::vector<ToolButton> tools{
        {"Back", "Back", [](EditorScreen& s) { s.Leave(); }, kSlateTop, kSlateBottom},
        {"New", "New", [](EditorScreen& s) {
             // The session is changed directly here, not through the screen, so the screen has to
             // be told to redraw.
             EditorSession::Get().StartNew();
             s.Refresh();
         }, kSlateTop, kSlateBottom},
        {"Undo", "Undo", [](EditorScreen& s) { s.Undo(); }, kTealTop, kTealBottom},
        {"Redo", "Redo", [](EditorScreen& s) { s.Redo(); }, kTealTop, kTealBottom},
        {"Snap", "Snap: on", [](EditorScreen& s) { s.ToggleSnap(); }, kTealTop, kTealBottom},
        {"Delete", "Delete", [](EditorScreen& s) { s.DeleteSelected(); }, kRedTop, kRedBottom},
        {"Duplicate", "Duplicate", [](EditorScreen& s) { s.DuplicateSelected(); }, kPurpleTop, kPurpleBottom},
        {"Copy", "Copy", [](EditorScreen& s) { s.CopySelected(); }, kPurpleTop, kPurpleBottom},
        {"Paste", "Paste", [](EditorScreen& s) { s.PasteAtCentre(); }, kPurpleTop, kPurpleBottom},
        {"Level", "Level", [](EditorScreen& s) { s.ShowLevelCard(); }, kOrangeTop, kOrangeBottom},
        {"Test", "Test", [](EditorScreen& s) { s.TestPlayNow(); }, kGreenTop, kGreenBottom},
        {"Prove", "Prove", [](EditorScreen& s) { s.Prove(); }, kGreenTop, kGreenBottom},
        {"Save", "Save", [](EditorScreen& s) { s.Save(); }, kOrangeTop, kOrangeBottom},
    };
    // Thirteen buttons 138 wide at steps of 146 leave gaps of 8 and run from -876 to -876 + 12 *
    // 146 = 876, centred on the canvas. Adding a tool means working out the start and step again.
    float x = -876;
    for (const ToolButton& tool : tools) {
        Button& button = Tool(canvas, tool, screen, x);
        const std::string name = tool.name;
        // Matched by the tool's name, not its label, so renaming one of these entries leaves the
        // screen without its pointer.
        if (name == "Undo") screen.undoButton = &button;
        if (name == "Redo") screen.redoButton = &button;
        // The caption changes with the snap setting, so the screen needs the text itself; this
        // relies on StyledButton naming that child "Label".
        if (name == "Snap") screen.snapLabel = button.gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
        x += 146;
    }

    // The card on the right: the selected piece's fields, or the level's.
    Image& card = UIFactory::CreateImage(canvas, "Card", {370, 760}, {772, -10}, Color::White());
    CardFace(card);
    // Only the frame and an empty title are made here; what the card shows depends on the
    // selection.
    screen.card = &card.gameObject();
    screen.cardTitle = &Label(card.gameObject(), "CardTitle", "", 34, {340, 50}, {0, 330}, kInk);

    // The live check, in the words of --check-level.
    Text& status = UIFactory::CreateText(canvas, "Check", "", 26, {1880, 44}, {0, -512}, Color::White());
    // Messages vary in length and have one line to fit in, so the text shrinks.
    status.shrinkToFit = true;
    screen.status = &status;
    Text& ready = UIFactory::CreateText(canvas, "Ready", "", 26, {1880, 44}, {0, -470}, Color::White());
    ready.shrinkToFit = true;
    screen.readyLine = &ready;

    Image& ghost = UIFactory::CreateImage(canvas, "DragGhost", {60, 40}, {}, Color::White());
    ghost.cornerRadius = 8;
    // The ghost is a picture of what is being dragged and must not catch the pointer in place of
    // what lies beneath it.
    ghost.raycastTarget = false;
    ghost.gameObject().SetActive(false);
    screen.dragGhost = &ghost;

    // These set screen.pieceMenu and screen.draftCard; the second is dereferenced below when a
    // draft is offered.
    BuildPieceMenu(canvas, screen);
    BuildDraftCard(canvas, screen);

    // Esc leaves for the menu; the level stays for the next visit.
    canvas.AddComponent<UIBackKey>().onBack.Subscribe([&screen] { screen.Leave(); });
    // The first fill of the widgets, placed after every pointer of the screen has been set; a
    // widget added later in the build would miss it.
    screen.Refresh();

    // A draft left behind by a run that did not leave the editor offers itself back.
    if (EditorScreen::TakeDraftOffer(!cameFromTestPlay && !openedByChoice)) screen.draftCard->SetActive(true);
    // Back from a test-play that won: its inputs are proven at once.
    if (cameFromTestPlay && EditorSession::Get().solution() && !EditorSession::Get().ready()) screen.Prove();
}

// Passes the build functions themselves, so nothing is built here; the names come from LevelFlow,
// which keeps them the same for code that asks for these scenes.
void RegisterEditorScene(SceneManager& scenes) {
    scenes.Register(std::string(LevelFlow::kEditorScene), kEditorSceneIndex, BuildEditorScene);
    scenes.Register(std::string(LevelFlow::kMyLevelsScene), kMyLevelsSceneIndex, BuildMyLevelsScene);
}

}  // namespace velmora
