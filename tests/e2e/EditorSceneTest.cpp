// The editor's scene as the player meets it: pieces dragged from the palette, moved, resized,
// turned and aimed by their handles, the long press's menu, the keys and the level card, each
// with a mouse and with one finger through the real pointer path.
#include <gtest/gtest.h>

#include <cmath>

#include "e2e/GameplayFixture.hpp"
#include "engine/ui/UI.hpp"
#include "game/editor/EditorScene.hpp"
#include "game/editor/EditorScreen.hpp"
#include "game/editor/EditorSession.hpp"

namespace velmora::testing {
namespace {

class EditorSceneTest : public GameplayTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        RegisterEditorScene(engine->scenes());
        EditorSession::Get().StartNew();
        engine->scenes().LoadSceneNow(LevelFlow::kEditorScene);
        engine->Step();
        screen = Scene::FindObjectOfType<EditorScreen>();
        ASSERT_NE(screen, nullptr);
    }

    int pointer() const { return GetParam(); }  // 0: the mouse; 1: a finger
    static EditorCommands& commands() { return EditorSession::Get().commands(); }
    static const EditorLevel& level() { return commands().level(); }

    static Vector2 ScreenOf(Vector2 world) { return Canvas::CanvasToScreen(StageFrame::ToCanvas(world)); }
    static Vector2 ScreenOf(const Component& element) {
        const RectTransform& rect = *element.GetComponent<RectTransform>();
        const Vector3 c = rect.localToCanvasMatrix().Apply(Vector3{rect.rect().center().x, rect.rect().center().y, 0});
        return Canvas::CanvasToScreen({c.x, c.y});
    }

    // A press, a drag in small steps and a release, in screen pixels.
    void Drag(Vector2 from, Vector2 to) {
        Input::PushPointer({PointerEvent::Type::Down, pointer(), from});
        engine->Step();
        for (int i = 1; i <= 8; ++i) {
            Input::PushPointer({PointerEvent::Type::Move, pointer(), from + (to - from) * (static_cast<float>(i) / 8)});
            engine->Step();
        }
        Input::PushPointer({PointerEvent::Type::Up, pointer(), to});
        engine->Step();
    }
    void TapAt(Vector2 at, float hold = 0) {
        Input::PushPointer({PointerEvent::Type::Down, pointer(), at});
        engine->Step();
        if (hold > 0) StepSeconds(hold);
        Input::PushPointer({PointerEvent::Type::Up, pointer(), at});
        engine->Step();
    }
    void TapNamed(const char* name) {
        GameObject* found = nullptr;
        for (RectTransform* rect : Scene::FindObjectsOfType<RectTransform>()) {
            if (rect->gameObject().name() == name && rect->gameObject().activeInHierarchy()) found = &rect->gameObject();
        }
        ASSERT_NE(found, nullptr) << name;
        ASSERT_EQ(engine->GetSystem<UIEventSystem>()->Raycast(ScreenOf(*found->GetComponent<RectTransform>())), found) << name << " is covered";
        TapAt(ScreenOf(*found->GetComponent<RectTransform>()));
    }
    int Place(const char* tile, Vector2 world) {
        const std::size_t before = level().pieces.size();
        GameObject* found = nullptr;
        for (PaletteTile* t : Scene::FindObjectsOfType<PaletteTile>()) {
            if (t->gameObject().name() == tile) found = &t->gameObject();
        }
        EXPECT_NE(found, nullptr) << tile;
        if (!found) return 0;
        Drag(ScreenOf(*found->GetComponent<RectTransform>()), ScreenOf(world));
        EXPECT_EQ(level().pieces.size(), before + 1) << tile;
        return level().pieces.empty() ? 0 : level().pieces.back().id;
    }
    const PieceDesc& Desc(int id) { return level().Find(id)->desc; }
    std::string StatusLine() const { return screen->status->text; }

    EditorScreen* screen = nullptr;
};

TEST_P(EditorSceneTest, PiecesArePlacedFromThePaletteAndMovedByDraggingOnTheGrid) {
    const int hero = Place("Tile_hero", {-30.2f, -10.1f});
    EXPECT_EQ(Desc(hero).piece, "hero");
    EXPECT_EQ(Desc(hero).at, (Vector2{-30, -10}));  // on the half-unit grid
    const int wall = Place("Tile_wall_grass", {0, -20});
    EXPECT_EQ(Desc(wall).style, "grass");

    Drag(ScreenOf(Vector2{-30, -10}), ScreenOf(Vector2{-20, -5}));
    EXPECT_EQ(Desc(hero).at, (Vector2{-20, -5}));
    const std::size_t steps = commands().UndoSteps();
    EXPECT_EQ(steps, 3u) << "a drag is one step, whatever it passed through";

    // Undo and redo by the buttons and by the keys.
    TapNamed("Undo");
    EXPECT_EQ(Desc(hero).at, (Vector2{-30, -10}));
    Input::OnKeyPressed().Raise(Key::Redo, true);
    EXPECT_EQ(Desc(hero).at, (Vector2{-20, -5}));
    Input::OnKeyPressed().Raise(Key::Undo, false);
    EXPECT_EQ(Desc(hero).at, (Vector2{-30, -10}));

    // With the snap off a piece lands where it is let go.
    TapNamed("Snap");
    EXPECT_FALSE(commands().snap());
    Drag(ScreenOf(Vector2{-30, -10}), ScreenOf(Vector2{-25.3f, -10}));
    EXPECT_NEAR(Desc(hero).at.x, -25.3f, 0.1f);
}

