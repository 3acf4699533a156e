// A profile that could not be read is moved aside as it was; the player is told so over the
// first scene, with the place it was kept, before the start screen takes a tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/GameplayFixture.hpp"
#include "game/ui/UIKeptProfileCard.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/UIStartGame.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;

class KeptProfileCardTest : public testing::GameplayTest {};

// A missing label gives "<no Panel/Name>" or the like, so the comparison fails with the path in
// its message instead of following a null pointer. A label that is found must have a Text.
std::string LabelText(const Component& card, const char* path) {
    Transform* label = card.transform().Find(path);
    return label ? label->gameObject().GetComponent<Text>()->text : "<no " + std::string(path) + ">";
}

TEST_F(KeptProfileCardTest, TheCardSaysWhereTheOldFileWasKeptAndHoldsTheGameUntilOk) {
    const fs::path folder = Paths::UserDataDir() / "kept-profile-card";
    // Clears what a run that stopped at a failed ASSERT left behind, as that skips the removal at
    // the end.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Plain text has no SQLite header, so opening it as a database fails.
    std::ofstream(folder / "prefs.sqlite") << "not a database, whatever it once was";
    Prefs::Open(folder / "prefs.sqlite");
    ASSERT_TRUE(Prefs::Instance().keptFile());
    const fs::path aside = Prefs::Instance().keptFile()->aside;

    engine->scenes().LoadSceneNow("menu");
    StepSeconds(5);
    MaybeSave("kept_profile_card");
    UIKeptProfileCard* card = Scene::FindObjectOfType<UIKeptProfileCard>(true);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->gameObject().activeInHierarchy()) << "the card is up over the first scene";
    EXPECT_EQ(LabelText(*card, "Panel/Folder"), aside.parent_path().string());
    EXPECT_EQ(LabelText(*card, "Panel/Name"), "as " + aside.filename().string());
    EXPECT_TRUE(fs::exists(aside)) << "and the file is there";
    // The keyboard test finds the start screen up after the same five seconds, so here it is held
    // back, not just late. A root that does not exist yet also counts as waiting; after Ok it must
    // exist.
    EXPECT_FALSE(UIRootGame::instance && UIRootGame::instance->star_game->activeInHierarchy())
        << "the start screen waits behind the card";

    Tap(ButtonOf(*card, "Panel/Ok"));
    EXPECT_FALSE(card->gameObject().activeInHierarchy());
    StepSeconds(5);
    ASSERT_NE(UIRootGame::instance, nullptr);
    EXPECT_TRUE(UIRootGame::instance->star_game->activeInHierarchy()) << "the game goes on once the player has read it";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace velmora
