// What a player sees of the menu, drawn offscreen from the real menu scene: the start screen
// once it has come in, the campaign map on its first and second page with the locks of a player
// at level 3, and the settings panel over the start screen.
// Set VELMORA_UI_SCREENSHOT=folder to keep the frames as PNG files and look at them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "HeadlessLook.hpp"
#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/services/QNAD.hpp"
#include "game/level/LevelTheme.hpp"
#include "game/ui/LevelSelect.hpp"
#include "game/ui/UICampain.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/UIStartGame.hpp"

namespace velmora {
namespace {

class MenuLookTest : public testing::Test {
protected:
    MenuLookTest() {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        QNAD::SetConsent(false);  // a returning player
        PlayerData::gold = 2750;
        PlayerData::diamond = 14;
        PlayerData::level_current_save_people = 3;
        render = &testing_ui::InstallHeadlessLook(engine);
        RegisterGameScenes(engine.scenes());
        engine.scenes().LoadSceneNow("menu");
        // Short frames, so the entrances' one-after-another waits each get theirs.
        for (int frame = 0; frame < 50; ++frame) engine.Step(0.1);
    }
    ~MenuLookTest() override {
        PlayerData::ResetPlayState();
        Prefs::OpenInMemory();
    }

    Color At(Vector2 canvasPoint) const { return testing_ui::PixelAt(*render, canvasPoint); }
    void Draw(const std::string& name) {
        engine.Step(0.02);
        testing_ui::MaybeSaveLook(*render, name);
    }
    void Settle(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) engine.Step(0.1);
    }
    static bool Near(Color a, Color b, float by = 0.08f) {
        return std::abs(a.r - b.r) < by && std::abs(a.g - b.g) < by && std::abs(a.b - b.b) < by;
    }

