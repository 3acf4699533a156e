// "My levels" as the player meets it: a kept level's row, shared as a code on the clipboard and
// imported back, a damaged code and a broken dropped file each refused in one line, the delete
// behind its confirm card, and a kept level played to a win that pays nothing into the profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/GameplayFixture.hpp"
#include "engine/core/DataReader.hpp"
#include "engine/core/SafeFile.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Bitmap.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/UI.hpp"
#include "game/editor/EditorScene.hpp"
#include "game/editor/EditorScreen.hpp"
#include "game/editor/EditorSession.hpp"
#include "game/editor/MyLevels.hpp"
#include "game/editor/ShareCode.hpp"
#include "game/screens/LevelHelp.hpp"

namespace velmora::testing {
namespace {

// Drives the list of kept levels through its buttons, and checks the outcome both on screen and in
// the folder on disk. Before each test the folder is emptied and filled with one level,
// "crossing", together with its solution and the mark that makes it ready, and then the list scene
// is opened. Tests find buttons by name and by the row they sit in. Those that go on to the editor
// or into play must look up the new scene's objects again.
class MyLevelsTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        RegisterEditorScene(engine->scenes());
        // A kept level with its proven solution, as the editor's save leaves them.
        const std::filesystem::path shipped = Paths::GameDataDir() / "levels/save_people/02.json";
        std::string error;
        std::string level = ReadDataFileText(shipped, error).value();
        std::string solution = ReadDataFileText(SolutionFileOf(shipped), error).value();
        // 25 is the length of the text searched for, quotes included, and the two must change
        // together. If the text is not found, replace throws and the setup fails.
        solution.replace(solution.find("\"level\": \"save_people/02\""), 25, "\"level_file\": \"crossing.json\"");
        file = store.FileOf("crossing");
        // Emptied before anything is written: the tests compare the folder's names and count
        // exactly, so a level left by an earlier test would break them.
        std::filesystem::remove_all(store.folder());  // the tests of this program share the data folder
        std::filesystem::create_directories(store.folder());
        ASSERT_TRUE(WriteFileReplacing(file, level, error)) << error;
        ASSERT_TRUE(WriteFileReplacing(SolutionFileOf(file), solution, error)) << error;
        // The mark is made from the very strings just written. Any later change to the level's
        // text leaves it out of step, and the level stops being ready.
        ASSERT_TRUE(WriteFileReplacing(ReadyMarkOf(file), ReadyMarkText(level, solution), error)) << error;
        Open();
    }

    // Also used in the middle of a test to come back to the list. It fetches the screen again
    // because the earlier pointer belongs to the scene that was replaced.
    void Open() {
        engine->scenes().LoadSceneNow(LevelFlow::kMyLevelsScene);
        engine->Step();
        screen = Scene::FindObjectOfType<MyLevelsScreen>();
        ASSERT_NE(screen, nullptr);
    }

    // Each row has buttons of the same names, so `within` picks the row by the button's direct
    // parent. Without it the first match wins; no match gives null.
    Button* Find(const std::string& name, const std::string& within = {}) {
        for (Button* button : Scene::FindObjectsOfType<Button>()) {
            if (button->gameObject().name() != name) continue;
            if (!within.empty() && button->transform().parent()->gameObject().name() != within) continue;
            return button;
        }
        return nullptr;
    }
    // The ASSERT ends only this helper, so after a missing button the calling test still runs on.
    void TapNamed(const std::string& name, const std::string& within = {}) {
        Button* button = Find(name, within);
        ASSERT_NE(button, nullptr) << name;
        Tap(*button);
    }
    static std::string RowText(const std::string& name, const char* label) {
        for (Text* text : Scene::FindObjectsOfType<Text>()) {
            if (text->gameObject().name() == label && text->transform().parent()->gameObject().name() == "Row_" + name) return text->text;
        }
        return {};
    }

    LevelStore store;
    std::filesystem::path file;
    // Not owned; set by Open and of use only while that scene is loaded.
    MyLevelsScreen* screen = nullptr;
};

