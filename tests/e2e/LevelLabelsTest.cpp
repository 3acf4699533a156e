// What the level's screen says where a player would otherwise guess: the arrow counter's icon,
// the toast clear of the level's title and counters, and a short toast after F12.
#include <gtest/gtest.h>

#include <cmath>

#include "e2e/GameplayFixture.hpp"
#include "engine/render/Window.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIScreenshotNotice.hpp"

namespace velmora {
namespace {

class LevelLabelsTest : public testing::GameplayTest {
protected:
    static RectTransform& Named(const char* name) {
        for (RectTransform* rect : Scene::FindObjectsOfType<RectTransform>(true)) {
            if (rect->gameObject().name() == name) return *rect;
        }
        ADD_FAILURE() << "nothing named " << name;
        return *Scene::FindObjectOfType<RectTransform>(true);
    }
    // Where a rect lies on the canvas (centre at the origin, y up).
    static Rect OnCanvas(const RectTransform& rect) {
        const Vector3 centre = rect.localToCanvasMatrix().Apply(Vector3{rect.rect().center().x, rect.rect().center().y, 0});
        return Rect::FromCenter({centre.x, centre.y}, rect.size);
    }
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
    ASSERT_TRUE(engine->GetSystem<RenderSystem>()->SaveScreenshot(std::filesystem::temp_directory_path() /
                                                                  "velmora-e2e-counter.png"));
    // The shaft runs corner to corner through the icon's middle, in its straw colour.
    const Rect icon = OnCanvas(Named("ArrowIcon"));
    const Vector2 middle{icon.x + icon.width / 2, icon.y + icon.height / 2};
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

TEST_F(LevelLabelsTest, AScreenshotShowsAShortToast) {
    Open();
    UIScreenshotNotice& notice = *Scene::FindObjectOfType<UIScreenshotNotice>(true);
    ASSERT_TRUE(notice.banner);
    EXPECT_FALSE(notice.banner->activeInHierarchy());
    RenderSystem::OnScreenshotSaved.Raise(std::filesystem::path("shot.png"));
    engine->Step();
    EXPECT_TRUE(notice.banner->activeInHierarchy());
    const Text* line = notice.banner->GetComponentInChildren<Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "Screenshot saved");
    StepSeconds(UIScreenshotNotice::kShownSeconds + 0.2f);
    EXPECT_FALSE(notice.banner->activeInHierarchy()) << "and goes by itself";
}

}  // namespace
}  // namespace velmora
