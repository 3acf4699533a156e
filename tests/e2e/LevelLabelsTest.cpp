// What the level's screen says where a player would otherwise guess: the arrow counter's icon and
// the outfit beside its bonus arrows, the toast and the result screens clear of the level's title,
// counters and buttons, and a notice after F12 that says where the picture went.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/GameplayFixture.hpp"
#include "engine/render/Window.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UILoseGame.hpp"
#include "game/ui/UINotice.hpp"
#include "game/ui/UIOutfitLook.hpp"
#include "game/ui/UIWinGame.hpp"

namespace velmora {
namespace {

// Opens one recorded level and checks its screen by geometry: widgets are looked up by object
// name, their rects are brought into canvas coordinates, and pairs are tested for overlap or
// order. Popups and result screens are switched on directly instead of being earned by play, then
// given time to finish moving before they are measured. The outfit tests at the end reuse the same
// helpers, but write the profile before opening the level.
class LevelLabelsTest : public testing::GameplayTest {
protected:
    // Returns the first match. A miss is recorded with ADD_FAILURE because a fatal ASSERT needs a
    // void function; some other rect is then returned so that the caller still has a reference to
    // work with.
    static RectTransform& Named(const char* name) {
        for (RectTransform* rect : Scene::FindObjectsOfType<RectTransform>(true)) {
            if (rect->gameObject().name() == name) return *rect;
        }
        ADD_FAILURE() << "nothing named " << name;
        return *Scene::FindObjectOfType<RectTransform>(true);
    }
    // Where a rect lies on the canvas (centre at the origin, y up).
    static Rect OnCanvas(const RectTransform& rect) {
        // Only the centre goes through the matrix. The size is taken as laid out, so a scale on a
        // parent shifts the result but does not widen or narrow it.
        const Vector3 centre = rect.localToCanvasMatrix().Apply(Vector3{rect.rect().center().x, rect.rect().center().y, 0});
        return Rect::FromCenter({centre.x, centre.y}, rect.size);
    }
    // The comparisons are strict, so rects that merely share an edge do not overlap: with a from x
    // 0 to 10 and b starting at x 10, 10 < 10 is false.
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    void Open() {
        OpenLevel(Replay("02.solution.json"));
        engine->RunFrames(20);
    }
};

TEST_F(LevelLabelsTest, TheArrowCounterShowsItsArrow) {
    Open();
    // The saved file is never opened: the check reads the window's own pixels, and the file is
    // removed at the end.
    ASSERT_TRUE(engine->GetSystem<RenderSystem>()->SaveScreenshot(std::filesystem::temp_directory_path() /
                                                                  "velmora-e2e-counter.png"));
    // The shaft runs corner to corner through the icon's middle, in its straw colour.
    const Rect icon = OnCanvas(Named("ArrowIcon"));
    const Vector2 middle{icon.x + icon.width / 2, icon.y + icon.height / 2};
    // Canvas coordinates start at the centre with y up, pixels at the top left with y down. So x
    // gains half the width and y is subtracted from half the height: canvas (0, 100) is the middle
    // column, 100 rows above the middle row.
    const Color pixel = engine->GetSystem<RenderSystem>()->window().ReadPixel(
        static_cast<int>(std::lround(middle.x + Canvas::kWidth / 2)), static_cast<int>(std::lround(Canvas::kHeight / 2 - middle.y)));
    EXPECT_GT(pixel.r, 0.8f) << "the arrow is drawn, not the panel behind it";
    EXPECT_GT(pixel.g, 0.7f);
    std::filesystem::remove(std::filesystem::temp_directory_path() / "velmora-e2e-counter.png");
}

TEST_F(LevelLabelsTest, TheToastCoversNeitherTheTitleNorTheCounters) {
    Open();
    UIPopupComplete& toast = *Scene::FindObjectOfType<UIPopupComplete>(true);
    toast.gameObject().SetActive(true);
    toast.StartSequence(toast.Popup("Shoot 20 arrows"));
    StepSeconds(0.6f);  // slid in
    const Rect notice = OnCanvas(Named("Notice"));
    for (const char* other : {"LevelTitle", "ArrowCounter", "Reload", "Home"}) {
        EXPECT_FALSE(Overlap(notice, OnCanvas(Named(other)))) << other;
    }
}

TEST_F(LevelLabelsTest, TheScreenshotNoticeSaysWhereThePictureWent) {
    Open();
    UINotice& notice = *Scene::FindObjectOfType<UINotice>(true);
    ASSERT_TRUE(notice.banner);
    // Hidden before any event, so a banner seen later was brought up by the event.
    EXPECT_FALSE(notice.banner->activeInHierarchy());
    // A std::string must not be built from a null pointer, which getenv returns when HOME is
    // unset.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    struct Case {
        std::filesystem::path file;
        std::string line;
    };
    std::vector<Case> cases = {{"/var/tmp/shots/velmora-1.png", "Screenshot saved to /var/tmp/shots/velmora-1.png"}};
    // This case expects the home folder shortened to "~", so it needs a real one: with
    // HOME=/home/player the path under /home/player reads ~/.local/share and so on.
    if (!home.empty() && home != "/") {
        cases.push_back({std::filesystem::path(home) / ".local/share/velmora/screenshots/velmora-2.png",
                         "Screenshot saved to ~/.local/share/velmora/screenshots/velmora-2.png"});
    }
    for (const Case& c : cases) {
        // Raising the event by hand takes no picture; only the path matters to the notice.
        RenderSystem::OnScreenshotSaved.Raise(c.file);
        engine->Step();
        EXPECT_TRUE(notice.banner->activeInHierarchy());
        ASSERT_TRUE(notice.label);
        EXPECT_EQ(notice.label->text, c.line);
        EXPECT_TRUE(notice.label->shrinkToFit) << "a long path still fits the banner";
        // Waiting just past the display time also leaves the banner hidden for the next case.
        StepSeconds(UINotice::kScreenshotSeconds + 0.2f);
        EXPECT_FALSE(notice.banner->activeInHierarchy()) << "and goes by itself";
    }
}

TEST_F(LevelLabelsTest, TheResultScreensCoverNoneOfTheLevelsOwnButtonsAndLabels) {
    Open();
    const auto shown = [](Component& screen) -> GameObject& {
        screen.gameObject().SetActive(true);
        return screen.gameObject();
    };
    // Looks only below the given screen, since both result screens have a "Gold" and a "Diamond"
    // that a search by bare name could mix up. A path such as "Panel/Star1" goes down one child
    // per step.
    const auto within = [](GameObject& screen, const char* name) -> Rect {
        Transform* child = screen.transform().Find(name);
        EXPECT_NE(child, nullptr) << name;
        return child ? OnCanvas(*child->gameObject().GetComponent<RectTransform>()) : Rect{};
    };
    UIWinGame& win = *Scene::FindObjectOfType<UIWinGame>(true);
    UILoseGame& lose = *Scene::FindObjectOfType<UILoseGame>(true);
    struct Case {
        Component* screen;
        std::vector<const char*> parts;  // the screen's own, at the top of the screen
    };
    for (const Case& c : {Case{&win, {"Gold", "Diamond", "Panel/Star1", "Panel/Star2", "Panel/Star3"}},
                          Case{&lose, {"Gold", "Diamond"}}}) {
        GameObject& screen = shown(*c.screen);
        StepSeconds(1);  // popped in
        for (const char* part : c.parts) {
            const Rect rect = within(screen, part);
            for (const char* level : {"LevelTitle", "ArrowCounter", "Reload", "Home", "Hint"}) {
                EXPECT_FALSE(Overlap(rect, OnCanvas(Named(level)))) << screen.name() << " " << part << " covers " << level;
            }
        }
        MaybeSave("e2e_" + screen.name());
        // The win screen must be gone before the lose screen is measured and its picture saved.
        screen.SetActive(false);
    }
}

struct OutfitCase {
    int outfit;
    const char* skin;
    const char* bonus;
};

class LevelOutfitTest : public LevelLabelsTest, public ::testing::WithParamInterface<OutfitCase> {};

TEST_P(LevelOutfitTest, TheBonusArrowsShowTheOutfitTheyComeWith) {
    const OutfitCase& c = GetParam();
    // The profile is written before the level opens, so the counter is checked as it comes up with
    // this outfit.
    PlayerData::stick_man_select = c.outfit;
    if (c.outfit != 0) PlayerData::stick_man(c.outfit) = 1;
    Open();
    EXPECT_EQ(Named("BonusArrows").GetComponent<Text>()->text, c.bonus);
    RectTransform& icon = Named("OutfitIcon");
    ASSERT_NE(icon.GetComponent<UIOutfitLook>(), nullptr);
    EXPECT_EQ(icon.GetComponent<UIOutfitLook>()->skin, c.skin);
    const Rect badge = OnCanvas(icon);
    const Rect panel = OnCanvas(Named("ArrowCounter"));
    const Rect bonus = OnCanvas(Named("BonusArrows"));
    // Measured from the centre of the bonus text's rect, not its right edge, so the badge may lie
    // over the right half of that rect.
    EXPECT_GT(badge.x, bonus.center().x) << "beside the \"+ N\", to its right";
    EXPECT_GE(badge.x, panel.x);
    EXPECT_LE(badge.x + badge.width, panel.x + panel.width) << "inside the counter";
    EXPECT_NEAR(badge.center().y, bonus.center().y, 10) << "on the bonus's line";
}

// Test names may hold only letters, digits and underscores, so they are made from the number
// (Outfit5), not from the skin, which has a space.
INSTANTIATE_TEST_SUITE_P(Outfits, LevelOutfitTest,
                         ::testing::Values(OutfitCase{0, "outfit 0", "+ 0"}, OutfitCase{5, "outfit 5", "+ 2"},
                                           OutfitCase{15, "outfit 15", "+ 3"}),
                         [](const ::testing::TestParamInfo<OutfitCase>& info) { return "Outfit" + std::to_string(info.param.outfit); });

}  // namespace
}  // namespace velmora
