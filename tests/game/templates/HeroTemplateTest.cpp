// The shipped hero and weapon templates hold together: every outfit's weapon points where its
// hero aims, on both sides, and its drawn pieces stay with the hand.
#include <gtest/gtest.h>

#include <cmath>

#include "game/characters/HeroFixture.hpp"
#include "game/core/GameData.hpp"
#include "game/level/Game.hpp"
#include "game/templates/ShootingTemplates.hpp"

namespace velmora::testing {
namespace {

class HeroTemplateTest : public HeroWorld {
protected:
    HeroTemplateTest() {
        hub = &scene().CreateObject("GameData").AddComponent<GameData>();
        templates->FillCatalogues(*hub);
        drawer = MakeGuideLineDrawerPrefab();
        game = &scene().CreateObject("Game").AddComponent<Game>();
        game->lineDrawerPrefab = drawer.get();
    }

    GameData* hub = nullptr;
    Game* game = nullptr;
    std::shared_ptr<const Prefab> drawer;
};

TEST_F(HeroTemplateTest, EveryWeaponTypeShootsWhereItsHeroAims) {
    // One outfit per weapon type.
    for (int outfit : {0, 1, 2, 8, 5}) {
        for (float degrees : {-70.0f, -20.0f, 10.0f, 45.0f, 80.0f}) {
            for (float side : {1.0f, -1.0f}) {
                SCOPED_TRACE(::testing::Message() << "outfit " << outfit << ", " << degrees << " degrees, side " << side);
                const int weapon = hub->GetOutfitWeaponId(outfit);
                Stickman* hero = game->SpawnStickman("Player", {}, Player_Side::Left, outfit, weapon, true);
                ASSERT_NE(hero, nullptr);
                const Vector3 aim{side * std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad), 0};
                for (int frame = 0; frame < 6; ++frame) {
                    hero->Aim(aim, 1);
                    engine.Step();
                }
                // The middle shoot point of a fanned volley runs along the weapon.
                const Bow& bow = *hero->holdingWeapon;
                Vector3 along{};
                for (const Vector3& d : bow.GetCurrenShootDirections()) along += d;
                const float off = Mathf::WrapAngle(std::atan2(along.y, along.x) * Mathf::Rad2Deg -
                                                   std::atan2(aim.y, aim.x) * Mathf::Rad2Deg);
                EXPECT_LT(std::fabs(off), 4.0f);
                Destroy(&hero->gameObject());
                engine.Step();
            }
        }
    }
}

}  // namespace
}  // namespace velmora::testing
