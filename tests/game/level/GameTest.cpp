/*
 * Drives the base level controller through a small subclass and checks what it spawns and counts.
 * The fixture fills a GameData catalogue from the shared templates, creates the controller and
 * gives it a guide-line prefab. The spawn tests then ask for heroes by outfit, weapon and side.
 * They follow the links from hero to weapon to arrow prefab to guide lines, and compare the
 * weapon's drawers with the controller's own list. The last test fires and wins through the
 * controller and reads the static PlayerData counters.
 */
#include "game/level/Game.hpp"

#include <gtest/gtest.h>

#include "game/characters/HeroFixture.hpp"
#include "game/core/GameData.hpp"
#include "game/templates/ShootingTemplates.hpp"
#include "game/shooting/GuideLineDrawer.hpp"

namespace velmora::testing {
namespace {

// The base counts wins for the daily missions; a controller calls it first.
class CountingGame : public Game {
public:
    void Win() { CompleteLevel(); }
};

class GameTest : public HeroWorld {
protected:
    // The catalogue is filled before a test can spawn, since outfits, weapons and arrows are
    // looked up by number. The controller receives a bare pointer to the guide-line prefab, so
    // drawerPrefab has to stay a member that keeps it alive.
    GameTest() {
        hub = &scene().CreateObject("GameData").AddComponent<GameData>();
        templates->FillCatalogues(*hub);
        drawerPrefab = MakeGuideLineDrawerPrefab();
        game = &scene().CreateObject("Level").AddComponent<CountingGame>();
        game->lineDrawerPrefab = drawerPrefab.get();
    }

    GameData* hub = nullptr;
    CountingGame* game = nullptr;
    std::shared_ptr<const Prefab> drawerPrefab;
};

TEST_F(GameTest, TheControllerStartsWithThreeEmptyDrawerSlots) {
    EXPECT_EQ(game->listDrawers.size(), 3u);
    for (const auto& slot : game->listDrawers) EXPECT_FALSE(slot);
}

TEST_F(GameTest, SpawnGivesTheHeroItsWeaponItsArrowsAndOneGuideLinePerArrow) {
    struct Row {
        int outfit;
        int weapon;
        Player_Side side;
    };
    // A one-arrow bow facing right; three arrows facing left; another outfit's gun.
    for (const Row& row : {Row{0, 0, Player_Side::Left}, Row{10, 10, Player_Side::Right}, Row{3, 7, Player_Side::Left}}) {
        SCOPED_TRACE(row.outfit);
        Stickman* hero = game->SpawnStickman("Player", {4, 6, 0}, row.side, row.outfit, row.weapon, true);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->ID, row.outfit);
        EXPECT_EQ(hero->gameObject().name(), "Player");
        EXPECT_EQ(hero->transform().position(), (Vector3{4, 6, 0}));
        // The right side is a mirror image: scale x is -1 there and 1 on the left.
        EXPECT_FLOAT_EQ(hero->transform().localScale().x, row.side == Player_Side::Right ? -1 : 1);

        Bow* bow = hero->holdingWeapon.get();
        ASSERT_NE(bow, nullptr);
        EXPECT_EQ(bow->ID, row.weapon);
        EXPECT_EQ(bow->transform().parent(), &hero->transform()) << "the weapon is the hero's child";
        EXPECT_EQ(bow->holder.get(), hero);
        EXPECT_TRUE(hero->equiped);
        EXPECT_EQ(bow->arrow, hub->GetArrowPrefab(row.outfit)) << "each outfit shoots its own arrow skin";
        EXPECT_EQ(bow->arrow, templates->Arrow(row.outfit));

        ASSERT_EQ(static_cast<int>(bow->drawer.size()), bow->numArrow);
        // The list starts with three empty slots, so for a one-arrow bow it has to shrink to one.
        ASSERT_EQ(game->listDrawers.size(), bow->drawer.size());
        for (std::size_t i = 0; i < bow->drawer.size(); ++i) {
            ASSERT_TRUE(bow->drawer[i]);
            EXPECT_EQ(bow->drawer[i]->transform().parent(), &hero->transform());
            EXPECT_EQ(game->listDrawers[i], bow->drawer[i]);
        }
        // Remove this hero and run a step before the next row spawns another one named "Player".
        Destroy(&hero->gameObject());
        engine.Step();
    }
}

TEST_F(GameTest, SpawnWithoutFindPathLeavesTheHeroUnarmed) {
    Stickman* hero = game->SpawnStickman("Display", {}, Player_Side::Right, 2, 0, false);
    ASSERT_NE(hero, nullptr);
    EXPECT_FALSE(hero->holdingWeapon);
    // The three starting slots are gone too, not merely left empty.
    EXPECT_TRUE(game->listDrawers.empty());
    EXPECT_FLOAT_EQ(hero->transform().localScale().x, -1);
}

TEST_F(GameTest, SpawnOfAnOutfitTheCatalogueLacksGivesNothing) {
    EXPECT_EQ(game->SpawnStickman("Player", {}, Player_Side::Left, 99, 0, true), nullptr);
    EXPECT_NE(Log::LastLine().find("99"), std::string::npos) << Log::LastLine();
    const int heroes = static_cast<int>(Scene::FindObjectsOfType<Stickman>().size());
    EXPECT_EQ(heroes, 0);
}

TEST_F(GameTest, ShotsAndWinsMoveBothDailyCounters) {
    // Starting one counter at 4 shows that shots add to what is there: two shots give 6 here and 2
    // in the other.
    PlayerData::fire_20_arows = 4;
    game->StickmanFire();
    game->StickmanFire();
    EXPECT_EQ(PlayerData::fire_20_arows, 6);
    EXPECT_EQ(PlayerData::fire_60_arows, 2);
    game->Win();
    EXPECT_EQ(PlayerData::complete_5_game, 1);
    EXPECT_EQ(PlayerData::complete_15_level, 1);
}

}  // namespace
}  // namespace velmora::testing