TEST_P(EditorSceneTest, HandlesResizeTurnAndAimThePieces) {
    const int wall = Place("Tile_wall_stone", {0, 0});  // 8 x 2, selected once placed
    ASSERT_EQ(screen->selected(), wall);
    Drag(ScreenOf(Vector2{4, 1}), ScreenOf(Vector2{6, 2}));  // the top right corner
    EXPECT_EQ(Desc(wall).size, (Vector2{12, 4}));
    Drag(ScreenOf(Vector2{0, 2 + 2.5f}), ScreenOf(Vector2{-5, 0}));  // the knob over the top, to the left
    EXPECT_EQ(Desc(wall).angle, 90);

    const int pin = Place("Tile_nail", {-30, 10});  // slides 12 down from its start
    ASSERT_EQ(Desc(pin).target, (Vector2{-30, 22}));
    Drag(ScreenOf(Desc(pin).target), ScreenOf(Vector2{-20, 22}));
    EXPECT_EQ(Desc(pin).target, (Vector2{-20, 22}));
    EXPECT_EQ(Desc(pin).start, (Vector2{-30, 10})) << "the ghost moves the target only";

    const int swing = Place("Tile_nail_rotate", {30, 10});  // a bar from 0 degrees, ending at 90
    const float reach = Desc(swing).size.y * 1.1f + Desc(swing).size.x;
    Drag(ScreenOf(Vector2{30, 10 + reach}), ScreenOf(Vector2{30 - reach, 10}));
    EXPECT_EQ(Desc(swing).targetAngle, 180);
    Drag(ScreenOf(Vector2{30 + reach, 10}), ScreenOf(Vector2{30, 10 - reach}));
    EXPECT_EQ(Desc(swing).startAngle, -90);
}

TEST_P(EditorSceneTest, ALongPressOpensThePiecesMenu) {
    const int monster = Place("Tile_monster", {10, 0});
    TapAt(ScreenOf(Vector2{10, 0}), EditorScreen::kLongPress + 0.1f);
    ASSERT_TRUE(screen->pieceMenu->activeInHierarchy());
    TapNamed("MenuDuplicate");
    EXPECT_EQ(level().pieces.size(), 2u);
    EXPECT_FALSE(screen->pieceMenu->activeInHierarchy());
    TapAt(ScreenOf(Vector2{9, 0}), EditorScreen::kLongPress + 0.1f);  // the copy stands 2 to the right
    TapNamed("MenuDelete");
    EXPECT_EQ(level().Find(monster), nullptr);
    // A short tap selects and opens nothing.
    TapAt(ScreenOf(Vector2{12, 0}));
    EXPECT_FALSE(screen->pieceMenu->activeInHierarchy());
    EXPECT_NE(screen->selected(), 0);
}

TEST_P(EditorSceneTest, TheLiveCheckIsShownInTheCommandLinesWordsWithThePieceAtFault) {
    Place("Tile_hero", {-30, 0});
    Place("Tile_goal", {30, 0});
    const int pin = Place("Tile_nail", {0, -10});
    // No blocking pin yet: the check says so, as --check-level does.
    EXPECT_EQ(StatusLine(), commands().check().error);
    EXPECT_NE(StatusLine().find("nailFinal"), std::string::npos) << StatusLine();

    // The level card: blocking pins are picked by tapping them.
    TapNamed("Level");
    TapNamed("Cycle6");  // "blocking pins"
    ASSERT_TRUE(screen->pickingBlockingPins());
    TapAt(ScreenOf(Vector2{0, -10}));
    EXPECT_EQ(level().settings.nailFinal, std::vector<std::string>{Desc(pin).id});
    // Now the hero has no ground: the error names his marker and outlines it.
    EXPECT_EQ(StatusLine(), commands().check().error);
    ASSERT_TRUE(commands().check().faultPiece);
    EXPECT_EQ(Desc(*commands().check().faultPiece).piece, "hero");
    EXPECT_NE(StatusLine().find("markers[0].at"), std::string::npos) << StatusLine();
}

TEST_P(EditorSceneTest, ThePieceCardStepsAFieldWithinItsRange) {
    const int ledge = Place("Tile_ledge", {0, 0});
    ASSERT_EQ(screen->selected(), ledge);
    TapNamed("Plus0");  // at x
    EXPECT_EQ(Desc(ledge).at.x, 0.5f);
    TapNamed("Minus3");  // height, from 1 to 0.9
    EXPECT_NEAR(Desc(ledge).size.y, 0.9f, 1e-4f);
    TapNamed("Cycle5");  // style
    EXPECT_EQ(Desc(ledge).style, "earth");
}

TEST_P(EditorSceneTest, TheLevelsNameIsTypedAsOneEdit) {
    TapNamed("Level");
    TapNamed("Cycle4");  // "name"
    ASSERT_TRUE(screen->typingName());
    for (int i = 0; i < 8; ++i) Input::OnKeyPressed().Raise(Key::Delete, false);  // "My level" gone, letter by letter
    for (const char* typed : {"Br", "\xC3\xBC", "cke"}) Input::OnTextTyped().Raise(typed);
    Input::OnKeyPressed().Raise(Key::Delete, false);
    Input::OnTextTyped().Raise("e");
    Input::OnKeyPressed().Raise(Key::Enter, false);
    EXPECT_FALSE(screen->typingName());
    EXPECT_EQ(level().settings.name, "Br\xC3\xBC" "cke");
    EXPECT_EQ(commands().UndoSteps(), 1u);
    EXPECT_TRUE(level().pieces.empty()) << "Backspace took letters, not pieces";
}

INSTANTIATE_TEST_SUITE_P(MouseAndFinger, EditorSceneTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Mouse" : "Finger"; });

}  // namespace
}  // namespace velmora::testing