    Engine engine;
    RenderSystem* render = nullptr;
};

TEST_F(MenuLookTest, StartScreen) {
    Draw("menu_start");
    UIRootGame& root = *UIRootGame::instance;
    ASSERT_TRUE(root.star_game->activeInHierarchy());
    const UIStartGame& start = *root.star_game->GetComponent<UIStartGame>();
    EXPECT_EQ(start.gold->text, "2750");
    EXPECT_EQ(start.diamond->text, "14");
    EXPECT_NEAR(start.rect_selection_list->anchoredPosition().x, -100, 0.5f) << "the modes have slid in";
    // The three mode cards face the player, in their colours, across the middle of the screen.
    const Color pink = At({-440, -150}), gold = At({0, -150}), green = At({440, -150});
    EXPECT_GT(pink.r, pink.g + 0.2f);
    EXPECT_GT(gold.r, gold.b + 0.3f);
    EXPECT_GT(green.g, green.r + 0.1f);
}

TEST_F(MenuLookTest, CampaignMapPagesWithLocks) {
    UIRootGame& root = *UIRootGame::instance;
    root.star_game->GetComponent<UIStartGame>()->OnClickSavePeople();
    Settle(1);
    Draw("menu_map_page0");
    UICampain& map = *root.campain->GetComponent<UICampain>();
    EXPECT_EQ(map.mode->text, "Save Princess");
    EXPECT_EQ(map.page(), 0);
    // Level 3 is open (blue), level 4 locked (grey).
    const auto colourOf = [&](int level) {
        const RectTransform& rect = *map.list_full_level[level - 1]->GetComponent<RectTransform>();
        const Vector3 at = rect.localToCanvasMatrix().Apply(Vector3{0, -70, 0});
        return At({at.x, at.y});
    };
    EXPECT_GT(colourOf(3).b, colourOf(3).r + 0.3f);
    EXPECT_LT(std::abs(colourOf(4).b - colourOf(4).r), 0.25f);

    // A swipe to the left, as the strip's drag leaves it, snaps to page 1.
    map.OnBeginDrag();
    map.rect_list_level->SetAnchoredPosition({-700, UICampain::kStripY});
    map.OnEndDrag();
    EXPECT_EQ(map.page(), 1);
    Draw("menu_map_page1");
    EXPECT_LT(std::abs(colourOf(9).b - colourOf(9).r), 0.25f) << "page 1 is all locked";
}

// Colour never tells the map's states alone: an open level and a locked one, and the page shown
// and the others, differ in their grey patterns too, while two of one state match.
TEST_F(MenuLookTest, LocksAndThePageShownDifferByShapeAsWellAsColour) {
    UIRootGame& root = *UIRootGame::instance;
    root.star_game->GetComponent<UIStartGame>()->OnClickSavePeople();
    Settle(1);
    Draw("menu_map_shapes");
    UICampain& map = *root.campain->GetComponent<UICampain>();
    const auto button = [&](int level) {
        return testing_ui::GreyPattern(*render, testing_ui::CanvasRectOf(*map.list_full_level[level - 1]->GetComponent<RectTransform>()));
    };
    const auto dot = [&](int page) {
        Transform* target = root.campain->transform().Find("PageButton" + std::to_string(page));
        EXPECT_NE(target, nullptr) << page;
        return testing_ui::GreyPattern(*render, testing_ui::CanvasRectOf(*target->gameObject().GetComponent<RectTransform>()));
    };
    EXPECT_LT(testing_ui::PatternDistance(button(4), button(5)), 0.05f) << "two locked levels look alike";
    EXPECT_GT(testing_ui::PatternDistance(button(3), button(4)), 0.25f) << "open 3 and locked 4";
    EXPECT_LT(testing_ui::PatternDistance(dot(2), dot(3)), 0.05f) << "two pages not shown";
    EXPECT_GT(testing_ui::PatternDistance(dot(1), dot(2)), 0.5f) << "the page shown and another";
}

// Each page of the map stands in its setting: the colours and the name of the levels' sky.
TEST_F(MenuLookTest, EachPageOfTheMapShowsItsSetting) {
    UIRootGame& root = *UIRootGame::instance;
    root.star_game->GetComponent<UIStartGame>()->OnClickSavePeople();
    Settle(1);
    UICampain& map = *root.campain->GetComponent<UICampain>();
    for (int page = 0; page < 5; ++page) {
        const LevelTheme& theme = LevelThemeOfPage(page);
        Transform* panel = map.rect_list_level->transform().Find("Page" + std::to_string(page + 1) + "Setting");
        ASSERT_NE(panel, nullptr) << "page " << page + 1;
        const Image& image = *panel->gameObject().GetComponent<Image>();
        EXPECT_EQ(image.color, theme.mapTop);
        EXPECT_EQ(image.bottomColor, theme.mapBottom);
        EXPECT_EQ(panel->Find("SettingName")->gameObject().GetComponent<Text>()->text, theme.title);
    }
    map.GoToPage(4);
    Settle(1);
    Draw("menu_map_page4");
    // The night cave's dark blue shows between the page's buttons.
    const Color between = At({0, -120});
    EXPECT_LT(between.r, 0.4f);
    EXPECT_GT(between.b, between.r);
}

// Each mode's map in its own sky, told apart at a glance.
TEST_F(MenuLookTest, EachModesMapHasItsOwnSky) {
    UIRootGame& root = *UIRootGame::instance;
    UIStartGame& start = *root.star_game->GetComponent<UIStartGame>();
    struct Case {
        void (UIStartGame::*open)();
        const char* name;
    };
    Color skies[3];
    int i = 0;
    for (const Case c : {Case{&UIStartGame::OnClickSavePeople, "menu_map_savepeople"}, Case{&UIStartGame::OnClickGetGold, "menu_map_getgold"},
                         Case{&UIStartGame::OnClickKillEnemy, "menu_map_killenemy"}}) {
        (start.*c.open)();
        Settle(1);
        Draw(c.name);
        skies[i++] = At({-700, 300});
        root.campain->GetComponent<UICampain>()->OnClickBack();
        Settle(1.5f);
    }
    EXPECT_FALSE(Near(skies[0], skies[1]));
    EXPECT_FALSE(Near(skies[1], skies[2]));
    EXPECT_FALSE(Near(skies[0], skies[2]));
}

TEST_F(MenuLookTest, SettingsPanelOverTheStartScreen) {
    PlayerData::isTheme = 0;  // the music switched off in a level
    UIRootGame& root = *UIRootGame::instance;
    root.star_game->GetComponent<UIStartGame>()->OnClickSetting();
    Settle(0.6f);
    Draw("menu_settings");
    EXPECT_TRUE(root.star_game->activeInHierarchy()) << "the start screen stays under the panel";
    const Color card = At({330, -200});  // below the second column's rows
    EXPECT_TRUE(Near(card, Color::FromBytes(252, 240, 218), 0.12f)) << "the cream card";
}

}  // namespace
}  // namespace velmora