TEST_F(MyLevelsTest, AReadyLevelIsSharedAsACodeAndImportedBack) {
    EXPECT_EQ(screen->shown(), std::vector<std::string>{"crossing"});
    EXPECT_NE(RowText("crossing", "About").find("READY"), std::string::npos) << RowText("crossing", "About");
    TapNamed("Share", "Row_crossing");
    const ShareCodeImport code = ShareCode::Read(ClipboardText());
    ASSERT_TRUE(code) << code.error;
    // Both sides are compared as the text their loaded levels write out, not as the bytes of the
    // file.
    EXPECT_EQ(code.level->Text(), store.Load("crossing").level->Text());

    TapNamed("Import");
    // rfind with position 0 can match only at the start, so this reads as "begins with". The
    // import takes the code that Share left on the clipboard.
    EXPECT_EQ(screen->statusLine().rfind("Imported as ", 0), 0u) << screen->statusLine();
    // One kept level plus the imported one: the import gets a name of its own and does not replace
    // the original.
    EXPECT_EQ(store.Names().size(), 2u);
}

TEST_F(MyLevelsTest, ALevelChangedSinceItWasProvenIsNotReadyAndIsNotShared) {
    std::string error;
    // One newline is enough, as readiness goes by the text and not by what the level contains.
    const std::string changed = ReadDataFileText(file, error).value() + "\n";
    ASSERT_TRUE(WriteFileReplacing(file, changed, error)) << error;
    // The row was built during setup and has to be built again to show the change.
    screen->Rebuild();
    EXPECT_EQ(RowText("crossing", "About").find("READY"), std::string::npos) << RowText("crossing", "About");
    // Set to a known value, so that finding it unchanged shows Share wrote nothing.
    SetClipboardText("");
    TapNamed("Share", "Row_crossing");
    EXPECT_EQ(ClipboardText(), "");
    EXPECT_NE(screen->statusLine().find("not proven"), std::string::npos) << screen->statusLine();
}

TEST_F(MyLevelsTest, ADamagedCodeOrABrokenFileIsRefusedInOneLine) {
    std::string code = ShareCode::Make(*store.Load("crossing").level);
    // Picks a letter that surely differs: an 'A' becomes 'B' and any other character becomes 'A'.
    // The code keeps its length.
    code[code.size() / 2] = code[code.size() / 2] == 'A' ? 'B' : 'A';
    SetClipboardText(code);
    TapNamed("Import");
    EXPECT_EQ(screen->statusLine().rfind("Not imported: ", 0), 0u) << screen->statusLine();
    EXPECT_EQ(screen->statusLine().find('\n'), std::string::npos);

    // Raises the event a dropped file would cause. The refusal names the place in the file, here
    // the second terrain entry.
    Input::OnFileDropped().Raise((std::filesystem::path(VELMORA_TEST_DATA_DIR) / "levels/check/unknown_piece.json").string());
    EXPECT_NE(screen->statusLine().find("terrain[1].piece: no piece is called"), std::string::npos) << screen->statusLine();
    EXPECT_EQ(store.Names(), std::vector<std::string>{"crossing"}) << "nothing refused reaches the folder";
}

// A row's thumbnail is kept at the size it is drawn, not as a picture of the whole screen, and so
// is the copy kept for the next visit.
TEST_F(MyLevelsTest, AThumbnailIsKeptAtTheSizeItIsDrawn) {
    const RawImage* thumbnail = nullptr;
    for (RawImage* image : Scene::FindObjectsOfType<RawImage>()) {
        if (image->gameObject().name() == "Thumbnail") thumbnail = image;
    }
    ASSERT_NE(thumbnail, nullptr);
    ASSERT_TRUE(thumbnail->bitmap);
    const Vector2 drawn = thumbnail->gameObject().GetComponent<RectTransform>()->size;
    EXPECT_EQ(thumbnail->bitmap->width(), static_cast<int>(drawn.x));
    EXPECT_EQ(thumbnail->bitmap->height(), static_cast<int>(drawn.y));
    const std::shared_ptr<Bitmap> again = LevelThumbnail(file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width(), thumbnail->bitmap->width());
    EXPECT_EQ(again->height(), thumbnail->bitmap->height());
}

