// A level made in the editor from start to end: built through the editor's commands, tried out
// from the editor's Test button in its mode's real gameplay scene with a recorded winning shot,
// back in the editor proven ready with its undo history intact, saved, and after a restart its
// saved solution replayed headless to a win. The player's profile is never touched by the tries.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/GameplayFixture.hpp"
#include "engine/ui/UI.hpp"
#include "game/editor/EditorScene.hpp"
#include "game/editor/EditorScreen.hpp"
#include "game/editor/EditorSession.hpp"
#include "game/editor/LevelStore.hpp"
#include "game/editor/TestPlay.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/screens/LevelHelp.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora::testing {
namespace {

class EditorTestPlayTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        RegisterEditorScene(engine->scenes());
    }

    static EditorCommands& commands() { return EditorSession::Get().commands(); }

    // The shipped level rebuilt piece by piece, as a player would place and set each one.
    static void BuildThroughTheCommands(const LevelFile& level) {
        EditorSession::Get().StartNew();
        EditorCommands& c = commands();
        ASSERT_TRUE(c.Apply(Edit::SetMode{level.mode}).applied);
        ASSERT_TRUE(c.Apply(Edit::SetArrows{level.number_arrow}).applied);
        ASSERT_TRUE(c.Apply(Edit::SetSides{level.side, level.side_people}).applied);
        ASSERT_TRUE(c.Apply(Edit::SetName{"The first crossing"}).applied);
        ASSERT_TRUE(c.Apply(Edit::SetGraph{level.graph}).applied);
        for (const auto* list : {&level.terrain, &level.pins, &level.markers}) {
            for (const PieceDesc& desc : *list) {
                const EditResult added = c.Apply(Edit::AddPiece{desc.piece, desc.at});
                ASSERT_TRUE(added.piece) << added.refusal;
                ASSERT_TRUE(c.Apply(Edit::EditPiece{*added.piece, desc}).applied) << desc.field;
            }
        }
        for (const std::string& pin : level.nailFinal) ASSERT_TRUE(c.Apply(Edit::ToggleNailFinal{pin}).applied);
        ASSERT_TRUE(c.check().passed()) << c.check().error;
    }

    void TapNamed(const char* name) {
        for (Button* button : Scene::FindObjectsOfType<Button>()) {
            if (button->gameObject().name() == name) return Tap(*button);
        }
        FAIL() << "no button " << name;
    }
};

TEST_F(EditorTestPlayTest, ALevelMadeInTheEditorIsWonProvenSavedAndReplayedAfterARestart) {
    const LevelLoadResult shipped = LevelLoader::LoadFile(Paths::GameDataDir() / "levels/save_people/02.json", LevelPieceTable());
    ASSERT_TRUE(shipped) << shipped.error;
    BuildThroughTheCommands(*shipped.level);
    const std::size_t steps = commands().UndoSteps();
    const std::string made = commands().level().Text();
    PlayerData::gold = 40;
    const Prefs* profile = &Prefs::Instance();

    engine->scenes().LoadSceneNow(LevelFlow::kEditorScene);
    engine->Step();
    TapNamed("Test");
    engine->Step();
    ASSERT_TRUE(TestPlay::running());
    EXPECT_NE(&Prefs::Instance(), profile) << "a test-play plays on a profile of its own";

    // The shipped solution's shot, played by a finger into the real gameplay scene.
    PlayUntilResultScreen(Replay("02.solution.json"));
    ASSERT_TRUE(Scene::FindObjectOfType<UIWinGame>()) << "the shot wins";
    ASSERT_NE(EditorSession::Get().solution(), nullptr) << "the win's inputs are the solution";
    StepSeconds(2);  // the win screen's entrance
    Tap(ButtonOf(*Scene::FindObjectOfType<UIWinGame>(), "Next"));  // every way out leads back to the editor
    StepSeconds(1);
    ASSERT_NE(Scene::FindObjectOfType<EditorScreen>(), nullptr);
    EXPECT_FALSE(TestPlay::running());
    EXPECT_EQ(&Prefs::Instance(), profile);
    EXPECT_EQ(PlayerData::gold, 40) << "a test-play pays no coins";
    EXPECT_EQ(commands().level().Text(), made);
    EXPECT_EQ(commands().UndoSteps(), steps) << "the undo history survives the test-play";
    ASSERT_EQ(EditorSession::Get().testPlays().size(), 1u);
    EXPECT_TRUE(EditorSession::Get().ready()) << EditorSession::Get().proof().line;
    ASSERT_EQ(EditorSession::Get().proof().bands.size(), 1u);
    EXPECT_GT(EditorSession::Get().proof().bands[0].pixels, 0);

    TapNamed("Save");
    const std::string name = EditorSession::Get().storeName;
    EXPECT_EQ(name, "the-first-crossing");
    const LevelStore store;
    ASSERT_TRUE(std::filesystem::exists(SolutionFileOf(store.FileOf(name))));

    // A restart: nothing of the session is left but the files.
    engine.reset();
    EditorSession::Get().StartNew();
    LevelStoreLoad loaded = store.Load(name);
    ASSERT_TRUE(loaded.level) << loaded.error;
    EXPECT_EQ(loaded.level->Text(), made);
    std::string error;
    const std::optional<ReplayFile> solution = ReplayFile::Load(SolutionFileOf(store.FileOf(name)), error);
    ASSERT_TRUE(solution) << error;
    const ReplayResult replayed = ReplayRunner::Play(*solution);
    EXPECT_TRUE(replayed.matches) << replayed.ToJsonLine();
    EXPECT_EQ(replayed.outcome.kindName(), std::string("win"));
}

