// The hero showcase as a player would see it: five outfits, one per weapon type, mid-aim with
// their guide lines, drawn offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Core.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "game/characters/Stickman.hpp"
#include "game/core/PlayerData.hpp"
#include "game/showcases/Showcases.hpp"
#include "game/shooting/Bow.hpp"
#include "game/shooting/GuideLineDrawer.hpp"

namespace velmora {
namespace {

// The picture goes to $VELMORA_HERO_SHOTS when it is set, for a person to look at.
std::filesystem::path ShotsFolder() {
    const char* dir = std::getenv("VELMORA_HERO_SHOTS");
    // An unset variable and an empty one both give an empty path, which callers take as a sign to
    // save nothing.
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path();
}

TEST(HeroShowcaseTest, FiveArmedHeroesAimWithTheirGuideLinesShowing) {
    // Preferences live in memory and the play state is reset before the scene is built, so values
    // saved on the machine cannot change what the heroes wear or hold.
    Prefs::OpenInMemory();
    PlayerData::ResetPlayState();
    Engine engine;
    std::string error;
    WindowOptions options;
    options.headless = true;
    auto window = Window::Create(options, error);
    ASSERT_TRUE(window) << error;
    engine.AddSystem<PhysicsSystem>();
    RenderSystem& render = engine.AddSystem<RenderSystem>(std::move(window));
    engine.scenes().Register("showcase_heroes", 0, FindShowcase("heroes"));
    engine.scenes().LoadSceneNow("showcase_heroes");
    // Forty frames give the heroes time to take aim and the guide lines time to appear before
    // anything is counted.
    engine.RunFrames(40);

    const std::vector<Stickman*> heroes = Scene::FindObjectsOfType<Stickman>();
    ASSERT_EQ(heroes.size(), 5u);
    std::set<WEAPON_TYPE> types;
    std::set<int> outfits;
    for (const Stickman* hero : heroes) {
        SCOPED_TRACE(hero->ID);
        outfits.insert(hero->ID);
        ASSERT_TRUE(hero->holdingWeapon);
        const Bow& bow = *hero->holdingWeapon;
        types.insert(bow.WeaponType);
        // There is one guide line per arrow of a volley, and each must show exactly aimRange dots.
        ASSERT_EQ(static_cast<int>(bow.drawer.size()), bow.numArrow);
        for (const Ref<GuideLineDrawer>& line : bow.drawer) {
            int shown = 0;
            for (const Ref<Transform>& dot : line->dots) shown += dot->gameObject().activeSelf();
            EXPECT_EQ(shown, bow.aimRange) << "the guide line is out";
        }

        // Something other than sky is drawn where the weapon is.
        const Vector3 at = Camera::main()->WorldToScreenPoint(bow.transform().position());
        int drawn = 0;
        // Samples a 7 by 7 grid, 49 pixels at offsets from -12 to 12 in steps of 4, around the
        // weapon's position.
        for (int dy = -12; dy <= 12; dy += 4) {
            for (int dx = -12; dx <= 12; dx += 4) {
                const Color c = render.window().ReadPixel(static_cast<int>(at.x) + dx, 1079 - (static_cast<int>(at.y) + dy));
                // Sky means blue above 0.8 with red between 0.35 and 0.8, so (0.5, 0.7, 0.9) is
                // skipped while a brown such as (0.55, 0.35, 0.17) counts as drawn.
                drawn += !(c.b > 0.8f && c.r < 0.8f && c.r > 0.35f);
            }
        }
        EXPECT_GT(drawn, 5);
    }
    // With five heroes, five distinct entries in each set mean that no two share a weapon type or
    // an outfit.
    EXPECT_EQ(types.size(), 5u);
    EXPECT_EQ(outfits.size(), 5u);
    if (const auto dir = ShotsFolder(); !dir.empty()) {
        EXPECT_TRUE(render.SaveScreenshot(dir / "heroes.png"));
    }
}

}  // namespace
}  // namespace velmora