TEST_F(MyLevelsTest, DeletingAsksFirst) {
    TapNamed("Delete", "Row_crossing");
    ASSERT_TRUE(screen->confirm->activeInHierarchy());
    TapNamed("Keep");
    EXPECT_TRUE(std::filesystem::exists(file));
    TapNamed("Delete", "Row_crossing");
    TapNamed("ConfirmDelete");
    EXPECT_FALSE(std::filesystem::exists(file));
    // The solution goes together with its level, so no orphan is left in the folder.
    EXPECT_FALSE(std::filesystem::exists(SolutionFileOf(file)));
    EXPECT_TRUE(screen->shown().empty());
}

// The draft of a level left by a crash is not offered over a level the player chose from here,
// nor replaced or thrown away meanwhile; it is offered when the editor next opens on a new level.
TEST_F(MyLevelsTest, ACrashDraftWaitsPastALevelChosenHereAndIsOfferedOnANewOne) {
    std::string error;
    const std::filesystem::path draft = EditorScreen::DraftStore().FileOf("draft");
    std::filesystem::create_directories(draft.parent_path());
    EditorLevel left = *store.Load("crossing").level;
    // The new name makes the draft's text differ from the kept level's, so the checks below can
    // tell which of the two they see.
    left.settings.name = "Left by a crash";
    ASSERT_TRUE(WriteFileReplacing(draft, left.Text(), error)) << error;
    EditorScreen::ForgetDraftOffer();  // a new run

    TapNamed("Edit", "Row_crossing");
    StepSeconds(1);
    EditorScreen* editor = Scene::FindObjectOfType<EditorScreen>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->draftCard->activeSelf()) << "the player asked for this level";
    // Gives the open level an unsaved change, so there is something to keep as a draft when the
    // interval passes.
    editor->Place("bomb", "", {0, 10});
    StepSeconds(EditorScreen::kDraftEvery + 1);
    EXPECT_EQ(ReadDataFileText(draft, error), left.Text()) << "the crash's draft is kept until it is answered";
    editor->Leave();
    StepSeconds(1);
    ASSERT_TRUE(std::filesystem::exists(draft));

    Open();
    TapNamed("NewLevel");
    StepSeconds(1);
    // The first editor went with its scene, so the pointer is fetched again.
    editor = Scene::FindObjectOfType<EditorScreen>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->draftCard->activeSelf());
    // Accepting the draft puts it into the session and removes its file.
    editor->RestoreDraft(true);
    EXPECT_EQ(EditorSession::Get().commands().level().Text(), left.Text());
    EXPECT_FALSE(std::filesystem::exists(draft));
}

TEST_F(MyLevelsTest, AKeptLevelPlaysToAWinThatPaysNothingIntoTheProfile) {
    // A known amount, compared again only after Next has led back to the list, so coins paid at
    // the win or on leaving would both show.
    PlayerData::gold = 40;
    const int wins = PlayerData::mode1;
    TapNamed("Play", "Row_crossing");
    engine->Step();
    std::string error;
    std::optional<ReplayFile> solution = ReplayFile::Load(SolutionFileOf(file), error);
    ASSERT_TRUE(solution) << error;
    PlayUntilResultScreen(*solution);
    UIWinGame* win = Scene::FindObjectOfType<UIWinGame>();
    ASSERT_NE(win, nullptr);
    StepSeconds(2);
    EXPECT_EQ(win->coin_plus->text, "+0") << "the card counts out no coins it does not pay";
    EXPECT_FALSE(win->doubleButton->interactable) << "nor offers to double them";
    EXPECT_EQ(win->doubleLabel->text, UIWinGame::kNoCoinsHere);
    Tap(ButtonOf(*win, "Next"));
    StepSeconds(1);
    ASSERT_NE(Scene::FindObjectOfType<MyLevelsScreen>(), nullptr) << "back to My levels";
    EXPECT_EQ(PlayerData::gold, 40);
    EXPECT_EQ(PlayerData::mode1, wins) << "no mission or achievement counter moves";
}

}  // namespace
}  // namespace velmora::testing