// A test-play answers the ad question "no" for its fresh profile only: the player's answer, and
// what the ad network was told of it, are as they were once back in the editor.
TEST_F(EditorTestPlayTest, ThePlayersAdConsentIsAsItWasAfterATestPlay) {
    const LevelLoadResult shipped = LevelLoader::LoadFile(Paths::GameDataDir() / "levels/save_people/02.json", LevelPieceTable());
    ASSERT_TRUE(shipped) << shipped.error;
    BuildThroughTheCommands(*shipped.level);
    const auto network = std::dynamic_pointer_cast<DesktopAdNetwork>(PlatformServices::ads());
    ASSERT_TRUE(network);
    QNAD::SetConsent(true);
    engine->scenes().LoadSceneNow(LevelFlow::kEditorScene);
    engine->Step();
    TapNamed("Test");
    engine->Step();
    ASSERT_TRUE(TestPlay::running());
    engine->scenes().LoadSceneNow(LevelFlow::kEditorScene);
    engine->Step();
    EXPECT_FALSE(TestPlay::running());
    EXPECT_TRUE(QNAD::ConsentGranted());
    EXPECT_EQ(network->secondNetworkConsent(), std::optional<bool>(true));
}

TEST_F(EditorTestPlayTest, ALevelTheLoaderRefusesIsNotTestPlayed) {
    EditorSession::Get().StartNew();  // no hero, no goal
    engine->scenes().LoadSceneNow(LevelFlow::kEditorScene);
    engine->Step();
    TapNamed("Test");
    engine->Step();
    EXPECT_FALSE(TestPlay::running());
    const EditorScreen* screen = Scene::FindObjectOfType<EditorScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->status->text.rfind("Cannot test-play: ", 0), 0u) << screen->status->text;
}

// A monster hunt is ready only when its solution wins whichever way its monsters face; the proof
// runs from inside the running game, which finds its engine and profile as they were.
TEST_F(EditorTestPlayTest, AMonsterHuntIsProvenForEveryFacing) {
    const std::filesystem::path level = Paths::GameDataDir() / "levels/kill_enemy/09.json";  // two monsters, one shot
    ASSERT_EQ(EditorSession::Get().OpenFile(level), "");
    const Prefs* profile = &Prefs::Instance();
    EditorSession::Get().AdoptSolution(Replay("kill_enemy/09.lose.json").inputs);
    EXPECT_FALSE(EditorSession::Get().Prove().ready);
    EXPECT_NE(EditorSession::Get().proof().line.find("whichever way the monsters face"), std::string::npos) << EditorSession::Get().proof().line;

    EditorSession::Get().AdoptSolution(Replay("kill_enemy/09.solution.json").inputs);
    const LevelProof& proof = EditorSession::Get().Prove();
    EXPECT_TRUE(EditorSession::Get().ready()) << proof.line;
    EXPECT_EQ(proof.bands.size(), 1u) << proof.line;
    EXPECT_EQ(&Prefs::Instance(), profile);
    EXPECT_EQ(&Engine::Instance(), engine.get());
    // An edit after the proof leaves the level unproven.
    commands().Apply(Edit::SetArrows{commands().level().settings.number_arrow + 1});
    EXPECT_FALSE(EditorSession::Get().ready());
}

// The proof after a test-play and its own proof plays the level opened since, not the one before:
// every level is proven from the same file.
TEST_F(EditorTestPlayTest, AfterATestPlayAndItsProofAnotherLevelIsProvenAsItIs) {
    const LevelLoadResult shipped = LevelLoader::LoadFile(Paths::GameDataDir() / "levels/save_people/02.json", LevelPieceTable());
    ASSERT_TRUE(shipped) << shipped.error;
    BuildThroughTheCommands(*shipped.level);
    engine->scenes().LoadSceneNow(LevelFlow::kEditorScene);
    engine->Step();
    TapNamed("Test");
    engine->Step();
    PlayUntilResultScreen(Replay("02.solution.json"));
    StepSeconds(2);
    Tap(ButtonOf(*Scene::FindObjectOfType<UIWinGame>(), "Next"));
    StepSeconds(1);
    EXPECT_TRUE(EditorSession::Get().ready()) << EditorSession::Get().proof().line;
    const std::filesystem::path level = Paths::GameDataDir() / "levels/kill_enemy/09.json";
    ASSERT_EQ(EditorSession::Get().OpenFile(level), "");
    EditorSession::Get().AdoptSolution(Replay("kill_enemy/09.solution.json").inputs);
    EditorSession::Get().Prove();
    EXPECT_TRUE(EditorSession::Get().ready()) << EditorSession::Get().proof().line;
}

TEST_F(EditorTestPlayTest, ADraftIsKeptEveryHalfMinuteAndComesBackAfterACrash) {
    EditorSession::Get().StartNew();
    engine->scenes().LoadSceneNow(LevelFlow::kEditorScene);
    engine->Step();
    EditorScreen* screen = Scene::FindObjectOfType<EditorScreen>();
    ASSERT_NE(screen, nullptr);
    screen->Place("hero", "", {-10, 0});
    screen->Place("goal", "", {10, 0});
    const std::string made = commands().level().Text();
    const std::filesystem::path draft = EditorScreen::DraftStore().FileOf("draft");
    StepSeconds(EditorScreen::kDraftEvery - 1);
    EXPECT_FALSE(std::filesystem::exists(draft));
    StepSeconds(2);
    ASSERT_TRUE(std::filesystem::exists(draft));

    EditorSession::Get().StartNew();  // what a crash leaves: nothing but the files
    screen->RestoreDraft(true);
    EXPECT_EQ(commands().level().Text(), made);
    EXPECT_FALSE(std::filesystem::exists(draft)) << "offered once";
}

}  // namespace
}  // namespace velmora::testing
